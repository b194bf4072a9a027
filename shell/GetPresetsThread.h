#pragma once

#include "shell/ProgressWindowSlot.h"

#include <atomic>

// The progress window of a transfer or a data request: a bar and a status
// text, no cancel button. The bar runs endlessly until a total is known.
// Deletes itself when completed; the watchdog's completion posts the
// time-out message to the owner.
class GetPresetsThread : public juce::ThreadWithProgressWindow
{
public:
    static constexpr int MSG_TRANSFER_TIMEOUT = 261;

    GetPresetsThread (juce::Component& owner, const juce::String& title, const juce::String& message,
                      juce::LookAndFeel& alertLook);
    ~GetPresetsThread() override;

    void run() override;
    // false: the watchdog gave up on the transfer.
    void threadComplete (bool userPressedCancel) override;

    // A new progress report, from any thread.
    void reportProgress (int current, int total);
    // The status text, if it differs from the one shown.
    void setMessage (const juce::String& text);
    const juce::String& getMessage() const noexcept { return message; }
    juce::String getTitle() const;

    // The bar's value now: -1 (endless) until a total is known, else 0..1.
    double currentProgress() const noexcept;

    void attachTo (ProgressWindowSlot<GetPresetsThread>* s) noexcept { slot = s; }

private:
    juce::Component::SafePointer<juce::Component> owner;
    juce::String message;
    std::atomic<float> fraction{0.0f};
    std::atomic<int> total{0};
    ProgressWindowSlot<GetPresetsThread>* slot = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GetPresetsThread)
};
