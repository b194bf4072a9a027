// Arbitrary bytes as messages from the unit: through the input port's
// callback, the connection state machine, the engine, its report handlers
// and bulk transfers into fresh stores, and the connection road, with every
// posted call run and the clock moved on so the resend and transfer timers
// fire too.
//
// Input layout: byte 0 chooses the set-up. Bit 0: the unit has already
// answered the handshake and the readiness query (bit 1: in update mode).
// Then the host waits for a download: bit 2 of patch 299, bit 3 of the
// global settings, bit 4 of the DSP resources (the last asked wins). The
// rest is cut after every F7 into messages. A message that starts with
// F9 (undefined in MIDI) is not sent: it moves the clock on by 200 ms per
// byte instead.
#include "simunit/LoopbackTransport.h"
#include "simunit/RoadHost.h"

#include <cstdlib>

namespace
{
constexpr std::uint8_t clockByte = 0xF9;

enum Setup : std::uint8_t
{
    handshakeDone = 1,
    updateMode = 2,
    awaitPatch = 4,
    awaitGlobals = 8,
    awaitDspResources = 16
};

void check (bool condition)
{
    if (!condition)
        std::abort();
}

// F0 .. F7 with data bytes only between, the protocol header, a known format
// (nibbles only in a NIBBLE payload) and a right checksum.
bool wellFormed (const juce::MidiMessage& m)
{
    const auto* b = m.getRawData();
    const int n = m.getRawDataSize();
    if (n < SysEx::minimumFrameSize || b[0] != 0xF0 || b[n - 1] != 0xF7 || !SysEx::hasHeader (b, n))
        return false;
    for (int i = 1; i < n - 1; ++i)
        if (b[i] >= 0x80)
            return false;
    const auto format = b[SysEx::formatOffset];
    if (format != SysEx::FORMAT_RAW && format != SysEx::FORMAT_NIBBLE)
        return false;
    if (format == SysEx::FORMAT_NIBBLE)
        for (int i = SysEx::payloadOffset; i < n - 3; ++i)
            if (b[i] > 0x0F)
                return false;
    const auto sum = SysEx::FRAME_CHECKSUM (b + 1, n - 4);
    return b[n - 3] == (sum >> 4) && b[n - 2] == (sum & 0x0F);
}

// The program's device link on a clock of its own, behind the fuzz port.
struct Link
{
    Link()
    {
        // Whatever the host sends in answer must be a well-formed frame.
        transport.onSent = [] (const juce::MidiMessage& m) { check (wellFormed (m)); };
        clock.advance (MIDIManager::tickIntervalMs); // finds and opens the ports
    }

    // The main component's part: the command messages the road posts.
    struct Shell : ConnectionRoad::Shell
    {
        explicit Shell (Link& l) : link (l) {}
        void postCommandMessage (int id) override
        {
            link.clock.post (
                [this, id]
                {
                    if (id == ConnectionRoad::MSG_REQUEST_GLOBAL_SETTINGS)
                        link.host.road.requestGlobalSettings();
                    else if (id == ConnectionRoad::MSG_QUERY_DEVICE_READY)
                        link.host.road.queryDeviceReady();
                });
        }
        Link& link;
    };

    void deliver (const std::uint8_t* bytes, int size)
    {
        transport.deliver (bytes, size);
        clock.runPending();
    }

    ManualScheduler clock;
    simunit::LoopbackTransport transport;
    Shell shell{*this};
    simunit::RoadHost host{transport, clock, shell};
};

void answerHandshake (Link& link, int mode)
{
    SysEx::Bytes payload;
    SysEx::appendU16 (payload, mode);
    const auto handshake = SysEx::buildNibbleFrame (CMD_HANDSHAKE, payload);
    link.deliver (handshake.getRawData(), handshake.getRawDataSize());
    const auto ready = SysEx::buildNibbleFrame (CMD_QUERY_READY, {});
    link.deliver (ready.getRawData(), ready.getRawDataSize());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;

    Link link;
    check (link.transport.isOpen());
    const auto setup = data[0];
    if ((setup & handshakeDone) != 0)
        answerHandshake (link, (setup & updateMode) != 0 ? 0 : 1);
    auto& host = link.host;
    if ((setup & awaitPatch) != 0)
        host.link.requests.requestPatchDownload (299);
    if ((setup & awaitGlobals) != 0)
        host.road.requestGlobalSettings();
    if ((setup & awaitDspResources) != 0)
    {
        host.engine.setTransmissionState (TRANSMISSION_RECEIVING, TRANSMISSION_PATCH_DSP_RESOURCES, true);
        host.engine.sendRequest (CMD_DSP_RESOURCES_DATA, {});
    }
    link.clock.runPending();

    for (std::size_t start = 1; start < size;)
    {
        std::size_t end = start;
        while (end < size && data[end] != 0xF7)
            ++end;
        end = end < size ? end + 1 : size;

        if (data[start] == clockByte)
            link.clock.advance ((int)(end - start) * MIDIMSGProcess::resendIntervalMs);
        else
            link.deliver (data + start, (int)(end - start));
        start = end;
    }

    // Long enough for every repeated request and transfer to give up.
    link.clock.advance (20 * MIDIMSGProcess::resendIntervalMs);
    return 0;
}
