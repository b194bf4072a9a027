// The cost of one step of a handle drag on the Global EQ plot: the handle
// moved, the mapping to frequency and gain, the band written, the eight band
// curves computed and the plot painted into a picture. Median and worst of
// 1,000 steps (in Release) beside one frame at 60 Hz. The plot's first paint (pictures
// read, caches filled) comes before the drag and is reported on its own.
// Figures only.
#include "constants/ConstVar.h"
#include "settings/ZDEQCoordinatesView.h"
#include "settings/model/GlobalEQEdits.h"
#include "support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{
constexpr double frameMs = 1000.0 / 60.0;
// The figures that count come from a Release build; a Debug build takes
// fewer steps, enough to show it runs.
#ifdef NDEBUG
constexpr int dragSteps = 1000;
#else
constexpr int dragSteps = 100;
#endif

std::array<EQBandState, EQ_NUM_BANDS> everyBandOn()
{
    const float freqs[] = {40, 120, 300, 900, 2500, 6000, 8000, 14000};
    const float gains[] = {0, 4, -3, -6, 5, 2, -4, 0};
    std::array<EQBandState, EQ_NUM_BANDS> bands;
    for (int b = 0; b < EQ_NUM_BANDS; ++b)
        bands[(size_t)b] = {(std::uint8_t)b, gains[b], freqs[b], 1.2f, 1};
    return bands;
}

void BM_EQHandleDragStep (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    const testsupport::ScopedStagedResources staged;
    const float rate = (float)state.range (0) / 10.0f;
    ConstVar::getInstance()->rate = rate;
    {
        ZDEQCoordinatesView plot (everyBandOn());
        plot.setSize (scaled (514), scaled (190));
        plot.showHandles (true);
        plot.setSelectedBand (3);
        const EQPlotGeometry geometry (rate);
        auto& handle = plot.handle (3);
        const int maxLeft = geometry.plotWidth() - geometry.handleSide();
        const int maxTop = geometry.areaHeight (3) - geometry.handleSide();
        juce::Image picture (juce::Image::ARGB, plot.getWidth(), plot.getHeight(), true);
        const auto paint = [&]
        {
            juce::Graphics g (picture);
            g.fillAll (juce::Colour (0xff181817));
            plot.paintEntireComponent (g, false);
        };

        // The page is on screen before the handle is taken.
        const auto firstStarted = std::chrono::steady_clock::now();
        paint();
        const double firstPaintMs =
            std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - firstStarted).count();

        std::vector<double> stepMs;
        stepMs.reserve (dragSteps);
        int i = 0;
        for (auto _ : state)
        {
            const auto started = std::chrono::steady_clock::now();
            const int x = (i * 37) % (maxLeft + 1), y = (i * 11) % (maxTop + 1);
            handle.setTopLeftPosition (x, y);
            const auto drag = GlobalEQEdits::dragOf (3, (float)x, (float)y, geometry);
            benchmark::DoNotOptimize (drag);
            plot.ballPositionChangedListener (3, (float)x, (float)y);
            paint();
            stepMs.push_back (
                std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - started).count());
            ++i;
        }
        std::sort (stepMs.begin(), stepMs.end());
        state.counters["first_paint_ms"] = firstPaintMs;
        if (!stepMs.empty())
        {
            state.counters["median_ms"] = stepMs[stepMs.size() / 2];
            state.counters["p99_ms"] = stepMs[stepMs.size() * 99 / 100];
            state.counters["worst_ms"] = stepMs.back();
            state.counters["frame_ms"] = frameMs;
            state.counters["worst_%_of_frame"] = 100.0 * stepMs.back() / frameMs;
        }
    }
    ConstVar::getInstance()->rate = 1.0f;
}
// Argument: the UI scale times ten.
BENCHMARK (BM_EQHandleDragStep)->Arg (10)->Arg (15)->Iterations (dragSteps)->Unit (benchmark::kMicrosecond);
} // namespace
