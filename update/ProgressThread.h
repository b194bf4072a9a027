#pragma once

#include "shell/ProgressWindowSlot.h"

// The firmware-update progress window: a bar, the packets sent so far and a
// cancel button. The bar spins until the update knows how many packets it
// sends. Tells how it ended, on a later turn, and deletes itself.
class ProgressThread : public juce::ThreadWithProgressWindow
{
public:
    ProgressThread (std::function<void (bool cancelled)> onEnded, juce::LookAndFeel& alertLook);
    ~ProgressThread() override;

    void run() override;
    void threadComplete (bool userPressedCancel) override;

    // From the update, any thread: the packets acknowledged, the packets of
    // the whole update (0 until known) and the share sent (0..1).
    void showProgress (int current, int total, float fraction) noexcept;
    // A new load starts: the bar back at its beginning.
    void restartBar() noexcept { fraction = 0.0f; }

    // What the window says: the warning alone, then with "current/total".
    static juce::String statusText();
    static juce::String statusText (int current, int total);
    // The status text last given to the window.
    juce::String getStatusText() const;

    void attachTo (ProgressWindowSlot<ProgressThread>* s) noexcept { slot = s; }

private:
    void showStatus (const juce::String& text);

    std::function<void (bool cancelled)> onEnded;
    std::atomic<float> fraction{0.0f};
    std::atomic<int> current{0};
    std::atomic<int> total{0};
    juce::CriticalSection statusLock;
    juce::String status;
    ProgressWindowSlot<ProgressThread>* slot = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressThread)
};
