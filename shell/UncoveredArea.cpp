/*
 * Listens to the program's windows and, when one is hidden or deleted while still visible,
 * repaints what it covered in every other visible desktop window. One shared listener serves every
 * window, and watch can be called on the same window again without adding it twice.
 */
#include "shell/UncoveredArea.h"

namespace
{
struct Watcher : juce::ComponentListener
{
    void componentVisibilityChanged (juce::Component& window) override
    {
        if (!window.isVisible())
            UncoveredArea::repaintBehind (window);
    }
    void componentBeingDeleted (juce::Component& window) override
    {
        // A window that was already hidden had its area repainted when it was hidden.
        if (window.isVisible())
            UncoveredArea::repaintBehind (window);
        window.removeComponentListener (this);
    }
};

// Holds no state: one serves every window.
Watcher watcher;
} // namespace

void UncoveredArea::repaintBehind (const juce::Component& window)
{
    if (!window.isOnDesktop())
        return;
    const auto area = window.getScreenBounds();
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* other = desktop.getComponent (i); other != nullptr && other != &window && other->isVisible())
        {
            // The window's screen area in the other window's own coordinates, clipped to that
            // window.
            const auto local = other->getLocalArea (nullptr, area).getIntersection (other->getLocalBounds());
            if (!local.isEmpty())
                other->repaint (local);
        }
}

void UncoveredArea::repaintOthers (const juce::Component& window)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* other = desktop.getComponent (i); other != nullptr && other != &window && other->isVisible())
            other->repaint();
}

void UncoveredArea::watch (juce::Component& window)
{
    // Removing first keeps a second watch of the same window from adding the listener twice.
    window.removeComponentListener (&watcher);
    window.addComponentListener (&watcher);
}
