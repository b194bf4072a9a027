// The message thread's share of a patch export: handing the paths and copies
// of the records to the writing thread, at 30 and at 300 patches. Each
// hand-over goes to a fresh thread object, as the first export of a run
// does. Figures only.
#include "device/stores/PresetManager.h"
#include "patches/model/PresetExportFileThread.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace
{
void BM_ExportHandOver (benchmark::State& state)
{
    const int count = (int)state.range (0);
    PresetManager store;
    juce::StringArray paths;
    juce::Array<std::int16_t> numbers;
    for (int p = 0; p < count; ++p)
    {
        store.getPatch (p).setText (PatchRecord::name, "Patch " + juce::String (p));
        paths.add ("/tmp/export/" + juce::String (p) + ".prst");
        numbers.add ((std::int16_t)p);
    }
    for (auto _ : state)
    {
        auto thread = std::make_unique<PresetExportFileThread>();
        const auto started = std::chrono::steady_clock::now();
        thread->setExport (paths, numbers, store);
        state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count());
        benchmark::DoNotOptimize (thread.get());
    }
}
BENCHMARK (BM_ExportHandOver)->Arg (30)->Arg (300)->UseManualTime()->Unit (benchmark::kMicrosecond);
} // namespace
