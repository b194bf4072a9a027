#pragma once

#include "shell/ProgressWindowSlot.h"

// The firmware-update progress window: a bar and a cancel button. Tells its
// owner how it ended and deletes itself.
class ProgressThread : public juce::ThreadWithProgressWindow
{
public:
    enum Message
    {
        MSG_PROGRESS_FINISHED = 257,
        MSG_PROGRESS_CANCELLED = 258
    };

    ProgressThread (juce::Component& owner, juce::LookAndFeel& alertLook);
    ~ProgressThread() override;

    void run() override;
    void threadComplete (bool userPressedCancel) override;

    // From the update engine, any thread: 0..1.
    std::atomic<float> fraction{0.0f};

    void attachTo (ProgressWindowSlot<ProgressThread>* s) noexcept { slot = s; }

private:
    juce::Component::SafePointer<juce::Component> owner;
    ProgressWindowSlot<ProgressThread>* slot = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressThread)
};
