#include "shell/OpenWindows.h"

#include "constants/ConstVar.h"
#include "shell/NativeWindows.h"
#include "shell/UncoveredArea.h"

namespace
{
// A window manager taking a window over on a busy machine may first report
// it at a passing place and size (Openbox: 128 x 128 in the corner). JUCE
// takes that for the window's own and asks the server for it again as the
// window first paints, so a window of a fixed size would stay cut down in
// the corner, its buttons out of reach. Its size changed from outside puts
// it back where it was last put whole; a move alone is the user's.
struct KeepsItsSize : juce::ComponentListener
{
    static constexpr const char* placeKey = "placePutWhole";

    void componentMovedOrResized (juce::Component& window, bool, bool) override
    {
        const auto put = juce::Rectangle<int>::fromString (window.getProperties()[placeKey].toString());
        if (put.isEmpty() || window.getBounds() == put)
            return;
        if (window.getWidth() == put.getWidth() && window.getHeight() == put.getHeight())
            window.getProperties().set (placeKey, window.getBounds().toString());
        else
            window.setBounds (put);
    }
    void componentBeingDeleted (juce::Component& window) override { window.removeComponentListener (this); }
};

// Holds no state: one serves every window.
KeepsItsSize keepsItsSize;
} // namespace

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
    for (const auto& w : openWindows)
        n += w != nullptr ? 1 : 0;
    return n;
}

void OpenWindows::closeAll()
{
    if (openWindows.isEmpty())
        return;
    const auto windows = openWindows;
    openWindows.clear();
    for (const auto& window : windows)
        if (auto* w = window.getComponent())
            delete w;
    juce::PopupMenu::dismissAllActiveMenus();
}

void OpenWindows::closeAllLater()
{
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
    if (width == 0 || height == 0 || display == nullptr)
    {
        window->setBounds (0, 0, width, height);
    }
    else
    {
        const auto area = display->userArea;
        window->setBounds ((int)(area.getX() + (area.getWidth() - width) * 0.5),
                           (int)(area.getY() + (area.getHeight() - height) * 0.5), width, height);
    }
    window->setResizable (false, false);
    window->setUsingNativeTitleBar (false);
    window->setTitleBarHeight (scaled (titleBarHeight));
    window->getProperties().set (KeepsItsSize::placeKey, window->getBounds().toString());
    window->removeComponentListener (&keepsItsSize);
    window->addComponentListener (&keepsItsSize);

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
    return [self = juce::WeakReference<OpenWindows> (this)] (int current, int total)
    {
        if (self != nullptr)
            self->reportTransferProgress (current, total);
    };
}
