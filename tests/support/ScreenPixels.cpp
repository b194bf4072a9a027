#include "support/ScreenPixels.h"

#include "support/TestSupport.h"

// After JUCE: Xlib's macros (None, Bool, ...) would clash with its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace testsupport
{
juce::Image screenPixels (juce::Rectangle<int> area)
{
    if (area.isEmpty())
        return {};
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return {};
    XSync (display, False);
    XImage* image = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(),
                               (unsigned)area.getWidth(), (unsigned)area.getHeight(), AllPlanes, ZPixmap);
    juce::Image picture;
    if (image != nullptr)
    {
        picture = juce::Image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto p = XGetPixel (image, x, y);
                picture.setPixelAt (x, y,
                                    juce::Colour ((juce::uint8) (p >> 16), (juce::uint8) (p >> 8), (juce::uint8)p));
            }
        XDestroyImage (image);
    }
    XCloseDisplay (display);
    return picture;
}

juce::Image settledScreenPixels (juce::Rectangle<int> area, int timeoutMs)
{
    auto last = screenPixels (area);
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
    while (juce::Time::getMillisecondCounter() < end)
    {
        pumpMessages (100);
        auto now = screenPixels (area);
        if (differingShare (last, now) == 0.0)
            return now;
        last = now;
    }
    return last;
}

bool screenShowsSoon (juce::Rectangle<int> area, const std::function<juce::Image()>& expected, double share,
                      int timeoutMs)
{
    return pumpUntil ([&] { return differingShare (screenPixels (area), expected()) < share; }, timeoutMs);
}

bool paintedOnScreen (juce::Component& component, double share, int timeoutMs)
{
    return screenShowsSoon (
        component.getScreenBounds(),
        [&]
        { return component.createComponentSnapshot (component.getLocalBounds()).convertedToFormat (juce::Image::RGB); },
        share, timeoutMs);
}

double differingShare (const juce::Image& a, const juce::Image& b)
{
    if (!a.isValid() || !b.isValid() || a.getBounds() != b.getBounds())
        return 1.0;
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            if (std::abs (p.getRed() - q.getRed()) > 8 || std::abs (p.getGreen() - q.getGreen()) > 8 ||
                std::abs (p.getBlue() - q.getBlue()) > 8)
                ++differing;
        }
    return differing / (double)(a.getWidth() * a.getHeight());
}

bool clickThroughPeer (juce::Component& target)
{
    auto* peer = target.getTopLevelComponent()->getPeer();
    if (peer == nullptr)
        return false;
    const auto at = target.localPointToGlobal (target.getLocalBounds().getCentre());
    for (bool down : {true, false})
    {
        const auto mods = down ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys();
        juce::ModifierKeys::currentModifiers = mods;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, peer->globalToLocal (at.toFloat()),
                                mods, juce::MouseInputSource::defaultPressure, 0.0f, juce::Time::currentTimeMillis());
        pumpMessages (30);
    }
    return true;
}

bool clickOnDisplay (juce::Point<int> screenPos)
{
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    const bool hasXTest = XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor);
    if (hasXTest)
    {
        ::Window root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int mask = 0;
        const bool known =
            XQueryPointer (display, DefaultRootWindow (display), &root, &child, &rootX, &rootY, &x, &y, &mask);
        XTestFakeMotionEvent (display, -1, screenPos.x, screenPos.y, CurrentTime);
        XSync (display, False);
        pumpMessages (50);
        for (const bool press : {true, false})
        {
            XTestFakeButtonEvent (display, 1, press ? True : False, CurrentTime);
            XSync (display, False);
            pumpMessages (50);
        }
        // Later tests on the display find the pointer where it was.
        if (known)
        {
            XTestFakeMotionEvent (display, -1, rootX, rootY, CurrentTime);
            XSync (display, False);
        }
    }
    XCloseDisplay (display);
    return hasXTest;
}

bool clickThroughPeerAt (juce::Component& window, juce::Point<int> screenPos)
{
    auto* peer = window.getTopLevelComponent()->getPeer();
    if (peer == nullptr)
        return false;
    for (bool down : {false, true, false})
    {
        const auto mods = down ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys();
        juce::ModifierKeys::currentModifiers = mods;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                peer->globalToLocal (screenPos.toFloat()), mods,
                                juce::MouseInputSource::defaultPressure, 0.0f, juce::Time::currentTimeMillis());
        pumpMessages (20);
    }
    juce::ModifierKeys::currentModifiers = {};
    return true;
}
} // namespace testsupport
