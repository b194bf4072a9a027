#include "shell/WholeWindow.h"

namespace
{
struct Keeper : juce::ComponentListener
{
    Keeper (juce::Component& w, std::function<bool (int, int)> a) : window (w), allows (std::move (a))
    {
        whole = window.getBounds();
        window.addComponentListener (this);
    }
    ~Keeper() override { window.removeComponentListener (this); }

    void componentMovedOrResized (juce::Component&, bool, bool) override
    {
        if (allows (window.getWidth(), window.getHeight()))
            whole = window.getBounds();
        else if (allows (whole.getWidth(), whole.getHeight()))
            window.setBounds (whole);
    }
    void componentBeingDeleted (juce::Component&) override;

    juce::Component& window;
    std::function<bool (int, int)> allows;
    juce::Rectangle<int> whole;
};

// One keeper a window, gone with it.
juce::OwnedArray<Keeper> keepers;

void forget (juce::Component& window)
{
    for (int i = keepers.size(); --i >= 0;)
        if (&keepers[i]->window == &window)
            keepers.remove (i);
}

void Keeper::componentBeingDeleted (juce::Component& w) { forget (w); }
} // namespace

void WholeWindow::keep (juce::Component& window, std::function<bool (int width, int height)> allows)
{
    forget (window);
    keepers.add (new Keeper (window, std::move (allows)));
}
