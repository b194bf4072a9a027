// Host CPU spent by the device link, beside the time the same bytes take on
// the wire. Figures only; nothing here is a pass or fail.
#include "device/MIDIMSGProcess.h"
#include "device/stores/PresetManager.h"
#include "simunit/LoopbackTransport.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace
{
// USB full-speed MIDI at its best: what the wire can carry.
constexpr double wireBytesPerSecond = 825000.0;

double wireSeconds (double bytes) { return bytes / wireBytesPerSecond; }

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

// The program's device link on a clock of its own behind a port pair with
// nothing behind it: only the program's side costs time.
struct BenchLink
{
    BenchLink()
    {
        transport.onSent = [this] (const juce::MidiMessage& m) { bytesSent += (std::size_t)m.getRawDataSize(); };
        manager.startTimer (MIDIManager::tickIntervalMs);
        clock.advance (MIDIManager::tickIntervalMs);
        SysEx::Bytes mode;
        SysEx::appendU16 (mode, 1);
        receive (SysEx::buildNibbleFrame (CMD_HANDSHAKE, mode));
        manager.isCanSendUserMsg = true;
    }

    void receive (const juce::MidiMessage& m)
    {
        transport.deliver (m);
        clock.runPending();
    }

    ManualScheduler clock;
    simunit::LoopbackTransport transport;
    MIDIManager manager{transport, clock};
    MIDIMSGProcess engine{manager};
    PresetManager presets;
    std::size_t bytesSent = 0;
};

// One edit of a module parameter as the chain editor makes it: the value goes
// into the edit buffer, then its frame goes out.
void editParameter (BenchLink& link, int module, int parameter, float value)
{
    link.presets.editBuffer.setFloat (PatchRecord::moduleParams.at (module, parameter), value);
    SysEx::Bytes payload;
    SysEx::appendU16 (payload, module);
    SysEx::appendU16 (payload, parameter);
    SysEx::appendF32 (payload, value);
    link.manager.sendSysEx (CMD_MODULE_PARAMETER, payload);
}

void BM_ParameterEdit (benchmark::State& state)
{
    BenchLink link;
    CpuClock cpu;
    int i = 0;
    cpu.start();
    for (auto _ : state)
    {
        editParameter (link, i % PatchRecord::numModules, (i / PatchRecord::numModules) % PatchRecord::numParams,
                       (float)(i % 100) * 0.01f);
        ++i;
    }
    cpu.stop();
    // Per edit: one frame out.
    setWireCounters (state, cpu.seconds / i, (double)link.bytesSent / i);
}
BENCHMARK (BM_ParameterEdit);
} // namespace

BENCHMARK_MAIN();
