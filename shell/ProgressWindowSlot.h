#pragma once

#include "shell/NativeWindows.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <utility>

// A progress window deletes itself when it completes, and JUCE completes it
// whenever its modal state is cancelled. The owner keeps its pointer to the
// window in one of these; the window clears it as it goes, so the owner never
// holds a dangling pointer.
template <typename Window>
class ProgressWindowSlot
{
public:
    ProgressWindowSlot() = default;
    ~ProgressWindowSlot() { close(); }

    Window* get() const noexcept { return window; }
    explicit operator bool() const noexcept { return window != nullptr; }
    Window* operator->() const noexcept { return window; }

    // Takes a new window (closing the one it held) and launches it.
    void launch (Window* newWindow)
    {
        close();
        // JUCE moves the keyboard straight to the window it shows, so the
        // control that had it would never hear of it again.
        if (focusedBefore == nullptr)
            focusedBefore = juce::Component::getCurrentlyFocusedComponent();
        window = newWindow;
        window->attachTo (this);
        // It blocks the window it shows over: it belongs to it, as the
        // program's other waiting windows do, before it first shows.
        if (auto* alert = window->getAlertWindow())
            if (auto* owner = NativeWindows::ownerFor (*alert))
            {
                NativeWindows::setOwner (*alert, *owner);
                // Over an alert it covers it whole: two boxes of one look a
                // few pixels apart would show as one box with two edges. It
                // only grows from here, about its own centre or the
                // display's; the alert is where the server has it (a manager
                // may have placed it since, unheard yet), and may be off
                // that centre by a pixel or two.
                if (dynamic_cast<juce::AlertWindow*> (owner) != nullptr)
                {
                    const auto own = alert->getBounds();
                    const auto other = NativeWindows::boundsOnServer (*owner).value_or (owner->getBounds());
                    const auto off = other.getCentre() - own.getCentre();
                    alert->setBounds (own.withSizeKeepingCentre (
                        juce::jmax (own.getWidth(), other.getWidth() + 2 * std::abs (off.x)),
                        juce::jmax (own.getHeight(), other.getHeight() + 2 * std::abs (off.y))));
                }
            }
        window->launchThread (juce::Thread::Priority::normal);
    }

    // Completes the window as if the user had cancelled it: it closes and
    // deletes itself, and this slot is empty again.
    void close()
    {
        if (auto* w = window)
            w->threadComplete (true);
        jassert (window == nullptr);
        window = nullptr;
    }

    // Completes the window as the watchdog does: it tells its owner.
    void timeOut()
    {
        if (auto* w = window)
            w->threadComplete (false);
        window = nullptr;
        giveKeyboardBack();
    }

    // Called by the window's destructor.
    void windowGone (Window* w)
    {
        if (window != w)
            return;
        window = nullptr;
        giveKeyboardBack();
    }

private:
    // The control that had the keyboard before the window showed has it
    // back, once the window has gone.
    void giveKeyboardBack()
    {
        if (focusedBefore == nullptr)
            return;
        juce::MessageManager::callAsync (
            [control = std::exchange (focusedBefore, nullptr)]
            {
                if (control != nullptr && control->isShowing() && !control->isCurrentlyBlockedByAnotherModalComponent())
                    control->grabKeyboardFocus();
            });
    }

    Window* window = nullptr;
    juce::Component::SafePointer<juce::Component> focusedBefore;

    JUCE_DECLARE_NON_COPYABLE (ProgressWindowSlot)
};
