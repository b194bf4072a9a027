// The IR roads with long audio files, made at run time in a temporary
// folder: the preview (the file shown, painted, played and its waveform read
// to the end) and the upload (the file converted and sent to the simulated
// unit). For each, the worst gap of the message thread (the longest it was
// held at once) beside the goal of 100 ms, and the peak memory the road added.
// Past the first 20 MiB of audio the files are sparse (read as silence): the
// roads read no further, and a 4 GB file costs no disk. Figures only.
#include "ir/PreviewIRView.h"
#include "ir/model/LoadIRFile.h"
#include "shell/ShellFixtures.h"
#include "simunit/ModelBulkStreams.h"
#include "simunit/RoadRig.h"
#include "support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <thread>

namespace
{
constexpr double goalMs = 100.0;
constexpr juce::int64 writtenBytes = 20 << 20;

struct LongFile
{
    const char* name;
    int channels, bits;
    juce::uint32 rate;
    juce::int64 dataBytes;
};

const LongFile longFiles[] = {
    {"60 min 48 kHz stereo 16-bit", 2, 16, 48000, 3600LL * 48000 * 4},
    {"12 s of 32 channels 32-bit 768 kHz", 32, 32, 768000, 12LL * 768000 * 128},
    {"4 GB 8-bit mono 768 kHz", 1, 8, 768000, 4000000000LL},
    {"4 GB 32 channels 32-bit 768 kHz", 32, 32, 768000, 4000000000LL / 128 * 128},
};

// A 44-byte header, the first 20 MiB of the audio noise, the rest a hole.
juce::File makeLongFile (const juce::File& folder, const LongFile& f)
{
    const auto file = folder.getChildFile (juce::String (f.name) + ".wav");
    if (file.existsAsFile())
        return file;
    juce::MemoryOutputStream header;
    const int block = f.channels * f.bits / 8;
    header.write ("RIFF", 4);
    header.writeInt ((int)(juce::uint32) (36 + f.dataBytes));
    header.write ("WAVEfmt ", 8);
    header.writeInt (16);
    header.writeShort (1);
    header.writeShort ((short)f.channels);
    header.writeInt ((int)f.rate);
    header.writeInt ((int)(f.rate * (juce::uint32)block));
    header.writeShort ((short)block);
    header.writeShort ((short)f.bits);
    header.write ("data", 4);
    header.writeInt ((int)(juce::uint32)f.dataBytes);
    {
        std::ofstream out (file.getFullPathName().toStdString(), std::ios::binary);
        out.write (static_cast<const char*> (header.getData()), (std::streamsize)header.getDataSize());
        std::vector<char> noise (1 << 20);
        juce::Random random (3);
        for (auto& b : noise)
            b = (char)random.nextInt (256);
        for (juce::int64 done = 0; done < std::min (writtenBytes, f.dataBytes); done += (juce::int64)noise.size())
            out.write (noise.data(), (std::streamsize)noise.size());
    }
    std::filesystem::resize_file (file.getFullPathName().toStdString(), (std::uintmax_t) (44 + f.dataBytes));
    return file;
}

const juce::File& benchFolder()
{
    static testsupport::TempFolder folder ("lumora-ir-bench");
    return folder.folder;
}

// The process's peak resident memory is reset to what it holds now, so the
// next reading less this is the peak of what ran in between.
juce::int64 statusKiB (const char* field)
{
    const auto lines = juce::StringArray::fromLines (juce::File ("/proc/self/status").loadFileAsString());
    for (const auto& line : lines)
        if (line.startsWith (field))
            return line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();
    return 0;
}
juce::int64 resetPeak()
{
    // What earlier runs freed goes back to the system first.
    ::malloc_trim (0);
    std::ofstream ("/proc/self/clear_refs") << "5";
    return statusKiB ("VmRSS");
}

// The message thread's longest stretch without running its 1 ms timer.
struct GapWatch : juce::Timer
{
    GapWatch() { startTimer (1); }
    void timerCallback() override { note(); }
    void note()
    {
        const auto now = std::chrono::steady_clock::now();
        worstMs = std::max (worstMs, std::chrono::duration<double, std::milli> (now - last).count());
        last = now;
    }
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    double worstMs = 0;
};

void report (benchmark::State& state, double worstMs, juce::int64 peakKiB)
{
    state.counters["worst_gap_ms"] = worstMs;
    state.counters["goal_ms"] = goalMs;
    state.counters["peak_added_MiB"] = (double)peakKiB / 1024.0;
}

// The preview: a short file shown first (the view's pictures read), then
// Next to the long file (read into memory on the preview's thread), painted
// while its waveform is drawn on JUCE's thread, played and stopped.
void BM_IRPreviewLongFile (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    const testsupport::ScopedStagedResources staged;
    const auto& spec = longFiles[state.range (0)];
    const auto file = makeLongFile (benchFolder(), spec);
    const auto shortFile = benchFolder().getChildFile ("short.wav");
    {
        std::unique_ptr<juce::AudioFormatWriter> writer (
            juce::WavAudioFormat().createWriterFor (new juce::FileOutputStream (shortFile), 44100, 1, 24, {}, 0));
        juce::AudioBuffer<float> silence (1, 2048);
        silence.clear();
        writer->writeFromAudioSampleBuffer (silence, 0, 2048);
    }
    state.SetLabel (spec.name);
    for (auto _ : state)
    {
        shelltest::RecordingDialogs dialogs;
        JuceScheduler messageThread;
        PreviewIRView preview ({shortFile, file}, std::make_unique<SilentAudioOutput>(), messageThread, dialogs);
        preview.setSize (500, 330);
        juce::Image picture (juce::Image::ARGB, 500, 330, true);
        const auto paint = [&]
        {
            juce::Graphics g (picture);
            preview.paintEntireComponent (g, false);
        };
        paint();
        testsupport::pumpMessages (20);

        const auto base = resetPeak();
        GapWatch watch;
        testsupport::pumpMessages (5);
        preview.getNextButton().triggerClick();
        testsupport::pumpMessages (5);
        paint();
        const auto until = juce::Time::getMillisecondCounter() + 120000;
        const auto paintUntil = [&] (auto done)
        {
            while (!done() && juce::Time::getMillisecondCounter() < until)
            {
                testsupport::pumpMessages (20);
                paint();
            }
        };
        paintUntil ([&] { return !preview.isLoading(); });
        preview.getPlayButton().triggerClick();
        paintUntil ([&] { return preview.getThumbnail().isFullyLoaded(); });
        paint();
        testsupport::pumpMessages (20);
        if (preview.getTransport().isPlaying())
            preview.getPlayButton().triggerClick();
        testsupport::pumpMessages (20);
        watch.note();
        if (preview.getFileList().getSelectedRow() != 1)
            state.SkipWithError ("Next did not reach the long file");
        report (state, watch.worstMs, statusKiB ("VmHWM") - base);
    }
}
BENCHMARK (BM_IRPreviewLongFile)->DenseRange (0, 3)->Iterations (1)->Unit (benchmark::kMillisecond);

// The upload: the file handed to the sender and sent to the simulated unit.
// The owning thread's steps (the call, then each tick of the device link's
// clock, which runs what the conversion hands back) are timed one by one.
void BM_IRUploadLongFile (benchmark::State& state)
{
    const auto& spec = longFiles[state.range (0)];
    const auto file = makeLongFile (benchFolder(), spec);
    state.SetLabel (spec.name);
    simunit::RoadRig rig;
    storeUploadsInModel (rig.unitBulk, rig.model);
    if (!rig.connect())
        state.SkipWithError ("the simulated unit did not connect");
    const auto scratch = benchFolder().getChildFile ("scratch");
    scratch.createDirectory();
    for (auto _ : state)
    {
        rig.unitBulk.uploads.clear();
        const auto base = resetPeak();
        bool ended = false, refused = false;
        double worstMs = 0;
        const auto timed = [&] (auto&& step)
        {
            const auto started = std::chrono::steady_clock::now();
            step();
            worstMs = std::max (
                worstMs,
                std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - started).count());
        };
        {
            LoadIRFile load (
                rig.link.jobs.irUpload(), rig.link.bulk, rig.clock,
                [&] (const juce::String&, bool pairSent, IRFileProblem)
                {
                    rig.road.irFileUnusable (pairSent);
                    refused = true;
                },
                scratch);
            rig.link.jobs.irUpload().start (
                {0}, {file}, [] {},
                [&]
                {
                    rig.link.readOut.startIRNamesOnly();
                    ended = true;
                });
            rig.link.jobs.beginUploadBatch();
            timed ([&] { load.sendIRFileToDevice(); });
            const auto until = std::chrono::steady_clock::now() + std::chrono::minutes (4);
            while (!ended && !refused && std::chrono::steady_clock::now() < until)
            {
                if (load.isConverting())
                    std::this_thread::sleep_for (std::chrono::milliseconds (1));
                timed ([&] { rig.ticks (1); });
            }
            // The names read back and the screen freed.
            for (int i = 0; i < 3000 && rig.unit.screenLocked; ++i)
                timed ([&] { rig.ticks (1); });
        }
        if (!ended)
            state.SkipWithError (refused ? "the file was refused" : "the upload did not end");
        report (state, worstMs, statusKiB ("VmHWM") - base);
        state.counters["uploads"] = (double)rig.unitBulk.uploads.size();
    }
}
BENCHMARK (BM_IRUploadLongFile)->DenseRange (0, 3)->Iterations (1)->Unit (benchmark::kMillisecond);
} // namespace
