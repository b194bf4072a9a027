#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// A periodic timer made by a Scheduler. Starting a running timer restarts its
// period; it fires until stopped. Used on the message thread only.
class SchedulerTimer
{
public:
    virtual ~SchedulerTimer() = default;
    virtual void startTimer (int intervalMs) = 0;
    virtual void stopTimer() = 0;
    virtual bool isTimerRunning() const = 0;
};

// The time seam of the device link: timers, and the hand-over of work to the
// thread that owns the device state (the message thread).
class Scheduler
{
public:
    virtual ~Scheduler() = default;
    virtual std::unique_ptr<SchedulerTimer> createTimer (std::function<void()> callback) = 0;
    // Runs `call` later on the owning thread; may be called from any thread.
    virtual void post (std::function<void()> call) = 0;
};

// The program's scheduler: JUCE timers and MessageManager::callAsync.
class JuceScheduler : public Scheduler
{
public:
    std::unique_ptr<SchedulerTimer> createTimer (std::function<void()> callback) override;
    void post (std::function<void()> call) override;
};

// A clock that only moves when told to, so timing is exact and tests never
// sleep. `post` may be called from any thread; everything else runs on the
// thread that calls advance or runPending.
class ManualScheduler : public Scheduler
{
public:
    ManualScheduler();
    ~ManualScheduler() override;

    std::unique_ptr<SchedulerTimer> createTimer (std::function<void()> callback) override;
    void post (std::function<void()> call) override;

    // Runs what has been posted (and what that posts) until nothing is left.
    int runPending();
    // Moves time forward by `ms`, firing due timers in time order (the one
    // started first wins a tie) and running posted calls after each.
    void advance (int ms);
    juce::int64 now() const noexcept { return currentTime; }

private:
    class Timer;
    friend class Timer;

    juce::int64 currentTime = 0;
    juce::int64 nextSequence = 0;
    std::vector<Timer*> timers;
    std::mutex postLock;
    std::vector<std::function<void()>> posted;

    JUCE_DECLARE_NON_COPYABLE (ManualScheduler)
};
