/*
 * Base for report handlers. It records each command code it registers with the engine and removes
 * them all in its destructor, and it adapts frame handlers. It also posts calls that are dropped
 * if the group is destroyed, or if dropPostedCalls has advanced the generation since posting. It
 * checks whether a reply matches the request being resent, and it reads text and byte runs from
 * nibble-pair payloads.
 */
#include "device/reports/ReportGroup.h"

ReportGroup::ReportGroup (MIDIMSGProcess& e) : engine (e) {}

ReportGroup::~ReportGroup()
{
    // Removes every code registered through either handle overload.
    for (auto command : commands)
        engine.removeCommandHandler (command);
}

void ReportGroup::handle (std::initializer_list<CommandCode> codes, MIDIMSGProcess::HandlerGate gate, Handler handler)
{
    // Adapts a handler of the frame view to the received-frame form; the lambda captures handler
    // by value.
    handle (codes, gate, [handler] (const MIDIMSGProcess::ReceivedFrame& received) { handler (received.frame); });
}

void ReportGroup::handle (std::initializer_list<CommandCode> codes, MIDIMSGProcess::HandlerGate gate,
                          MIDIMSGProcess::FrameHandler handler)
{
    // The codes are recorded before they are registered, so the destructor removes them.
    commands.insert (commands.end(), codes.begin(), codes.end());
    engine.setCommandHandler (codes, gate, std::move (handler));
}

void ReportGroup::post (std::function<void()> call)
{
    engine.post (
        [group = juce::WeakReference<ReportGroup> (this), generation = postGeneration, call = std::move (call)]
        {
            // Both the weak reference and the generation captured at posting must still hold; e.g.
            // a call posted at generation 2 is dropped after a reset to 3.
            if (group != nullptr && group->postGeneration == generation)
                call();
        });
}

bool ReportGroup::isOutstanding (CommandCode command, int index) const
{
    // Outstanding means the resend timer runs, the last command matches, and the last payload
    // equals the index encoded by idx4.
    return isOutstanding (command) && engine.lastRequestPayload() == SysEx::idx4 (index);
}

bool ReportGroup::isOutstanding (CommandCode command) const
{
    return engine.isTimerRunning (MIDIMSGProcess::TIMER_REQUEST_RESEND) && engine.lastRequestCommand() == command;
}

bool ReportPayload::readTerminatedText (const SysEx::FrameView& f, int firstNibble, int maxBytes,
                                        std::vector<std::uint8_t>& out)
{
    out.clear();
    for (int k = 0; k < maxBytes; ++k)
    {
        // Each byte takes two nibbles, so byte k starts at firstNibble + 2k; e.g. k = 3 from
        // nibble 4 starts at nibble 10 and needs 12 nibbles.
        const int at = firstNibble + 2 * k;
        if (!has (f, at + 2))
            return false;
        const auto b = (std::uint8_t)f.byteAt (at);
        out.push_back (b);
        // The zero byte is kept in out before the loop stops.
        if (b == 0)
            break;
    }
    return true;
}

bool ReportPayload::readBytes (const SysEx::FrameView& f, int firstNibble, int count, std::vector<std::uint8_t>& out)
{
    out.clear();
    // The whole length is checked once, before any byte is read.
    if (!has (f, firstNibble + 2 * count))
        return false;
    for (int k = 0; k < count; ++k)
        out.push_back ((std::uint8_t)f.byteAt (firstNibble + 2 * k));
    return true;
}
