#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A window manager's close request (WM_DELETE_WINDOW, a desktop's Alt+F4 or
// its own close button) goes to the window the manager takes for the active
// one. A menu is no window the manager knows, yet it is the one in front:
// while one is open, the request is meant for it. Right after a window that
// waits for an answer shows, a busy manager may still take the window below
// for the active one, which the user sees blocked under the new one: the
// request is meant for the window in front.
namespace CloseRequest
{
// While a menu is open, closes every open menu as Escape would and returns
// true: nothing else comes of the request. Else, when a window that waits
// for an answer is over `window`, hands the request to the topmost such
// window and returns true; false when `window` answers it itself.
bool passOnFromBlocked (juce::Component& window);

// A window that answers the request as `Window` does (a document window as
// its close button, an alert as its Escape), once nothing is in front of it.
template <typename Window>
class PassedOn : public Window
{
public:
    using Window::Window;

    void userTriedToCloseWindow() override
    {
        if (!passOnFromBlocked (*this))
            Window::userTriedToCloseWindow();
    }
};
} // namespace CloseRequest
