#pragma once

#include "device/transport/Scheduler.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A small numeric field with two arrow buttons: it keeps a value between a
// minimum and a maximum, moves it by a step (arrows, wheel) and reads typed
// text back through the value code. The user's changes reach the owner
// through onValueChanged; values the program sets never do. Typed text is
// committed on Return, on focus loss or 2000 ms after the last keystroke,
// whichever comes first, and only once; a text that says no value (see
// typedValue) leaves the value as it was. Message thread only.
class CustomTextEditor : public juce::Component, public juce::Button::Listener, public juce::TextEditor::Listener
{
public:
    static constexpr int commitDelayMs = 2000;

    // The commit timer runs on `clock`.
    explicit CustomTextEditor (Scheduler& clock);
    ~CustomTextEditor() override;

    // The user's changes, each once.
    void setOnValueChanged (std::function<void (double)> f) { onValueChanged = std::move (f); }
    // The value code handed to valToStr and strToVal.
    const juce::String& getValueCode() const noexcept { return valueCode; }
    void setValueCode (const juce::String& code) { valueCode = code; }

    // Shows the value, or the bound on its side when it lies outside them.
    void setValue (double v);
    // The step, and the characters the field accepts (digits and "-", and
    // "." for a step below 1; at most 10).
    void setStep (double s);
    void setMinimum (double m);
    void setMaximum (double m);
    // While on, the box shows only "-" and ignores every input; turning it
    // on drops typed text not yet committed.
    void setDashMode (bool on);
    bool isDashMode() const noexcept { return dashFlag; }

    double getValue() const noexcept { return value; }
    double getMinimum() const noexcept { return minimum; }
    double getMaximum() const noexcept { return maximum; }
    double getStep() const noexcept { return step; }
    juce::String getText() const { return textEditor.getText(); }
    bool commitPending() const { return commitTimer->isTimerRunning(); }

    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override {}
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

    // The field and the arrows, as a user reaches them.
    juce::TextEditor& getTextEditor() noexcept { return textEditor; }
    juce::ImageButton& getPreviousButton() noexcept { return previousButton; }
    juce::ImageButton& getNextButton() noexcept { return nextButton; }

private:
    std::function<void (double)> onValueChanged;
    juce::String valueCode;
    juce::TextEditor textEditor;
    juce::ImageButton previousButton, nextButton;

    void show (double v);
    void showDash();
    void stepBy (int direction);
    void commitTypedText();
    void commitTimerFired();

    double step = 1.0;
    bool dashFlag = false;
    double maximum = 100.0, minimum = 0.0, value = 0.0;
    std::unique_ptr<SchedulerTimer> commitTimer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomTextEditor)
};
