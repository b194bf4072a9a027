// Arbitrary bytes as messages from the unit: through the input port's
// callback, the connection state machine, the engine, its report handlers
// and bulk transfers into the stores, and the connection road, with every
// posted call run and the clock moved on so the resend and transfer timers
// fire too. One device context serves every input: it is reset to its
// just-built state first, which is far cheaper than building it.
//
// Input layout: byte 0 chooses the set-up. Bit 0: the unit has already
// answered the handshake and the readiness query (bit 1: in update mode).
// Then the host waits for a download: bit 2 of patch 299, bit 3 of the
// global settings, bit 4 of the DSP resources (the last asked wins). The
// rest is cut after every F7 into messages. A message that starts with
// F9 (undefined in MIDI) is not sent: it moves the clock on by 200 ms per
// byte instead.
#include "device/context/DeviceContext.h"
#include "device/transfers/TransferCommands.h"
#include "simunit/LoopbackTransport.h"
#include "support/ShellStandIn.h"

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
        shell.logging = false;
        shell.road = &device.getRoad();
    }

    // The context as just built, its ports found and opened.
    void start()
    {
        clock.runPending();
        device.reset();
        shell.clear();
        clock.advance (MIDIManager::tickIntervalMs);
    }

    void deliver (const std::uint8_t* bytes, int size)
    {
        transport.deliver (bytes, size);
        clock.runPending();
    }

    ManualScheduler clock;
    simunit::LoopbackTransport transport;
    testsupport::ShellStandIn shell{clock};
    DeviceContext device{transport, clock, &shell};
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

    static Link link;
    link.start();
    check (link.transport.isOpen());
    const auto setup = data[0];
    if ((setup & handshakeDone) != 0)
        answerHandshake (link, (setup & updateMode) != 0 ? 0 : 1);
    auto& device = link.device;
    if ((setup & awaitPatch) != 0)
        device.getLink().requests.requestPatchDownload (299);
    if ((setup & awaitGlobals) != 0)
        device.getRoad().requestGlobalSettings();
    if ((setup & awaitDspResources) != 0)
    {
        device.getEngine().setTransmissionState (TRANSMISSION_RECEIVING, TRANSMISSION_PATCH_DSP_RESOURCES, true);
        device.getEngine().send (TransferCommands::askDspResources());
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

    // Long enough for every repeated request and transfer to give up; once
    // none of the engine's timers runs, more time only ticks the idle link.
    auto& engine = link.device.getEngine();
    for (int i = 0; i < 20; ++i)
    {
        bool waiting = false;
        for (int id : {MIDIMSGProcess::TIMER_BULK_DOWNLOAD, MIDIMSGProcess::TIMER_HANDSHAKE,
                       MIDIMSGProcess::TIMER_REQUEST_RESEND, MIDIMSGProcess::TIMER_BULK_UPLOAD})
            waiting = waiting || engine.isTimerRunning (id);
        if (!waiting)
            break;
        link.clock.advance (MIDIMSGProcess::resendIntervalMs);
    }
    return 0;
}
