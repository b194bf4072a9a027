#pragma once

// Helpers for tests that open real windows or keep pictures of them.
#include "support/TestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
inline juce::JUCEApplicationBase* noApplication() { return nullptr; }

// The first window of this type on the desktop, or null.
template <typename Window>
Window* findWindow()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* w = dynamic_cast<Window*> (desktop.getComponent (i)))
            return w;
    return nullptr;
}

// The first window of this type on the desktop that shows, or null (a
// window raised but not yet shown is on the desktop too).
template <typename Window>
Window* findShownWindow()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* w = dynamic_cast<Window*> (desktop.getComponent (i)); w != nullptr && w->isShowing())
            return w;
    return nullptr;
}

// `root` or its first descendant of this type, or null.
template <typename Kind>
Kind* findChildOfKind (juce::Component& root)
{
    if (auto* c = dynamic_cast<Kind*> (&root))
        return c;
    for (auto* child : root.getChildren())
        if (auto* found = findChildOfKind<Kind> (*child))
            return found;
    return nullptr;
}

// JUCE installs its forgiving X error handlers only in a standalone app;
// without them the missing window-manager atoms of a bare Xvfb end the process.
struct StandaloneForX
{
    StandaloneForX() { juce::JUCEApplicationBase::createInstance = &noApplication; }
    ~StandaloneForX() { juce::JUCEApplicationBase::createInstance = nullptr; }
};

// Writes the picture as a PNG file, replacing an older one.
inline void savePng (const juce::Image& image, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}
// The component's own picture as screenshots/<name>.png in the test build.
inline void saveScreenshot (juce::Component& c, const juce::String& name)
{
    savePng (c.createComponentSnapshot (c.getLocalBounds()),
             binaryDir().getChildFile ("screenshots").getChildFile (name + ".png"));
}

// A window without a title bar that shows a test's component.
struct HostWindow : juce::DocumentWindow
{
    explicit HostWindow (juce::Component* content, juce::Point<int> topLeft = {40, 40})
        : juce::DocumentWindow ("Test", juce::Colour (0xff5a4e37), 0, true)
    {
        setUsingNativeTitleBar (false);
        setTitleBarHeight (0);
        setContentNonOwned (content, true);
        setTopLeftPosition (topLeft.x, topLeft.y);
        setVisible (true);
    }
};

// The window with every other visible window of the program (menus, a drag
// picture) over it, each at its place on the screen.
inline juce::Image screenAround (juce::Component& window)
{
    auto& desktop = juce::Desktop::getInstance();
    auto area = window.getScreenBounds();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->isVisible())
            area = area.getUnion (c->getScreenBounds());
    juce::Image shot (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
    juce::Graphics g (shot);
    g.fillAll (juce::Colour (0xff101010));
    auto draw = [&] (juce::Component& c)
    {
        const auto at = c.getScreenPosition() - area.getPosition();
        g.drawImageAt (c.createComponentSnapshot (c.getLocalBounds()), at.x, at.y);
    };
    draw (window);
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c != &window && c->isVisible())
            draw (*c);
    return shot;
}
} // namespace testsupport
