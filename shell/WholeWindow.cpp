#include "shell/WholeWindow.h"

namespace
{
struct SizeKeeper : juce::ComponentListener
{
    SizeKeeper (juce::Component& w, std::function<bool (int, int)> a) : window (w), allows (std::move (a))
    {
        whole = window.getBounds();
        window.addComponentListener (this);
    }
    ~SizeKeeper() override { window.removeComponentListener (this); }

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
juce::OwnedArray<SizeKeeper> sizeKeepers;

void forgetSizeKeeper (juce::Component& window)
{
    for (int i = sizeKeepers.size(); --i >= 0;)
        if (&sizeKeepers[i]->window == &window)
            sizeKeepers.remove (i);
}

void SizeKeeper::componentBeingDeleted (juce::Component& w) { forgetSizeKeeper (w); }
} // namespace

void WholeWindow::keep (juce::Component& window, std::function<bool (int width, int height)> allows)
{
    forgetSizeKeeper (window);
    sizeKeepers.add (new SizeKeeper (window, std::move (allows)));
}
