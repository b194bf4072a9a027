// The editor on the real clock: the program's own scheduler and window on
// JUCE's blocking message loop, as the application runs it, the simulated
// unit answering every message 1 ms late from a thread of its own, as a USB
// unit answers in the next frame. A director thread plays the user and waits
// for the paints. Prints how long the plug-in takes until the editor is
// painted, beside the floor its parts set (the port scan's wait for its tick,
// and 1 ms for every request the unit answered), the host's hand-off per
// exchange (reply delivered to next request sent; split into the message
// thread's wake-up until the delivery runs and the work after it), when the
// editor screen was shown and the views told the current patch beside the
// last answer and the paint, and how long a patch
// switch the unit reports takes until it is painted, for a patch that must
// be downloaded and for one already loaded (the row next to the one shown,
// and a jump across the list, down and up), with the host's CPU time per
// switch (the message thread's, from the unit's report until 30 ms after the
// paint, so what the switch asks for next counts with it) and the time of a
// full paint of the editor. Figures only;
// needs a display (bench/real_clock.sh starts one).
//
// Under valgrind's callgrind, `--dump-before='*SwitchEnds*' --separate-threads=yes`
// writes the message thread's costs of each switch into a file of its own, its
// kind in the function named as the dump's trigger (downloadSwitchEnds,
// nextRowSwitchEnds, jumpDownSwitchEnds, jumpUpSwitchEnds); the files
// triggered by idleSwitchEnds hold what ran between switches.
#include "app/kr60Application.h"
#include "constants/ResourceFolder.h"
#include "simunit/ModelBulkStreams.h"
#include "simunit/ModelUnit.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <future>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;
constexpr auto unitLateness = std::chrono::milliseconds (1);

std::int64_t nowNs() { return Clock::now().time_since_epoch().count(); }

// How long a call to the message thread or a thread's end is waited for
// before the run ends, saying which: generous, as the bench may run under
// callgrind, tens of times slower.
constexpr int patienceMs = 120000;

// When the message thread first ran a call posted from another thread since
// the unit's last reply: splits the hand-off into the wake-up and the work.
std::atomic<std::int64_t> deliveryRunNs{0};

double msBetween (Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli> (to - from).count();
}

// CPU time of the calling thread, in ms.
double threadCpuMs()
{
    timespec t{};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec * 1000.0 + (double)t.tv_nsec * 1e-6;
}

// Runs calls on a thread of its own, each no earlier than its due time, in order.
class UnitThread
{
public:
    UnitThread() { thread.endPatienceMs = patienceMs; }
    ~UnitThread()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            stopping = true;
        }
        wake.notify_all();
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
            // A sleep wakes 0.1 ms or more late on a busy machine, which
            // would count against the program: the last stretch is spun,
            // without yielding, as a yield hands the core to any thread
            // waiting for it (even one that runs only in idle time) for a
            // whole time slice.
            std::this_thread::sleep_until (next.due - spinBefore);
            while (Clock::now() < next.due)
                ;
            lateNs.fetch_add ((Clock::now() - next.due).count());
            next.call();
            lock.lock();
        }
    }

    static constexpr auto spinBefore = std::chrono::microseconds (300);

    struct Due
    {
        Clock::time_point due;
        std::function<void()> call;
    };
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Due> queue;
    bool stopping = false;

public:
    // How much later than due the calls ran, summed: the bench's own share.
    std::atomic<std::int64_t> lateNs{0};

private:
    // Last: it ends, or the run does, before what it uses goes.
    testsupport::TestThread thread{"the simulated unit's thread", [this] { run(); },
                                   testsupport::TestThread::Outlasting::endsTheRun};
};

// The unit behind a thread: what the host sends reaches it 1 ms later on that
// thread, and it answers there, as a MIDI input thread delivers. Counts the
// exchanges (host messages the unit answered at once) and the host's
// hand-off: from a reply's delivery to the next message the host sends.
class LateUnitTransport : public MidiTransport
{
public:
    LateUnitTransport (MidiTransport& unit, UnitThread& thread) : unit (unit), thread (thread) {}

    juce::Array<Port> getInputPorts() override { return unit.getInputPorts(); }
    juce::Array<Port> getOutputPorts() override { return unit.getOutputPorts(); }
    std::unique_ptr<Input> openInput (const juce::String& id, InputCallback callback) override
    {
        return unit.openInput (id,
                               [this, callback] (const juce::String& source, const juce::MidiMessage& m)
                               {
                                   deliveryRunNs.store (0);
                                   lastReplyNs.store (nowNs());
                                   replies.fetch_add (1);
                                   callback (source, m);
                               });
    }
    std::unique_ptr<Output> openOutput (const juce::String& id) override
    {
        std::shared_ptr<Output> output = unit.openOutput (id);
        if (output == nullptr)
            return nullptr;
        return std::make_unique<LateOutput> (*this, std::move (output));
    }

    int answeredExchanges() const { return answered.load(); }
    // Hand-offs since the last call: their count and their summed time.
    std::pair<int, double> takeHandOffs()
    {
        wakeNs.store (0);
        return {handOffs.exchange (0), (double)handOffNs.exchange (0) * 1e-6};
    }
    // Of the hand-offs' time, the part until the message thread ran the
    // delivery (its wake-up, or the work it was busy with), in ms.
    double wakeMs() const { return (double)wakeNs.load() * 1e-6; }
    // When the host first sent anything since the last call (the ports open).
    Clock::time_point firstSend() const { return Clock::time_point (Clock::duration (firstSendNs.load())); }
    void clearFirstSend() { firstSendNs.store (0); }
    // When the unit last answered.
    Clock::time_point lastAnswer() const { return Clock::time_point (Clock::duration (lastAnswerNs.load())); }

private:
    struct LateOutput : Output
    {
        LateOutput (LateUnitTransport& t, std::shared_ptr<Output> o) : owner (t), output (std::move (o)) {}
        juce::String getName() const override { return output->getName(); }
        void sendMessageNow (const juce::MidiMessage& m) override
        {
            owner.noteSend();
            // The queued call keeps the port alive if the host closes it first.
            owner.thread.call (
                [&owner = owner, o = output, m]
                {
                    const auto before = owner.replies.load();
                    o->sendMessageNow (m);
                    if (owner.replies.load() != before)
                    {
                        owner.answered.fetch_add (1);
                        owner.lastAnswerNs.store (Clock::now().time_since_epoch().count());
                    }
                },
                unitLateness);
        }
        LateUnitTransport& owner;
        std::shared_ptr<Output> output;
    };

    void noteSend()
    {
        const auto now = Clock::now().time_since_epoch().count();
        std::int64_t none = 0;
        firstSendNs.compare_exchange_strong (none, now);
        // The first message after a reply is the host's answer to it.
        if (const auto reply = lastReplyNs.exchange (0); reply != 0)
        {
            handOffs.fetch_add (1);
            handOffNs.fetch_add (now - reply);
            if (const auto run = deliveryRunNs.exchange (0); run >= reply)
            {
                wakeNs.fetch_add (run - reply);
                const std::lock_guard<std::mutex> lock (samplesLock);
                wakeSamples.push_back ((double)(run - reply) * 1e-3);
                workSamples.push_back ((double)(now - run) * 1e-3);
            }
        }
    }

public:
    // Each hand-off's two parts, in us.
    std::mutex samplesLock;
    std::vector<double> wakeSamples, workSamples;

private:
    MidiTransport& unit;
    UnitThread& thread;
    std::atomic<int> replies{0}, answered{0}, handOffs{0};
    std::atomic<std::int64_t> lastReplyNs{0}, handOffNs{0}, wakeNs{0}, firstSendNs{0}, lastAnswerNs{0};
};

// Sits over the whole editor and notes the time of every paint in which the
// awaited state holds: the window's contents were drawn with it. Tells the
// director thread, which waits for it.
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
            const std::lock_guard<std::mutex> lock (mutex);
            painted = true;
            paintedAt = Clock::now();
            paintedCpuMs = threadCpuMs();
            wake.notify_all();
        }
    }
    // On the message thread.
    void await (std::function<bool()> state)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        painted = false;
        awaited = std::move (state);
    }
    // On the director thread.
    bool waitForPaint (int limitMs)
    {
        std::unique_lock<std::mutex> lock (mutex);
        return wake.wait_for (lock, std::chrono::milliseconds (limitMs), [this] { return painted; });
    }

    std::function<bool()> awaited;
    std::mutex mutex;
    std::condition_variable wake;
    bool painted = false;
    Clock::time_point paintedAt;
    double paintedCpuMs = 0;
};

// Notes when the views were last told which patch is current.
struct PatchToldProbe : MIDIListener
{
    void currentPresetUpdated() override { toldAt = Clock::now(); }
    Clock::time_point toldAt;
};

// Notes when a component was last made visible.
struct ShownProbe : juce::ComponentListener
{
    void componentVisibilityChanged (juce::Component& c) override
    {
        if (c.isVisible())
            shownAt = Clock::now();
    }
    Clock::time_point shownAt;
};

// The host's scheduler, which also notes the first moment, after a posted
// call or a timer, at which the awaited state holds: what follows it until
// the paint is the views' and the window's work.
class ProbingScheduler : public JuceScheduler
{
public:
    std::unique_ptr<SchedulerTimer> createTimer (std::function<void()> callback) override
    {
        return JuceScheduler::createTimer (
            [this, callback = std::move (callback)]
            {
                callback();
                check();
            });
    }
    void post (std::function<void()> call) override
    {
        const bool fromInput = !juce::MessageManager::getInstance()->isThisTheMessageThread();
        JuceScheduler::post (
            [this, fromInput, call = std::move (call)]
            {
                if (fromInput)
                {
                    std::int64_t none = 0;
                    deliveryRunNs.compare_exchange_strong (none, nowNs());
                }
                call();
                check();
            });
    }
    // On the message thread.
    void await (std::function<bool()> state)
    {
        awaited = std::move (state);
        ready = false;
    }

    bool ready = false;
    Clock::time_point readyAt;

private:
    void check()
    {
        if (!ready && awaited && awaited())
        {
            ready = true;
            readyAt = Clock::now();
        }
    }
    std::function<bool()> awaited;
};

juce::JUCEApplicationBase* noApplication() { return nullptr; }

// Markers on the message thread for callgrind's dumps, one per kind of switch.
enum class SwitchKind
{
    download,
    nextRow,
    jumpDown,
    jumpUp
};
[[gnu::noipa]] void idleSwitchEnds() { asm volatile(""); }
[[gnu::noipa]] void downloadSwitchEnds() { asm volatile(""); }
[[gnu::noipa]] void nextRowSwitchEnds() { asm volatile(""); }
[[gnu::noipa]] void jumpDownSwitchEnds() { asm volatile(""); }
[[gnu::noipa]] void jumpUpSwitchEnds() { asm volatile(""); }
void markSwitchEnd (SwitchKind kind)
{
    switch (kind)
    {
    case SwitchKind::download:
        return downloadSwitchEnds();
    case SwitchKind::nextRow:
        return nextRowSwitchEnds();
    case SwitchKind::jumpDown:
        return jumpDownSwitchEnds();
    case SwitchKind::jumpUp:
        return jumpUpSwitchEnds();
    }
}

double median (std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort (v.begin(), v.end());
    return v[v.size() / 2];
}

struct Figures
{
    std::vector<double> ms, readyMs, cpuMs, exchanges;

    void append (const Figures& other)
    {
        for (auto [to, from] : {std::pair{&ms, &other.ms}, std::pair{&readyMs, &other.readyMs},
                                std::pair{&cpuMs, &other.cpuMs}, std::pair{&exchanges, &other.exchanges}})
            to->insert (to->end(), from->begin(), from->end());
    }
};

// Runs `f` on the message thread and waits for it.
template <typename F>
auto onMessageThread (F f)
{
    std::packaged_task<decltype (f())()> task (std::move (f));
    auto result = task.get_future();
    juce::MessageManager::callAsync ([&task] { task(); });
    // The call runs the task on this thread's stack.
    if (!testsupport::awaitFuture ("the message thread has not run the director's call", result, patienceMs))
        testsupport::endRun ("the director cannot go on without the message thread");
    return result.get();
}

class Bench
{
public:
    // On the message thread.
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
        main->getMainView().addComponentListener (&shown);
        main->getDevice().getEngine().addListener (&told);
    }

    // On the message thread.
    ~Bench()
    {
        main->getDevice().getEngine().removeListener (&told);
        main->getMainView().removeComponentListener (&shown);
        main->removeChildComponent (&probe);
        window = nullptr;
    }

    // The rest on the director thread.
    struct PlugIn
    {
        double ms = 0, scanMs = 0, handOffMs = 0, wakeMs = 0, unitLateMs = 0, lastAnswerToPaintMs = 0,
               lastAnswerToShownMs = 0, cpuMs = 0, toldBeforePaintMs = 0;
        // The wake-ups (reply delivered to its delivery running on the
        // message thread) and the work (from there to the next request).
        double wakeMedianUs = 0, wakeP99Us = 0, wakeLongestUs = 0, wakeOver100UsMs = 0, workMedianUs = 0;
        int exchanges = 0, handOffs = 0;
    };
    bool plugIn (PlugIn& result)
    {
        const auto start = onMessageThread (
            [this]
            {
                probe.await ([this] { return main->getMainView().isVisible(); });
                late.clearFirstSend();
                late.takeHandOffs();
                startCpuMs = threadCpuMs();
                const auto at = Clock::now();
                thread.call ([this] { unit.plugIn(); });
                return at;
            });
        if (!probe.waitForPaint (120000))
            return false;
        result.ms = msBetween (start, probe.paintedAt);
        result.scanMs = msBetween (start, late.firstSend());
        result.exchanges = late.answeredExchanges();
        result.wakeMs = late.wakeMs();
        {
            const std::lock_guard<std::mutex> lock (late.samplesLock);
            auto wakes = late.wakeSamples;
            std::sort (wakes.begin(), wakes.end());
            const auto at = [&wakes] (double q)
            { return wakes.empty() ? 0.0 : wakes[(size_t)(q * (double)(wakes.size() - 1))]; };
            result.wakeMedianUs = at (0.5);
            result.wakeP99Us = at (0.99);
            result.wakeLongestUs = at (1.0);
            for (auto us : wakes)
                if (us > 100)
                    result.wakeOver100UsMs += us * 1e-3;
            result.workMedianUs = median (late.workSamples);
            late.wakeSamples.clear();
            late.workSamples.clear();
        }
        std::tie (result.handOffs, result.handOffMs) = late.takeHandOffs();
        result.lastAnswerToShownMs = msBetween (late.lastAnswer(), shown.shownAt);
        result.toldBeforePaintMs = msBetween (told.toldAt, probe.paintedAt);
        result.cpuMs = probe.paintedCpuMs - startCpuMs;
        result.unitLateMs = (double)thread.lateNs.load() * 1e-6;
        result.lastAnswerToPaintMs = msBetween (late.lastAnswer(), probe.paintedAt);
        // The launch tips of a first start are clicked away before any switch.
        settle (300);
        onMessageThread ([this] { main->getLaunchTips().setVisible (false); });
        settle (100);
        return true;
    }

    // The unit reports that the player chose `patch`; done when the editor
    // painted it with the patch whole.
    bool switchTo (int patch, SwitchKind kind, double& ms, double& readyMs, double& cpuMs, int& exchanges)
    {
        settle (30);
        struct Start
        {
            Clock::time_point at;
            double cpuMs;
            int answered;
        };
        const auto start = onMessageThread (
            [this, patch]
            {
                idleSwitchEnds();
                auto& presets = main->getDevice().getPresets();
                const auto whole = [&presets, patch]
                {
                    return presets.getCurrentPatch() == patch && presets.getRequestedPatch() < 0 &&
                           presets.getPatch (patch).isDataLoaded();
                };
                probe.await (whole);
                hostClock.await (whole);
                Start s{Clock::now(), threadCpuMs(), late.answeredExchanges()};
                thread.call ([this, patch] { modelUnit.sendCurrentPatch (patch); });
                return s;
            });
        if (!probe.waitForPaint (30000))
            return false;
        ms = msBetween (start.at, probe.paintedAt);
        readyMs = onMessageThread (
            [this, &start] { return msBetween (start.at, hostClock.ready ? hostClock.readyAt : probe.paintedAt); });
        settle (30); // what the switch still asks for counts with it
        cpuMs = onMessageThread (
                    [kind]
                    {
                        markSwitchEnd (kind);
                        return threadCpuMs();
                    }) -
                start.cpuMs;
        exchanges = late.answeredExchanges() - start.answered;
        return true;
    }

    // The editor screen painted whole into a picture, as a full repaint does.
    double fullPaintMs()
    {
        return onMessageThread (
            [this]
            {
                juce::Image picture (juce::Image::ARGB, main->getWidth(), main->getHeight(), true);
                juce::Graphics g (picture);
                const auto started = Clock::now();
                main->paintEntireComponent (g, true);
                return msBetween (started, Clock::now());
            });
    }

private:
    static void settle (int ms) { std::this_thread::sleep_for (std::chrono::milliseconds (ms)); }

    // The host's side runs on the message thread's own timers.
    ProbingScheduler hostClock;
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
    ShownProbe shown;
    PatchToldProbe told;
    double startCpuMs = 0;
};

int runScript (Bench& bench, int switches)
{
    Bench::PlugIn plug;
    if (!bench.plugIn (plug))
    {
        std::fputs ("the editor was not painted within 120 s of the plug-in\n", stderr);
        return 1;
    }
    const double wireMs = plug.exchanges * 1.0;
    std::printf ("plug-in to editor painted: %.3f s = %.2f x the wire floor (goal: 1.25 x, port scan inside)\n"
                 "  floor: port scan waits %.3f s for its tick; %d exchanges answered at 1 ms: wire %.3f s\n"
                 "  host hand-off, reply delivered to next request sent: %.3f ms mean over %d exchanges (%.3f s),\n"
                 "    of which until the message thread ran the delivery %.3f s (median %.1f us, 99th percentile\n"
                 "    %.1f us, longest %.1f ms; those over 0.1 ms %.3f s), the work after it median %.1f us\n"
                 "  the simulated unit's own lateness beyond 1 ms: %.3f s; last answer to painted: %.3f s\n"
                 "    (editor screen shown at %.3f s; the views told the current patch %.3f s before the paint);\n"
                 "    message thread CPU from plug-in to paint %.3f s\n",
                 plug.ms / 1000.0, plug.ms / wireMs, plug.scanMs / 1000.0, plug.exchanges, wireMs / 1000.0,
                 plug.handOffs > 0 ? plug.handOffMs / plug.handOffs : 0.0, plug.handOffs, plug.handOffMs / 1000.0,
                 plug.wakeMs / 1000.0, plug.wakeMedianUs, plug.wakeP99Us, plug.wakeLongestUs / 1000.0,
                 plug.wakeOver100UsMs / 1000.0, plug.workMedianUs, plug.unitLateMs / 1000.0,
                 plug.lastAnswerToPaintMs / 1000.0, plug.lastAnswerToShownMs / 1000.0, plug.toldBeforePaintMs / 1000.0,
                 plug.cpuMs / 1000.0);

    int failures = 0;
    const auto record = [&bench, &failures] (int patch, SwitchKind kind, Figures& figures)
    {
        double ms = 0, readyMs = 0, cpuMs = 0;
        int exchanges = 0;
        if (!bench.switchTo (patch, kind, ms, readyMs, cpuMs, exchanges))
        {
            ++failures;
            return;
        }
        figures.ms.push_back (ms);
        figures.readyMs.push_back (readyMs);
        figures.cpuMs.push_back (cpuMs);
        figures.exchanges.push_back (exchanges);
    };
    Figures download, adjacent, farDown, farUp;
    // Patch i is not loaded yet; patch i - 1, the row above, was loaded by
    // the switch before and is the one shown just before.
    for (int i = 1; i <= switches; ++i)
    {
        record (i, SwitchKind::download, download);
        record (i - 1, SwitchKind::nextRow, adjacent);
    }
    // Across the loaded patches as a player picks them on the unit: each
    // switch goes a fixed number of rows on, round the loaded ones, so it
    // lands far below or far above the row shown (37 down or the rest up
    // once 75 patches or more are loaded).
    const int loadedPatches = switches + 1;
    const int stride = loadedPatches >= 75 ? 37 : juce::jmax (1, loadedPatches / 3);
    for (int k = 0, patch = switches - 1; k < switches; ++k)
    {
        const int next = (patch + stride) % loadedPatches;
        if (next > patch)
            record (next, SwitchKind::jumpDown, farDown);
        else
            record (next, SwitchKind::jumpUp, farUp);
        patch = next;
    }
    Figures far = farDown;
    far.append (farUp);

    const auto wire = median (download.exchanges);
    std::printf ("patch switch, download (median of %zu): %.1f ms painted (stores ready at %.1f ms), "
                 "host CPU %.2f ms; %.0f exchanges, wire %.1f ms; goal %.1f ms\n",
                 download.ms.size(), median (download.ms), median (download.readyMs), median (download.cpuMs), wire,
                 wire, wire + 16.0);
    const auto printLoaded = [] (const char* kind, const Figures& f)
    {
        std::printf ("patch switch, loaded, %s (median of %zu): %.1f ms painted (stores ready at %.1f ms), "
                     "host CPU %.2f ms (goal 6 ms); %.0f exchanges; goal 16 ms\n",
                     kind, f.ms.size(), median (f.ms), median (f.readyMs), median (f.cpuMs), median (f.exchanges));
    };
    printLoaded ("the row next to it", adjacent);
    const auto farKind =
        "a jump of " + std::to_string (stride) + " rows down or " + std::to_string (loadedPatches - stride) + " up";
    printLoaded (farKind.c_str(), far);
    std::printf ("  the jumps' host CPU: down %.2f ms (median of %zu), up %.2f ms (median of %zu)\n",
                 median (farDown.cpuMs), farDown.cpuMs.size(), median (farUp.cpuMs), farUp.cpuMs.size());
    std::vector<double> paints;
    for (int i = 0; i < 21; ++i)
        paints.push_back (bench.fullPaintMs());
    std::printf ("full paint of the editor screen (median of %zu): %.2f ms (goal 3 ms)\n", paints.size(),
                 median (paints));
    if (failures > 0)
        std::fprintf (stderr, "%d patch switches were not painted within 30 s\n", failures);
    return failures > 0 ? 1 : 0;
}
} // namespace

int main (int argc, char** argv)
{
    const int switches = argc > 1 ? juce::jlimit (1, 299, juce::String (argv[1]).getIntValue()) : 100;
    juce::JUCEApplicationBase::createInstance = &noApplication;
    const juce::ScopedJuceInitialiser_GUI gui;
    ResourceFolderSeam::overrideRoot (LUMORA_STAGED_RESOURCES);

    int result = 1;
    {
        auto bench = std::make_unique<Bench>();
        testsupport::TestThread director (
            "the director thread",
            [&]
            {
                // The window shows and settles first.
                std::this_thread::sleep_for (std::chrono::milliseconds (500));
                result = runScript (*bench, switches);
                juce::MessageManager::callAsync (
                    [&bench]
                    {
                        bench = nullptr;
                        // What the closing posted runs before the loop ends.
                        juce::Timer::callAfterDelay (50,
                                                     [] { juce::MessageManager::getInstance()->stopDispatchLoop(); });
                    });
            },
            testsupport::TestThread::Outlasting::endsTheRun);
        director.endPatienceMs = patienceMs;
        juce::MessageManager::getInstance()->runDispatchLoop();
    }
    juce::JUCEApplicationBase::createInstance = nullptr;
    return result;
}
