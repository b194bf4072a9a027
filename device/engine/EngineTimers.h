#pragma once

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
