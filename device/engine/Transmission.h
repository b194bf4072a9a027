#pragma once

// Direction of the running transfer.
enum TRANSMISSION_STATE
{
    TRANSMISSION_IDLE = 0,
    TRANSMISSION_SENDING = 1,
    TRANSMISSION_RECEIVING = 2
};

// What the running transfer carries; 0 is none.
enum TRANSMISSION_TYPE
{
    TRANSMISSION_NONE = 0,
    TRANSMISSION_PATCH_DATA = 1,
    TRANSMISSION_GLOBAL_SETTINGS = 2,
    TRANSMISSION_IR_DATA = 3,
    TRANSMISSION_PATCH_SETTINGS = 4,
    TRANSMISSION_PATCH_IR_SETTINGS = 5,
    TRANSMISSION_PATCH_TYPES = 6,
    TRANSMISSION_PATCH_NAMES = 7,
    TRANSMISSION_PATCH_DSP_RESOURCES = 8
};

// The protocol engine's timer ids, shared with the bulk transfers it runs.
struct EngineTimers
{
    enum TimerId
    {
        TIMER_BULK_DOWNLOAD = 2,
        TIMER_HANDSHAKE = 3,
        TIMER_REQUEST_RESEND = 4,
        TIMER_BULK_UPLOAD = 5
    };
};

// Whether the unit has answered the handshake of this connection.
enum class HandshakeState
{
    answered = 1,
    waiting = 2
};

// The unit's own lock: while locked it takes only a factory reset.
enum class LockState
{
    unlocked,
    locked
};

// What the connection state machine tells the engine.
enum class ConnectionEvent
{
    portsOpened = 0, // handshake now
    portsClosed = 1, // the unit went away
    closing = 2      // the ports are about to close
};
