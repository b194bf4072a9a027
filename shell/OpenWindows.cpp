/*
 * Places, draws and shows the secondary windows a screen opens over itself, and keeps each in a
 * list of safe pointers so they can all be deleted at once. show registers a window, sets its
 * look, fixed size and owner, then makes it modal; closeAll and closeAllLater empty the list.
 * Transfer progress passes through a weak reference to this object and on to the TransferWindow
 * callbacks, which may be unset.
 */
#include "shell/OpenWindows.h"

#include "constants/ConstVar.h"
#include "shell/NativeWindows.h"
#include "shell/UncoveredArea.h"
#include "shell/WholeWindow.h"

OpenWindows::OpenWindows() { documentWindowLook.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff433a2d)); }

OpenWindows::~OpenWindows()
{
    // Windows draw with the look held here: they go first.
    closeAll();
}

void OpenWindows::add (juce::Component* window) { openWindows.add (window); }

int OpenWindows::size() const
{
    int n = 0;
    // Entries whose window was deleted elsewhere read as null and are not counted.
    for (const auto& w : openWindows)
        n += w != nullptr ? 1 : 0;
    return n;
}

void OpenWindows::closeAll()
{
    if (openWindows.isEmpty())
        return;
    // Deletes from a copy after clearing the list, so size() already reads zero while windows go
    // and nothing they do to the list disturbs this loop.
    const auto windows = openWindows;
    openWindows.clear();
    for (const auto& window : windows)
        if (auto* w = window.getComponent())
            delete w;
    juce::PopupMenu::dismissAllActiveMenus();
}

void OpenWindows::closeAllLater()
{
    // The call may run after this object is gone; the weak reference then reads null and nothing
    // closes.
    juce::WeakReference<OpenWindows> self (this);
    juce::MessageManager::callAsync (
        [self]
        {
            if (self != nullptr)
                self->closeAll();
        });
}

void OpenWindows::show (juce::DocumentWindow* window, int designWidth, int designHeight, int titleBarHeight)
{
    if (!openWindows.contains (window))
        add (window);
    window->setLookAndFeel (&documentWindowLook);
    UncoveredArea::watch (*window);
    const int width = scaled (designWidth), height = scaled (designHeight);
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display = displays.getPrimaryDisplay();
    // A zero size or no primary display puts the window at the origin instead of centring it.
    if (width == 0 || height == 0 || display == nullptr)
    {
        window->setBounds (0, 0, width, height);
    }
    else
    {
        const auto area = display->userArea;
        // Example: a user area at x 0, 1920 wide, and a window 800 wide gives x = 560.
        window->setBounds ((int)(area.getX() + (area.getWidth() - width) * 0.5),
                           (int)(area.getY() + (area.getHeight() - height) * 0.5), width, height);
    }
    window->setResizable (false, false);
    window->setUsingNativeTitleBar (false);
    window->setTitleBarHeight (scaled (titleBarHeight));
    // Of a fixed size.
    WholeWindow::keep (*window, {width, height, width, height});

    // The owner is found before the window enters its modal state, so it is not taken as its own
    // owner, and is told before the window first shows.
    if (auto* owner = NativeWindows::ownerFor (*window))
        NativeWindows::setOwner (*window, *owner);
    window->enterModalState (true);
}

void OpenWindows::reportTransferProgress (int current, int total)
{
    if (transferWindow.showProgress)
        transferWindow.showProgress (current, total);
}

void OpenWindows::endTransferWindow()
{
    if (transferWindow.close)
        transferWindow.close();
}

JobProgress OpenWindows::transferProgress()
{
    // A job that outlives this object reports into nothing.
    return [self = juce::WeakReference<OpenWindows> (this)] (int current, int total)
    {
        if (self != nullptr)
            self->reportTransferProgress (current, total);
    };
}
