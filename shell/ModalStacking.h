#pragma once

#include "shell/NativeWindows.h"

// Keeps the windows that wait for an answer above the windows they block,
// in the order they wait, and the keyboard on the topmost, with or without
// a window manager. On X, JUCE restacks waiting windows the wrong way round
// (the lower one raised over the one that blocks it) whenever a blocked
// window is clicked or raised or a modal state ends, and a manager raises a
// clicked window over windows that do not say they belong to it: each time
// the server restacks, the order is put right. When a window goes and
// leaves the keyboard to nobody, the window it blocked takes it back; and
// when a window has the keyboard back, the control of it that had the
// keyboard when another window took it, or that a press bringing the
// window back gave it, has it again: JUCE gives it to the window itself or
// to the control the window remembers from when it last lost the server's
// keyboard, often an older one. Message thread only.
class ModalStacking : private juce::FocusChangeListener, private juce::KeyListener, private juce::MouseListener
{
public:
    // The clock counts milliseconds; tests give their own.
    explicit ModalStacking (std::function<juce::uint32()> clock = juce::Time::getMillisecondCounter);
    ~ModalStacking() override;

    // How many questions the watcher has asked the server.
    int serverQuestions() const noexcept { return stacking.questionsAsked(); }

private:
    void restack();
    void globalFocusChanged (juce::Component* focused) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* heardBy) override;
    void mouseDown (const juce::MouseEvent& e) override;
    // The control `window` has the keyboard back on when it next takes it.
    void remember (juce::Component& window, juce::Component& control);
    // Gives the keyboard back to the control `window` left behind, when the
    // window has it itself and the control can take it.
    bool giveBackToControl (juce::Component& window);
    // Drops the windows' entries that `which` (window, control) names, and
    // stops listening to those windows' keys.
    void forget (const std::function<bool (juce::Component*, juce::Component*)>& which);

    std::function<juce::uint32()> now;
    NativeWindows::Stacking stacking;
    // The windows shown at the last restacking.
    juce::Array<juce::Component::SafePointer<juce::Component>> shown;
    // A manager that keeps another order is not fought: at most this many
    // corrections a second.
    static constexpr int maxCorrectionsPerSecond = 10;
    // A window went: the keyboard goes back to the window it blocked once
    // the server has let it go.
    bool keyboardOwed = false;
    juce::uint32 secondStart = 0;
    int corrections = 0;
    // The component with the keyboard when last heard, and for each window
    // the control that had it when another window took it, and the one
    // JUCE remembers for it instead, if any.
    juce::Component::SafePointer<juce::Component> lastFocused;
    struct LeftBehind
    {
        juce::Component::SafePointer<juce::Component> window, control, remembered;
    };
    std::vector<LeftBehind> leftBehind;

    JUCE_DECLARE_NON_COPYABLE (ModalStacking)
};
