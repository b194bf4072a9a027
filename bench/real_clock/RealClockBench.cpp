// The editor on the real clock: the program's own scheduler and window, the
// simulated unit answering every message 1 ms late from a thread of its own,
// as a USB unit answers in the next frame. Prints how long the plug-in takes
// until the editor is painted, beside the floor its exchanges set, and how
// long a patch switch the unit reports takes until it is painted, for a patch
// that must be downloaded and for one already loaded. Figures only; needs a
// display (bench/real_clock.sh starts one).
#include "app/kr60Application.h"
#include "constants/ResourceFolder.h"
#include "simunit/ModelBulkStreams.h"
#include "simunit/ModelUnit.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;
constexpr auto unitLateness = std::chrono::milliseconds (1);

double msBetween (Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli> (to - from).count();
}

// Runs calls on a thread of its own, each no earlier than its due time, in order.
class UnitThread
{
public:
    UnitThread() : thread ([this] { run(); }) {}
    ~UnitThread()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            stopping = true;
        }
        wake.notify_all();
        thread.join();
    }

    void call (std::function<void()> f, Clock::duration after = {})
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            queue.push_back ({Clock::now() + after, std::move (f)});
        }
        wake.notify_all();
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock (mutex);
        for (;;)
        {
            wake.wait (lock, [this] { return stopping || !queue.empty(); });
            if (stopping)
                return;
            auto next = std::move (queue.front());
            queue.pop_front();
            lock.unlock();
            std::this_thread::sleep_until (next.due);
            next.call();
            lock.lock();
        }
    }

    struct Due
    {
        Clock::time_point due;
        std::function<void()> call;
    };
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Due> queue;
    bool stopping = false;
    std::thread thread;
};

// The unit behind a thread: what the host sends reaches it 1 ms later on that
// thread, and it answers there, as a MIDI input thread delivers.
class LateUnitTransport : public MidiTransport
{
public:
    LateUnitTransport (MidiTransport& unit, UnitThread& thread) : unit (unit), thread (thread) {}

    juce::Array<Port> getInputPorts() override { return unit.getInputPorts(); }
    juce::Array<Port> getOutputPorts() override { return unit.getOutputPorts(); }
    std::unique_ptr<Input> openInput (const juce::String& id, InputCallback callback) override
    {
        return unit.openInput (id, std::move (callback));
    }
    std::unique_ptr<Output> openOutput (const juce::String& id) override
    {
        std::shared_ptr<Output> output = unit.openOutput (id);
        if (output == nullptr)
            return nullptr;
        return std::make_unique<LateOutput> (thread, std::move (output));
    }

private:
    struct LateOutput : Output
    {
        LateOutput (UnitThread& t, std::shared_ptr<Output> o) : thread (t), output (std::move (o)) {}
        juce::String getName() const override { return output->getName(); }
        void sendMessageNow (const juce::MidiMessage& m) override
        {
            // The queued call keeps the port alive if the host closes it first.
            thread.call ([o = output, m] { o->sendMessageNow (m); }, unitLateness);
        }
        UnitThread& thread;
        std::shared_ptr<Output> output;
    };

    MidiTransport& unit;
    UnitThread& thread;
};

// Sits over the whole editor and notes the time of every paint in which the
// awaited state holds: the window's contents were drawn with it.
struct PaintProbe : juce::Component
{
    PaintProbe()
    {
        setInterceptsMouseClicks (false, false);
        setOpaque (false);
    }
    void paint (juce::Graphics&) override
    {
        if (!painted && awaited && awaited())
        {
            painted = true;
            paintedAt = Clock::now();
        }
    }
    void await (std::function<bool()> state)
    {
        painted = false;
        awaited = std::move (state);
    }

    std::function<bool()> awaited;
    bool painted = false;
    Clock::time_point paintedAt;
};

juce::JUCEApplicationBase* noApplication() { return nullptr; }

struct Figures
{
    std::vector<double> ms, readyMs, exchanges;
    double median (std::vector<double> v) const
    {
        if (v.empty())
            return 0;
        std::sort (v.begin(), v.end());
        return v[v.size() / 2];
    }
};

class Bench
{
public:
    Bench()
    {
        model.fillVaried();
        serveDownloadsFromModel (bulk, model);
        unit.onFailure = [] (const juce::String& why) { std::fprintf (stderr, "unit: %s\n", why.toRawUTF8()); };
        MainComponent::Wiring wiring;
        wiring.transport = &late;
        wiring.clock = &hostClock;
        wiring.updateService = UpdateService::none();
        window = std::make_unique<kr60Application::MainWindow> ("Lumora Deck",
                                                                [wiring] { return new MainComponent (wiring); });
        main = window->getMainComponent();
        main->addAndMakeVisible (probe);
        probe.setBounds (main->getLocalBounds());
        pump (500);
    }

    ~Bench()
    {
        main->removeChildComponent (&probe);
        window = nullptr;
        pump (50);
    }

    bool plugIn (double& ms, int& exchanges)
    {
        probe.await ([this] { return main->getMainView().isVisible(); });
        const auto start = Clock::now();
        thread.call ([this] { unit.plugIn(); });
        if (!waitForPaint (20000))
            return false;
        ms = msBetween (start, probe.paintedAt);
        exchanges = (int)unit.receivedFrames().size();
        return true;
    }

    // The unit reports that the player chose `patch`; done when the editor
    // painted it with the patch whole.
    bool switchTo (int patch, double& ms, double& readyMs, int& exchanges)
    {
        pump (30);
        auto& presets = main->getDevice().getPresets();
        probe.await (
            [&presets, patch]
            {
                return presets.getCurrentPatch() == patch && presets.getRequestedPatch() < 0 &&
                       presets.getPatch (patch).isDataLoaded();
            });
        const auto before = unit.receivedFrames().size();
        const auto start = Clock::now();
        thread.call ([this, patch] { modelUnit.sendCurrentPatch (patch); });
        if (!waitForPaint (5000))
            return false;
        ms = msBetween (start, probe.paintedAt);
        readyMs = msBetween (start, readyAt);
        pump (30); // what the switch still asks for counts with it
        exchanges = (int)(unit.receivedFrames().size() - before);
        return true;
    }

private:
    static void pump (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    bool waitForPaint (int limitMs)
    {
        const auto limit = Clock::now() + std::chrono::milliseconds (limitMs);
        bool ready = false;
        // Only the editor's own repaints count: the probe lies over all of it.
        // Between them, the moment the stores hold the awaited state is noted:
        // what follows it until the paint is the views' and the window's work.
        while (!probe.painted && Clock::now() < limit)
        {
            if (!ready && probe.awaited())
            {
                ready = true;
                readyAt = Clock::now();
            }
            pump (1);
        }
        if (!ready)
            readyAt = probe.paintedAt;
        return probe.painted;
    }

    // The host's side runs on the message thread's own timers.
    JuceScheduler hostClock;
    JuceScheduler unitClock;
    UnitThread thread;
    simunit::SimulatedUnit unit{unitClock};
    simunit::UnitModel model;
    simunit::ModelUnit modelUnit{unit, model};
    simunit::SimBulkTransfers bulk{unit};
    LateUnitTransport late{unit, thread};
    std::unique_ptr<kr60Application::MainWindow> window;
    MainComponent* main = nullptr;
    PaintProbe probe;
    Clock::time_point readyAt;
};
} // namespace

int main (int argc, char** argv)
{
    const int switches = argc > 1 ? juce::jlimit (1, 299, juce::String (argv[1]).getIntValue()) : 100;
    juce::JUCEApplicationBase::createInstance = &noApplication;
    const juce::ScopedJuceInitialiser_GUI gui;
    ResourceFolderSeam::overrideRoot (LUMORA_STAGED_RESOURCES);

    int failures = 0;
    {
        Bench bench;
        double ms = 0, readyMs = 0;
        int exchanges = 0;
        if (!bench.plugIn (ms, exchanges))
        {
            std::fputs ("the editor was not painted within 20 s of the plug-in\n", stderr);
            return 1;
        }
        std::printf ("plug-in to editor painted: %.3f s; floor of %d exchanges at 1 ms: %.3f s\n", ms / 1000.0,
                     exchanges, exchanges / 1000.0);

        Figures download, loaded;
        for (int i = 1; i <= switches; ++i)
        {
            // Patch i is not loaded yet; patch i - 1 was loaded by the switch before.
            for (auto [patch, figures] : {std::pair{i, &download}, std::pair{i - 1, &loaded}})
            {
                if (!bench.switchTo (patch, ms, readyMs, exchanges))
                {
                    ++failures;
                    continue;
                }
                figures->ms.push_back (ms);
                figures->readyMs.push_back (readyMs);
                figures->exchanges.push_back (exchanges);
            }
        }
        const auto wire = download.median (download.exchanges);
        std::printf ("patch switch, download (median of %zu): %.1f ms painted (stores ready at %.1f ms); "
                     "%.0f exchanges, wire %.1f ms; goal %.1f ms\n",
                     download.ms.size(), download.median (download.ms), download.median (download.readyMs), wire, wire,
                     wire + 16.0);
        std::printf ("patch switch, loaded (median of %zu): %.1f ms painted (stores ready at %.1f ms); "
                     "%.0f exchanges\n",
                     loaded.ms.size(), loaded.median (loaded.ms), loaded.median (loaded.readyMs),
                     loaded.median (loaded.exchanges));
    }
    if (failures > 0)
        std::fprintf (stderr, "%d patch switches were not painted within 5 s\n", failures);
    juce::JUCEApplicationBase::createInstance = nullptr;
    return failures > 0 ? 1 : 0;
}
