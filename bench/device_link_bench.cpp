// Host CPU spent by the device link, beside the time the same bytes take on
// the wire and, for the whole connection, beside the floor its request and
// reply exchanges set. Figures only; nothing here is a pass or fail.
#include "BenchFailure.h"
#include "simunit/LoopbackTransport.h"
#include "simunit/RoadRig.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

using namespace simunit;

namespace
{
// USB full-speed MIDI at its best: what the wire can carry.
constexpr double wireBytesPerSecond = 825000.0;

double wireSeconds (double bytes) { return bytes / wireBytesPerSecond; }

// A USB full-speed frame: the least a request and its reply can take.
constexpr double usbFrameSeconds = 0.001;

// CPU time of this thread, summed over the stretches between start and stop,
// so a benchmark can set its figure beside the wire time itself.
struct CpuClock
{
    static double now()
    {
        timespec t{};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
    }
    void start() { started = now(); }
    void stop() { seconds += now() - started; }

    double started = 0, seconds = 0;
};

// Prints the host's CPU time beside the wire time of the same bytes.
void setWireCounters (benchmark::State& state, double cpuSeconds, double wireBytes)
{
    const double wire = wireSeconds (wireBytes);
    // Seconds: printed with SI prefixes (u, m).
    state.counters["wire_s"] = wire;
    state.counters["cpu_s"] = cpuSeconds;
    state.counters["cpu_%_of_wire"] = wire > 0 ? 100.0 * cpuSeconds / wire : 0.0;
}

// The program's side of the device link with fresh stores and the connection
// road, behind a port pair with nothing behind it: only the program's side
// costs time.
struct HostLink
{
    HostLink() { shell.road = &device.getRoad(); }

    void tick() { clock.advance (MIDIManager::tickIntervalMs); }

    ManualScheduler clock;
    LoopbackTransport transport;
    testsupport::ShellStandIn shell{clock};
    DeviceContext device{transport, clock, &shell};
};

// A link that has gone through the handshake and may send (no read-out).
std::unique_ptr<HostLink> readyLink()
{
    auto link = std::make_unique<HostLink>();
    link->tick();
    link->device.getEngine().setHandshakeState (HandshakeState::answered);
    link->device.getEngine().setDeviceMode (1);
    link->device.getManager().openSendGate();
    return link;
}

//==============================================================================
// The whole road once with the simulated unit, written down: every message
// the unit sent, grouped by the host message that it answered.
struct RoadScript
{
    RoadScript()
    {
        RoadRig rig;
        rig.model.currentPatch = 123;
        rig.tap.onHostSent = [this] (const juce::MidiMessage& m)
        {
            hostBytes += (std::size_t)m.getRawDataSize();
            answers.emplace_back();
        };
        rig.tap.onUnitSent = [this] (const juce::MidiMessage& m)
        {
            unitBytes += (std::size_t)m.getRawDataSize();
            ++unitFrames;
            if (!answers.empty())
                answers.back().push_back (m);
        };
        complete = rig.connect();
        rig.tap.onHostSent = nullptr;
        rig.tap.onUnitSent = nullptr;
        unitLogFrames = rig.unit.receivedFrames().size();
    }

    std::size_t wireBytes() const { return hostBytes + unitBytes; }

    // Frames the unit received that it answered: each is one request and its
    // reply, a round trip a real unit makes in no less than one USB frame.
    std::size_t exchanges() const
    {
        std::size_t n = 0;
        for (const auto& a : answers)
            n += a.empty() ? 0 : 1;
        return n;
    }

    std::vector<std::vector<juce::MidiMessage>> answers;
    std::size_t hostBytes = 0, unitBytes = 0, unitFrames = 0, unitLogFrames = 0;
    bool complete = false;
};

const RoadScript& roadScript()
{
    static const RoadScript script;
    return script;
}

// Handshake to "the current patch is loaded" against a unit that answers at
// once with what the simulated unit said: the unit's own work is not timed.
void BM_ConnectionRoad (benchmark::State& state)
{
    const auto& script = roadScript();
    if (!script.complete)
        return state.SkipWithError ("the simulated unit's road did not complete");

    CpuClock cpu;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto link = std::make_unique<HostLink>();
        std::size_t sent = 0;
        link->transport.onSent = [&] (const juce::MidiMessage&)
        {
            if (sent < script.answers.size())
                for (const auto& m : script.answers[sent])
                    link->transport.deliver (m);
            ++sent;
        };
        state.ResumeTiming();

        cpu.start();
        for (int i = 0; i < 10 && link->shell.presetsLoaded == 0; ++i)
            link->tick();
        cpu.stop();

        state.PauseTiming();
        if (link->shell.presetsLoaded != 1 || sent != script.answers.size())
            failBenchmark (state, "the replayed road went another way");
        link.reset();
        state.ResumeTiming();
    }
    const double cpuSeconds = cpu.seconds / (double)state.iterations();
    setWireCounters (state, cpuSeconds, (double)script.wireBytes());
    // The honest floor of a real connection: every exchange waits for its
    // reply, at least one 1 ms USB frame each.
    const double floor = (double)script.exchanges() * usbFrameSeconds;
    state.counters["exchanges"] = (double)script.exchanges();
    state.counters["floor_s"] = floor;
    state.counters["cpu_%_of_floor"] = floor > 0 ? 100.0 * cpuSeconds / floor : 0.0;
    state.counters["host_frames"] = (double)script.answers.size();
    state.counters["unit_log_frames"] = (double)script.unitLogFrames;
    state.counters["unit_frames"] = (double)script.unitFrames;
    state.counters["wire_bytes"] = (double)script.wireBytes();
}
BENCHMARK (BM_ConnectionRoad)->Unit (benchmark::kMillisecond);

//==============================================================================
// Reports as the unit sends them while the editor is open: one patch's data
// and every global setting, through the input callback, the state machine,
// the engine and the report handlers into the stores.
void BM_ReceivePath (benchmark::State& state)
{
    UnitModel model;
    model.fillVaried();
    auto reports = model.patchReports (model.patches[7]);
    // All but the last, the current patch: in idle it would start a download.
    const auto globals = globalDownloadReports (model);
    reports.insert (reports.end(), globals.begin(), globals.end() - 1);
    std::vector<juce::MidiMessage> frames;
    std::size_t bytes = 0;
    for (const auto& r : reports)
    {
        const auto encoded = SimFrameCodec::encode (formatNibble, r.code, r.payload);
        frames.emplace_back (encoded.data(), (int)encoded.size());
        bytes += encoded.size();
    }

    auto link = readyLink();
    for (auto _ : state)
    {
        for (const auto& m : frames)
            link->transport.deliver (m);
        link->clock.runPending();
    }
    // A figure for frames that were dropped on the way means nothing.
    const auto& buffer = link->device.getPresets().getEditBuffer();
    const GlobalRecord blank;
    const auto& global = link->device.getGlobals().getGlobalRecord();
    if (buffer.get (PatchRecord::volume) != model.patches[7].volume ||
        buffer.get (PatchRecord::tempo) != model.patches[7].tempo ||
        std::memcmp (global.data(), blank.data(), (size_t)GlobalRecord::numBytes) == 0)
        failBenchmark (state, "the receive path left the stores empty: no frame was handled");
    state.SetBytesProcessed ((std::int64_t) (state.iterations() * bytes));
    state.counters["frames_per_s"] =
        benchmark::Counter ((double)frames.size(), benchmark::Counter::kIsIterationInvariantRate);
    // The anchor: how many of these frames the wire brings in a second.
    state.counters["wire_frames_per_s"] = (double)frames.size() / wireSeconds ((double)bytes);
}
BENCHMARK (BM_ReceivePath)->Unit (benchmark::kMicrosecond);

//==============================================================================
// One edit of a module parameter as the chain editor makes it: the value goes
// into the edit buffer, then its frame goes out.
void BM_ParameterEdit (benchmark::State& state)
{
    auto link = readyLink();
    std::size_t bytesSent = 0;
    link->transport.onSent = [&] (const juce::MidiMessage& m) { bytesSent += (std::size_t)m.getRawDataSize(); };

    CpuClock cpu;
    int i = 0;
    cpu.start();
    for (auto _ : state)
    {
        const int module = i % PatchRecord::numModules,
                  parameter = (i / PatchRecord::numModules) % PatchRecord::numParams;
        const float value = (float)(i % 100) * 0.01f;
        link->device.getPresets().getEditBuffer().setFloat (PatchRecord::moduleParams.at (module, parameter), value);
        link->device.getEngine().send (PatchCommands::moduleParameter (module, parameter, value));
        ++i;
    }
    cpu.stop();
    // Per edit: one frame out.
    setWireCounters (state, cpu.seconds / i, (double)bytesSent / i);
}
BENCHMARK (BM_ParameterEdit);
} // namespace

int main (int argc, char** argv)
{
    // The benchmarks need no display, so they name none whoever starts them:
    // with DISPLAY unset JUCE opens :0, which may be anyone's, and a display
    // that goes away mid-run ends the process.
    setenv ("DISPLAY", ":none", 1);
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Whatever is deleted at shutdown goes before JUCE's leak check.
    juce::DeletedAtShutdown::deleteAll();
    return anyBenchmarkFailed ? 1 : 0;
}
