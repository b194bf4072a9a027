#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/ZDAlertWindowLookAndFeel.h"

// The one start-up query of the update service. For now it asks nothing and
// reports nothing; the update issue gives it its query.
class CheckUpdateThread : public juce::Thread
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void updateQueryFinished (int result) = 0;
    };

    explicit CheckUpdateThread (Listener& listener);
    ~CheckUpdateThread() override;
    void run() override;

private:
    Listener& listener;
};

// The update checker the main component holds: owns the query's thread and
// calls its result callback when the query does not succeed.
class CheckUpdate : public juce::Component, public CheckUpdateThread::Listener
{
public:
    static constexpr int querySucceeded = 4099;

    CheckUpdate();
    ~CheckUpdate() override;

    void start();
    void updateQueryFinished (int result) override;

    std::function<void (int)> resultCallback;

private:
    CheckUpdateThread thread;
    ZDAlertWindowLookAndFeel alertLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CheckUpdate)
};
