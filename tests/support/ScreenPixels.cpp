// JUCE's own display connection, to handle what the display has sent it:
// its X declarations come with JUCE's header (this file is built alone,
// outside the unity units, so it is the first to include it).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

// GoogleTest before the X headers: their macros (None, ...) break it.
#include "support/TestSupport.h"

#include "support/ScreenPixels.h"

#include "shell/NativeWindows.h"
#include "support/WindowSupport.h"

#include <juce_events/native/juce_linux_EventLoopInternal.h>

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

namespace
{
// Whether every visible window of the program over the area has put its
// present painting on the display: `shown` against the windows' fresh
// pictures drawn over it, bottom to top, window by window (a stale corner
// of a small alert would hide in the share of a whole screen).
bool programWindowsShowTheirPaint (juce::Rectangle<int> area, const juce::Image& shown)
{
    auto expected = shown.createCopy();
    juce::Array<juce::Rectangle<int>> windows;
    {
        juce::Graphics g (expected);
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i); c != nullptr && c->isVisible())
                if (const auto part = c->getScreenBounds().getIntersection (area); !part.isEmpty())
                {
                    const auto at = c->getScreenPosition() - area.getPosition();
                    g.drawImageAt (c->createComponentSnapshot (c->getLocalBounds()), at.x, at.y);
                    windows.add (part - area.getPosition());
                }
    }
    for (const auto& part : windows)
        if (differingShare (shown.getClippedImage (part), expected.getClippedImage (part)) >= 0.01)
            return false;
    return true;
}
} // namespace

juce::Image settledScreenPixels (juce::Rectangle<int> area, int timeoutMs)
{
    juce::Image shown;
    pumpUntil (
        [&]
        {
            shown = screenPixels (area);
            return shown.isValid() && programWindowsShowTheirPaint (area, shown);
        },
        timeoutMs);
    return shown;
}

bool screenShowsSoon (juce::Rectangle<int> area, const std::function<juce::Image()>& expected, double share,
                      int timeoutMs)
{
    return pumpUntil ([&] { return differingShare (screenPixels (area), expected()) < share; }, timeoutMs);
}

bool paintedOnScreen (juce::Component& component, double share, int timeoutMs)
{
    // The wait may delete it (a menu goes when the program loses the keyboard).
    const juce::Component::SafePointer<juce::Component> shown (&component);
    return screenShowsSoon (
        component.getScreenBounds(),
        [&shown]
        {
            return shown != nullptr
                       ? shown->createComponentSnapshot (shown->getLocalBounds()).convertedToFormat (juce::Image::RGB)
                       : juce::Image();
        },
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

void handleDisplayEvents()
{
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    if (system == nullptr || system->getDisplay() == nullptr)
        return;
    auto* display = system->getDisplay();
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        XSync (display, False);
    }
    // What the round trip fetched sits in Xlib's queue with nothing on the
    // socket to wake JUCE's loop: run its reader now.
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (ConnectionNumber (display));
}

namespace
{
// A run of one test of the program's own start: what it checks is that the
// program installs its ways itself.
bool aRunOfTheProgramsOwnStart()
{
    const auto& unit = *testing::UnitTest::GetInstance();
    if (unit.test_to_run_count() != 1)
        return false;
    for (int i = 0; i < unit.total_test_suite_count(); ++i)
        if (const auto* suite = unit.GetTestSuite (i); suite->test_to_run_count() > 0)
            return juce::String (suite->name()) == "TheProgramsOwnStart";
    return false;
}

// The program's ways with JUCE's reading of the display, as it starts them,
// but in a run of its own start.
struct ProgramsReading : testing::Environment
{
    void SetUp() override
    {
        leftToTheProgram = aRunOfTheProgramsOwnStart();
        if (leftToTheProgram)
            return;
        StandaloneForX standalone;
        events = std::make_unique<NativeWindows::FetchedEvents>();
        NativeWindows::makeManagersAtoms();
        NativeWindows::takeModifiersFromEachKey();
    }
    void TearDown() override { events = nullptr; }
    std::unique_ptr<NativeWindows::FetchedEvents> events;
    bool leftToTheProgram = false;
};
auto* const programsReading = new ProgramsReading();
[[maybe_unused]] auto* const programsReadingAdded = testing::AddGlobalTestEnvironment (programsReading);
} // namespace

bool programsWaysLeftToItsStart() { return programsReading->leftToTheProgram; }

void paintPendingNow (juce::Component& window)
{
    handleDisplayEvents();
    if (auto* peer = window.getPeer())
        peer->performAnyPendingRepaintsNow();
}

void movePointerTo (juce::Point<int> screenPos)
{
    juce::Desktop::setMousePosition (screenPos);
    handleDisplayEvents();
}

PeerMouse::PeerMouse (juce::Component& w, int pump)
    : window (w.getTopLevelComponent()), pumpMs (pump), time (juce::Time::currentTimeMillis())
{
}

PeerMouse::~PeerMouse() { juce::ModifierKeys::currentModifiers = {}; }

bool PeerMouse::to (juce::Point<int> screenPos, bool buttonDown)
{
    auto* peer = window != nullptr ? window->getPeer() : nullptr;
    if (peer == nullptr)
        return false;
    if (!juce::Desktop::getInstance().getMainMouseSource().isDragging())
        movePointerTo (screenPos);
    // The events follow one another 20 ms apart, however slowly the machine
    // delivers them.
    time += 20;
    // As the display's own handlers do: the held button is in the modifiers
    // (an enter event of the real pointer then leaves the drag alone).
    const auto mods = buttonDown ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys();
    juce::ModifierKeys::currentModifiers = mods;
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, peer->globalToLocal (screenPos.toFloat()),
                            mods, juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            time);
    if (pumpMs > 0)
        pumpMessages (pumpMs);
    return true;
}

bool clickOnDisplay (juce::Point<int> screenPos, MouseButton button)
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
            XTestFakeButtonEvent (display, button == MouseButton::right ? 3 : 1, press ? True : False, CurrentTime);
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

bool PeerMouse::click (juce::Point<int> screenPos)
{
    return to (screenPos, false) && to (screenPos, true) && to (screenPos, false);
}

bool PeerMouse::doubleClick (juce::Point<int> screenPos)
{
    return click (screenPos) && to (screenPos, true) && to (screenPos, false);
}

bool clickThroughPeer (juce::Component& target)
{
    return clickThroughPeerAt (target, target.localPointToGlobal (target.getLocalBounds().getCentre()));
}

bool clickThroughPeerAt (juce::Component& window, juce::Point<int> screenPos)
{
    return PeerMouse (window).click (screenPos);
}

} // namespace testsupport
