// Memory of reading the largest firmware file allowed (64 MiB) the way a
// choice does: read and checked off the message thread, handed to the
// update, which gives up because no unit is there (deviceNotFound); then the
// same read dropped mid-way, as a new choice drops it. Each road runs in a
// child process of its own, so what one leaves behind does not count for
// the next. Prints, above the child's size before the read, the peak
// resident memory, what stays once the ended update and the choice have let
// go, and what stays after the dropped read; beside them the file's size
// and what the read holds once handed over (until the update's end);
// last the peak of refusing a file one byte over the limit. Apart, the time
// of the one read of that file, off the message thread.
// Figures only.
#include "BenchFailure.h"
#include "device/records/FirmwareFileLoader.h"
#include "simunit/DeviceLinkRig.h"
#include "update/model/FirmwareUpdateFlow.h"

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr double mib = 1024.0 * 1024.0;

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM").
double statusBytes (const char* field)
{
    std::ifstream status ("/proc/self/status");
    std::string line;
    const std::string key = std::string (field) + ":";
    while (std::getline (status, line))
        if (line.rfind (key, 0) == 0)
            return std::stod (line.substr (key.size())) * 1024.0;
    return 0.0;
}

// From here the peak counts from the size now.
void resetPeak() { std::ofstream ("/proc/self/clear_refs") << "5"; }

// A valid firmware file of exactly the largest size allowed: four sections
// of a quarter each after the 80-byte header.
juce::File writeLargestFirmware (const juce::File& folder)
{
    const auto total = (std::uint64_t)FirmwareFile::maximumFileSize;
    const std::uint32_t quarter = (std::uint32_t) ((total - 80) / 4);
    const std::uint32_t lengths[4] = {quarter, quarter, quarter,
                                      (std::uint32_t) (total - 80 - 3 * (std::uint64_t)quarter)};
    std::vector<std::uint8_t> bytes ((size_t)total, 0);
    auto put32 = [&] (size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + (size_t)i] = (std::uint8_t) (v >> (8 * i));
    };
    std::memcpy (bytes.data(), "FRMW", 4);
    std::memcpy (bytes.data() + 16, "KR600", 5);
    std::uint32_t offset = 80 - 48;
    for (int entry = 0; entry < 4; ++entry)
    {
        put32 (48 + 8 * (size_t)entry, offset);
        put32 (52 + 8 * (size_t)entry, lengths[entry]);
        offset += lengths[entry];
    }
    for (size_t i = 80; i < bytes.size(); ++i)
        bytes[i] = (std::uint8_t) (i * 7 + (i >> 12));
    put32 (4, (std::uint32_t) (total - 48));
    std::uint8_t sum = 0;
    for (size_t i = 48; i < bytes.size(); ++i)
        sum = (std::uint8_t) (sum + bytes[i]);
    bytes[14] = sum;
    const auto file = folder.getChildFile ("largest.bin");
    file.replaceWithData (bytes.data(), bytes.size());
    return file;
}

struct Figures
{
    double peak = 0, held = 0, whileShown = 0, afterDrop = 0;
};

// How long each wait of a road is given, and its child in all: the largest
// file is read in a fraction of a second alone, many times that on a busy
// machine or in a Debug build.
constexpr int waitLimitMs = 60000;
constexpr int childLimitMs = 3 * waitLimitMs;

// Runs the clock's due work until `done` holds; false, saying on stderr what
// did not happen, past the wait's limit.
bool runClockUntil (ManualScheduler& clock, const std::function<bool()>& done, const char* missed)
{
    const auto until = juce::Time::getMillisecondCounter() + (juce::uint32)waitLimitMs;
    while (!done())
    {
        if (juce::Time::getMillisecondCounter() > until)
        {
            std::fprintf (stderr, "%s in %d ms\n", missed, waitLimitMs);
            return false;
        }
        clock.runPending();
        juce::Thread::sleep (5);
    }
    return true;
}

// Runs `road` in a child process; it writes its figures back. Nothing when
// the road gave none, or none within the child's limit (the child is killed
// then).
std::optional<Figures> inChild (const std::function<std::optional<Figures>()>& road)
{
    int fds[2];
    if (::pipe (fds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::close (fds[0]);
        const auto figures = road();
        if (figures)
        {
            [[maybe_unused]] const auto written = ::write (fds[1], &*figures, sizeof (Figures));
        }
        ::_exit (figures ? 0 : 1);
    }
    ::close (fds[1]);
    Figures figures;
    pollfd answer{fds[0], POLLIN, 0};
    const bool got = ::poll (&answer, 1, childLimitMs) > 0 &&
                     ::read (fds[0], &figures, sizeof (figures)) == (ssize_t)sizeof (figures);
    ::close (fds[0]);
    if (!got)
        ::kill (child, SIGKILL);
    int status = 0;
    ::waitpid (child, &status, 0);
    if (!got)
        return {};
    return figures;
}

// The choice's road: the file read off the message thread, handed to the
// update, which finds no unit and ends.
std::optional<Figures> loadedAndEnded (const juce::File& file)
{
    simunit::DeviceLinkRig link;
    bool ended = false;
    FirmwareUpdateFlow::Callbacks calls;
    calls.onEnded = [&] (FirmwareUpdateFlow::Ending) { ended = true; };
    FirmwareUpdateFlow flow (link.engine, FirmwareVerifyKey(), std::move (calls));
    FirmwareFileLoader loader (link.clock);
    const auto before = statusBytes ("VmRSS");
    resetPeak();
    std::shared_ptr<const FirmwareRead> read;
    loader.load (file, [&read] (std::shared_ptr<const FirmwareRead> r) { read = std::move (r); });
    if (!runClockUntil (
            link.clock, [&read] { return read != nullptr; }, "the read was not handed over"))
        return {};
    // What the choice holds from here to the update's end.
    const auto held = statusBytes ("VmRSS") - before;
    flow.start (file, std::move (read));
    if (!runClockUntil (
            link.clock, [&ended] { return ended; }, "the update did not end"))
        return {};
    Figures f;
    f.peak = statusBytes ("VmHWM") - before;
    f.held = held;
    f.whileShown = statusBytes ("VmRSS") - before;
    return f;
}

// Another choice while the file is read.
std::optional<Figures> dropped (const juce::File& file)
{
    ManualScheduler clock;
    FirmwareFileLoader loader (clock);
    const auto before = statusBytes ("VmRSS");
    resetPeak();
    loader.load (file, [] (std::shared_ptr<const FirmwareRead>) {});
    juce::Thread::sleep (20);
    loader.drop();
    // The dropped read stops at its next piece.
    if (loader.waitForThreads (waitLimitMs) == OffThreadWork::Waited::running)
    {
        std::fprintf (stderr, "the dropped read has not ended in %d ms\n", waitLimitMs);
        return {};
    }
    clock.runPending();
    Figures f;
    f.peak = statusBytes ("VmHWM") - before;
    f.afterDrop = statusBytes ("VmRSS") - before;
    return f;
}

// A file over the limit, refused.
std::optional<Figures> refused (const juce::File& file)
{
    const auto before = statusBytes ("VmRSS");
    resetPeak();
    benchmark::DoNotOptimize (FirmwareFile::read (file));
    Figures f;
    f.peak = statusBytes ("VmHWM") - before;
    return f;
}

void BM_FirmwareLoadMemory (benchmark::State& state)
{
    const juce::TemporaryFile folder;
    folder.getFile().createDirectory();
    const auto file = writeLargestFirmware (folder.getFile());
    // Sparse: its size alone is over the limit.
    const auto tooLarge = folder.getFile().getChildFile ("too-large.bin");
    tooLarge.create();
    ::truncate (tooLarge.getFullPathName().toRawUTF8(), (off_t)FirmwareFile::maximumFileSize + 1);
    Figures loaded, cancelled, refusal;
    const struct
    {
        Figures& figures;
        std::function<std::optional<Figures>()> road;
        const char* failed;
    } roads[] = {
        {loaded, [&] { return loadedAndEnded (file); }, "the read handed to the update gave no figures in time"},
        {cancelled, [&] { return dropped (file); }, "the dropped read gave no figures in time"},
        {refusal, [&] { return refused (tooLarge); }, "the refusal of the file too large gave no figures in time"},
    };
    const char* failed = nullptr;
    for (auto _ : state)
        for (const auto& r : roads)
        {
            const auto figures = inChild (r.road);
            if (!figures)
            {
                failed = r.failed;
                break;
            }
            r.figures = *figures;
        }
    if (failed == nullptr)
    {
        state.counters["file_MiB"] = (double)file.getSize() / mib;
        state.counters["peak_MiB"] = loaded.peak / mib;
        state.counters["held_MiB"] = loaded.held / mib;
        state.counters["after_end_MiB"] = loaded.whileShown / mib;
        state.counters["dropped_peak_MiB"] = cancelled.peak / mib;
        state.counters["after_drop_MiB"] = cancelled.afterDrop / mib;
        state.counters["too_large_peak_MiB"] = refusal.peak / mib;
    }
    folder.getFile().deleteRecursively();
    if (failed != nullptr)
        failBenchmark (state, failed);
}
BENCHMARK (BM_FirmwareLoadMemory)->Iterations (1)->Unit (benchmark::kMillisecond);

// The one read of a choice, from the page cache, on the reading thread.
void BM_FirmwareReadOfLargest (benchmark::State& state)
{
    const juce::TemporaryFile folder;
    folder.getFile().createDirectory();
    const auto file = writeLargestFirmware (folder.getFile());
    for (auto _ : state)
        benchmark::DoNotOptimize (FirmwareFile::read (file));
    folder.getFile().deleteRecursively();
}
BENCHMARK (BM_FirmwareReadOfLargest)->Unit (benchmark::kMillisecond);
} // namespace
