#pragma once

#include "shell/ProgressWindowSlot.h"

// The firmware-update progress window: a bar, the packets sent so far and a
// cancel button. The bar spins until the update knows how many packets it
// sends. Tells its owner how it ended and deletes itself.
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

    // From the update, any thread: the share sent (0..1), the packets
    // acknowledged and the packets of the whole update (0 until known).
    std::atomic<float> fraction{0.0f};
    std::atomic<int> current{0};
    std::atomic<int> total{0};

    // What the window says: the warning alone, then with "current/total".
    static juce::String statusText();
    static juce::String statusText (int current, int total);
    // The status text last given to the window.
    juce::String getStatusText() const;

    void attachTo (ProgressWindowSlot<ProgressThread>* s) noexcept { slot = s; }

private:
    void showStatus (const juce::String& text);

    juce::Component::SafePointer<juce::Component> owner;
    juce::CriticalSection statusLock;
    juce::String status;
    ProgressWindowSlot<ProgressThread>* slot = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressThread)
};
