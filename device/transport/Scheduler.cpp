/*
 * Provides two Schedulers. JuceScheduler maps timers onto juce::Timer and posts through
 * MessageManager::callAsync. ManualScheduler keeps a simulated clock, a list of live timers and a
 * mutex-guarded queue of posted calls. Its timers register themselves on construction and remove
 * themselves on destruction, so it must outlive them all. advance first drains posted calls, then
 * fires due timers one at a time in due-time order, draining again after each, and finally sets
 * the clock to the target.
 */
#include "device/transport/Scheduler.h"

#include <algorithm>

namespace
{
class JuceTimer : public SchedulerTimer, private juce::Timer
{
public:
    explicit JuceTimer (std::function<void()> cb) : callback (std::move (cb)) {}
    // Stopped here so no tick reaches the callback member while this object is being destroyed.
    ~JuceTimer() override { juce::Timer::stopTimer(); }

    void startTimer (int intervalMs) override { juce::Timer::startTimer (intervalMs); }
    void stopTimer() override { juce::Timer::stopTimer(); }
    bool isTimerRunning() const override { return juce::Timer::isTimerRunning(); }

private:
    void timerCallback() override { callback(); }
    std::function<void()> callback;
};
} // namespace

std::unique_ptr<SchedulerTimer> JuceScheduler::createTimer (std::function<void()> callback)
{
    return std::make_unique<JuceTimer> (std::move (callback));
}

void JuceScheduler::post (std::function<void()> call) { juce::MessageManager::callAsync (std::move (call)); }

//==============================================================================
class ManualScheduler::Timer : public SchedulerTimer
{
public:
    Timer (ManualScheduler& o, std::function<void()> cb) : owner (o), callback (std::move (cb))
    {
        owner.timers.push_back (this);
    }

    ~Timer() override
    {
        auto& list = owner.timers;
        // Only this timer is removed; the order of the others is kept.
        list.erase (std::remove (list.begin(), list.end(), this), list.end());
    }

    void startTimer (int intervalMs) override
    {
        // A period of at least 1 ms keeps advance from firing forever at one instant. For example,
        // startTimer (0) at time 10 is due at 11.
        period = juce::jmax (1, intervalMs);
        due = owner.currentTime + period;
        // A restart takes a fresh, later sequence, so it loses ties to timers started before it.
        sequence = owner.nextSequence++;
        running = true;
    }

    void stopTimer() override { running = false; }
    bool isTimerRunning() const override { return running; }

    ManualScheduler& owner;
    std::function<void()> callback;
    juce::int64 due = 0, sequence = 0;
    int period = 1;
    bool running = false;
};

ManualScheduler::ManualScheduler() = default;

ManualScheduler::~ManualScheduler()
{
    // Timers still alive belong to objects that outlive the clock; they must
    // not reach back into it.
    jassert (timers.empty());
}

std::unique_ptr<SchedulerTimer> ManualScheduler::createTimer (std::function<void()> callback)
{
    return std::make_unique<Timer> (*this, std::move (callback));
}

void ManualScheduler::post (std::function<void()> call)
{
    const std::lock_guard<std::mutex> lock (postLock);
    posted.push_back (std::move (call));
}

int ManualScheduler::runPending()
{
    int count = 0;
    std::vector<std::function<void()>> batch;
    for (;;)
    {
        {
            // The emptied batch comes back as the queue, which so keeps
            // its room between runs instead of growing anew.
            const std::lock_guard<std::mutex> lock (postLock);
            // The calls run without the lock held, so they may post more. Those land in the
            // swapped-in queue and run on the next round.
            batch.swap (posted);
        }
        if (batch.empty())
            return count;
        for (auto& call : batch)
        {
            call();
            ++count;
        }
        batch.clear();
    }
}

void ManualScheduler::advance (int ms)
{
    // A negative ms is treated as 0, so the clock never goes back.
    const auto target = currentTime + juce::jmax (0, ms);
    runPending();
    for (;;)
    {
        Timer* next = nullptr;
        // Picks the earliest due timer, and the lower sequence on a tie. For example, A due 20
        // with sequence 3 and B due 20 with sequence 1 gives B.
        for (auto* t : timers)
            if (t->running && t->due <= target &&
                (next == nullptr || t->due < next->due || (t->due == next->due && t->sequence < next->sequence)))
                next = t;
        if (next == nullptr)
            break;
        currentTime = next->due;
        // The next due time is set before the callback, so a startTimer inside the callback
        // overrides it. With period 10 due at 10, advance (25) fires at 10 and 20 and leaves the
        // clock at 25.
        next->due += next->period;
        // The fresh sequence makes a timer that just fired lose its next tie.
        next->sequence = nextSequence++;
        // A copy: the callback may delete its own timer.
        auto callback = next->callback;
        callback();
        runPending();
    }
    currentTime = target;
}
