#include "shell/ModalStacking.h"

ModalStacking::ModalStacking (std::function<juce::uint32()> clock)
    : now (std::move (clock)), stacking ([this] { restack(); })
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
    juce::Desktop::getInstance().addGlobalMouseListener (this);
}

ModalStacking::~ModalStacking()
{
    juce::Desktop::getInstance().removeGlobalMouseListener (this);
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    forget ([] (juce::Component*, juce::Component*) { return true; });
}

namespace
{
// Where JUCE puts the keyboard of a window that the server's keyboard comes
// back to: the window itself, or the control it had when it last lost the
// server's keyboard while holding its own. That control is an old one when
// another window has taken the keyboard straight from it since (the window
// did not hold it then, so it remembered nothing new).
bool takenAsTheWindowGotItBack (juce::Component& window, juce::Component& focused)
{
    if (&focused == &window)
        return true;
    auto* peer = window.getPeer();
    return peer != nullptr && peer->getLastFocusedSubcomponent() == &focused;
}
} // namespace

void ModalStacking::globalFocusChanged (juce::Component* focused)
{
    // JUCE moves the keyboard into a window as it shows, before the window
    // it leaves hears that it lost it, so that window forgets which control
    // had it and, given the keyboard back, takes it itself or a control it
    // had before.
    auto* before = lastFocused.getComponent();
    lastFocused = focused;
    auto* window = focused != nullptr ? focused->getTopLevelComponent() : nullptr;
    const bool gotBack = window != nullptr && takenAsTheWindowGotItBack (*window, *focused);
    // A control of the window's own choosing keeps it.
    forget ([window, focused, gotBack] (juce::Component* w, juce::Component* control)
            { return w == nullptr || control == nullptr || (w == window && !gotBack && control != focused); });
    if (before != nullptr && before->getTopLevelComponent() != window && before != before->getTopLevelComponent())
        remember (*before->getTopLevelComponent(), *before);
    if (gotBack)
        giveBackToControl (*window);
    // A window that came and went between two restackings the watcher
    // heard of still went, if it had the keyboard.
    if (window != nullptr && !shown.contains (window) && NativeWindows::shownWindows().contains (window))
        shown.add (window);
}

void ModalStacking::mouseDown (const juce::MouseEvent& e)
{
    // A press that gives a control the keyboard as it brings its window
    // back from another window or program: the window's focus-in, read
    // after the press, would take the keyboard from the control.
    auto* window = e.eventComponent != nullptr ? e.eventComponent->getTopLevelComponent() : nullptr;
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (window == nullptr || focused == nullptr || focused == window || focused->getTopLevelComponent() != window)
        return;
    auto* had = lastFocused.getComponent();
    const bool windowHadIt = had != nullptr && had != window && had->getTopLevelComponent() == window;
    lastFocused = focused;
    if (!windowHadIt)
        remember (*window, *focused);
}

void ModalStacking::remember (juce::Component& window, juce::Component& control)
{
    auto it = std::find_if (leftBehind.begin(), leftBehind.end(), [&] (const auto& e) { return e.window == &window; });
    if (it == leftBehind.end())
        it = leftBehind.insert (leftBehind.end(), {&window, nullptr, nullptr});
    else if (auto* old = it->remembered.getComponent())
        old->removeKeyListener (this);
    it->control = &control;
    // Where JUCE will put the keyboard as the server's comes back: a key
    // read in one go with that goes there before the control has it back.
    auto* peer = window.getPeer();
    auto* remembered = peer != nullptr ? peer->getLastFocusedSubcomponent() : nullptr;
    it->remembered = remembered != &window && remembered != &control ? remembered : nullptr;
    window.addKeyListener (this);
    if (auto* r = it->remembered.getComponent())
        r->addKeyListener (this);
}

void ModalStacking::forget (const std::function<bool (juce::Component*, juce::Component*)>& which)
{
    for (auto it = leftBehind.begin(); it != leftBehind.end();)
    {
        if (which (it->window.getComponent(), it->control.getComponent()))
        {
            if (auto* w = it->window.getComponent())
                w->removeKeyListener (this);
            if (auto* r = it->remembered.getComponent())
                r->removeKeyListener (this);
            it = leftBehind.erase (it);
        }
        else
        {
            ++it;
        }
    }
}

bool ModalStacking::giveBackToControl (juce::Component& window)
{
    auto it = std::find_if (leftBehind.begin(), leftBehind.end(), [&] (const auto& e) { return e.window == &window; });
    if (it == leftBehind.end() || it->control == nullptr)
        return false;
    auto* control = it->control.getComponent();
    if (!control->isShowing() || control->isCurrentlyBlockedByAnotherModalComponent())
        return false;
    forget ([&window] (juce::Component* w, juce::Component*) { return w == &window; });
    control->grabKeyboardFocus();
    return control->hasKeyboardFocus (true);
}

bool ModalStacking::keyPressed (const juce::KeyPress& key, juce::Component* heardBy)
{
    // The window takes the keyboard as the server's focus comes back to it
    // (itself, or the control it remembers), and the focus change is
    // announced later: a key read with it would be lost there. It goes to
    // the control, as if it had had it all along.
    auto* window = heardBy != nullptr ? heardBy->getTopLevelComponent() : nullptr;
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (window == nullptr || (focused != nullptr && !takenAsTheWindowGotItBack (*window, *focused)) ||
        !giveBackToControl (*window))
        return false;
    // The control had it already: the key has been through it.
    if (juce::Component::getCurrentlyFocusedComponent() == focused)
        return false;
    if (auto* peer = window->getPeer())
        return peer->handleKeyPress (key);
    return false;
}

void ModalStacking::restack()
{
    // What the program knows comes first: while no window waits and none of
    // its windows has gone, the restacking (another program's window moved)
    // asks nothing of the server.
    const auto waiting = NativeWindows::waitingWindows();
    const auto ours = NativeWindows::shownWindows();
    const bool oneWent = std::any_of (
        shown.begin(), shown.end(), [&] (const auto& w) { return w == nullptr || !ours.contains (w.getComponent()); });
    shown.clearQuick();
    for (auto* window : ours)
        shown.add (window);
    keyboardOwed = stacking.takeProgramsWindowWent() || keyboardOwed || oneWent;
    if (waiting.isEmpty() && !keyboardOwed)
        return;
    const auto order = stacking.order();
    // The keyboard goes back to the window that was blocked (the topmost
    // waiting one, or else the topmost window left), as JUCE gives it back
    // when an alert is answered: without a manager the server hands it to
    // nobody when the window that held it goes. A window hidden here may
    // still hold it on the server for a while (its unmapping not carried
    // out yet): the keyboard stays owed until a window of the program has
    // it.
    auto* blocked = !waiting.isEmpty() ? waiting.getLast() : order.isEmpty() ? nullptr : order.getLast();
    if (keyboardOwed && blocked != nullptr)
    {
        if (stacking.withKeyboard (order) != nullptr)
        {
            keyboardOwed = false;
        }
        else if (stacking.keyboardNowhere())
        {
            keyboardOwed = false;
            if (auto* peer = blocked->getPeer())
            {
                peer->toFront (true);
                peer->grabFocus();
            }
        }
    }
    if (waiting.isEmpty())
        return;
    // The waiting windows keep their order, and every window that belongs
    // to none (the main window) is below them all. An answered alert, on
    // the screen until its answer runs, belongs to its window and is let be.
    bool inPlace = true;
    int lastRank = -1, lowestWaiting = -1, highestFree = -1;
    for (int i = 0; i < order.size(); ++i)
    {
        if (const int rank = waiting.indexOf (order[i]); rank >= 0)
        {
            inPlace = inPlace && rank > lastRank;
            lastRank = rank;
            if (lowestWaiting < 0)
                lowestWaiting = i;
        }
        else if (!stacking.hasOwner (*order[i]))
        {
            highestFree = i;
        }
    }
    inPlace = inPlace && highestFree < lowestWaiting;

    // The keyboard leaves a blocked window for the topmost waiting one.
    auto* keyboard = stacking.withKeyboard (order);
    const bool keyboardBlocked = keyboard != nullptr && keyboard != waiting.getLast();

    if (inPlace && !keyboardBlocked)
        return;
    const auto time = now();
    if (time - secondStart >= 1000)
    {
        secondStart = time;
        corrections = 0;
    }
    if (++corrections <= maxCorrectionsPerSecond)
        stacking.raise (waiting, keyboardBlocked);
}
