#pragma once

#include "device/transfers/TransferJobs.h"
#include "widgets/DocumentWindowLook.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The secondary windows a screen opens over itself: each is placed, drawn
// with the document window look and shown modal here, and kept in the
// open-window list so that the shell can close them all at once. It also
// hands the progress of the exchanges the screen's flows start to the
// shell's progress window. Message thread only.
class OpenWindows
{
public:
    OpenWindows();
    ~OpenWindows();

    // The background colour of every secondary window.
    static constexpr juce::uint32 windowBackground = 0xff5a4e37;

    void add (juce::Component* window);
    // Deletes every registered window that still exists, empties the list and
    // closes open popup menus; an empty list does nothing.
    void closeAll();
    // For a window's own button handler: the windows go once the handler has
    // returned.
    void closeAllLater();
    int size() const;

    // Registers the window, centres it on the primary display at the view's
    // scale and shows it modal, without a loop of its own: the opener
    // returns at once. It belongs to the window it blocks (the topmost
    // waiting window, or else the frontmost). Call it before the window is
    // first made visible.
    void show (juce::DocumentWindow* window, int designWidth, int designHeight, int titleBarHeight = 40);

    // The shell's progress window: exchanges show their progress there, and
    // their endings close it. Unset in a screen without a shell.
    struct TransferWindow
    {
        std::function<void (int current, int total)> showProgress;
        std::function<void()> close;
    };
    void setTransferWindow (TransferWindow window) { transferWindow = std::move (window); }
    const TransferWindow& getTransferWindow() const noexcept { return transferWindow; }
    void reportTransferProgress (int current, int total);
    void endTransferWindow();
    // A job's progress, shown while this object lives.
    JobProgress transferProgress();

private:
    DocumentWindowLook documentWindowLook;
    juce::Array<juce::Component::SafePointer<juce::Component>> openWindows;
    TransferWindow transferWindow;

    JUCE_DECLARE_WEAK_REFERENCEABLE (OpenWindows)
    JUCE_DECLARE_NON_COPYABLE (OpenWindows)
};
