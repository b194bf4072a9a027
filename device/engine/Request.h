#pragma once

#include "device/protocol/SysExFrame.h"

// One message for the unit, as a value: the command, its payload, the frame
// format, whether it waits for the send gate (the unit has reported ready)
// and whether the engine repeats it until it is answered. Everything the
// host sends goes through MIDIMSGProcess::send with one of these, so a
// request's resending is said here, never by the function a caller picked.
struct Request
{
    enum class Resend
    {
        never,
        untilAnswered, // every 200 ms, up to the engine's retry limit
        // Sent once; given up as a repeated request would be, after the
        // engine's retry limit, when no answer came.
        onceAwaitingAnswer
    };

    CommandCode command = 0;
    SysEx::Bytes payload;
    juce::uint8 format = SysEx::FORMAT_RAW;
    // A NIBBLE frame always waits for the gate; a RAW one only when asked.
    bool waitsForGate = false;
    Resend resend = Resend::never;

    // A FORMAT_RAW frame, sent at once.
    static Request raw (CommandCode command, SysEx::Bytes payload = {})
    {
        return {command, std::move (payload), SysEx::FORMAT_RAW, false, Resend::never};
    }
    // A FORMAT_NIBBLE frame, sent once the gate is open; while a transfer
    // runs the sender appends the inner checksum.
    static Request nibble (CommandCode command, SysEx::Bytes payload)
    {
        return {command, std::move (payload), SysEx::FORMAT_NIBBLE, true, Resend::never};
    }

    Request resentUntilAnswered() const& { return Request (*this).resentUntilAnswered(); }
    Request resentUntilAnswered() &&
    {
        resend = Resend::untilAnswered;
        return std::move (*this);
    }
    Request awaitingAnswer() const& { return Request (*this).awaitingAnswer(); }
    Request awaitingAnswer() &&
    {
        resend = Resend::onceAwaitingAnswer;
        return std::move (*this);
    }
    Request afterGate() const& { return Request (*this).afterGate(); }
    Request afterGate() &&
    {
        waitsForGate = true;
        return std::move (*this);
    }
};
