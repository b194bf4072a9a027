// The IR conversion of a 1 s 48 kHz mono WAV (read, resample, write) beside
// bare soxr_oneshot on the same samples at the same quality: the goal is at
// most twice the bare call. Figures only; nothing here is a pass or fail.
#include "ir/model/IRConversion.h"

#include <benchmark/benchmark.h>
#include <soxr.h>

#include <chrono>
#include <cmath>

namespace
{
double secondsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

void BM_IRConversionBesideBareSoxr (benchmark::State& state)
{
    juce::TemporaryFile folderName;
    const auto folder = folderName.getFile();
    folder.createDirectory();
    const auto source = folder.getChildFile ("source.wav");
    const auto converted = folder.getChildFile ("Temporary.wav");

    // One second of a decaying noise burst, like an IR, as 24-bit 48 kHz.
    juce::AudioBuffer<float> buffer (1, 48000);
    juce::Random random (7);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        buffer.setSample (0, i, (random.nextFloat() * 2.0f - 1.0f) * std::exp (-(float)i / 4800.0f));
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (source), 48000, 1, 24, {}, 0));
        writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
    }
    const float* input = buffer.getReadPointer (0);
    std::vector<float> output (44100);
    const auto io = soxr_io_spec (SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const auto quality = soxr_quality_spec (SOXR_VHQ, SOXR_LINEAR_PHASE);

    double conversion = 0, bare = 0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        if (!convertIRFile (source, converted))
            state.SkipWithError ("the conversion failed");
        conversion += secondsSince (start);

        start = std::chrono::steady_clock::now();
        size_t done = 0;
        soxr_oneshot (48000, 44100, 1, input, 48000, nullptr, output.data(), output.size(), &done, &io, &quality,
                      nullptr);
        benchmark::DoNotOptimize (output.data());
        bare += secondsSince (start);
    }
    const auto n = (double)state.iterations();
    state.counters["conversion_s"] = conversion / n;
    state.counters["bare_soxr_s"] = bare / n;
    state.counters["x_bare_soxr"] = bare > 0 ? conversion / bare : 0.0;
    state.counters["goal_x"] = 2.0;
    folder.deleteRecursively();
}
BENCHMARK (BM_IRConversionBesideBareSoxr)->Unit (benchmark::kMillisecond);
} // namespace
