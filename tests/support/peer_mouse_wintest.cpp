// Clicks sent through a window's peer land on a slow, busy machine as they
// do on an idle one. JUCE decides whether a pressed button is still under
// the pointer from the real pointer, whenever focus moves or a fake mouse
// move comes during the press, and counts a double click by the events'
// times.
#include "support/ScreenPixels.h"
#include "support/TestSupport.h"
#include "support/WindowSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
struct ButtonOnScreen
{
    ButtonOnScreen()
    {
        screen.setSize (400, 300);
        screen.addAndMakeVisible (button);
        // Far from the middle of the screen, where the display starts the pointer.
        button.setBounds (20, 220, 120, 40);
        button.onClick = [this] { ++clicks; };
        window = std::make_unique<testsupport::HostWindow> (&screen);
        testsupport::pumpMessages (20);
    }
    juce::Point<int> centre() const { return button.getScreenBounds().getCentre(); }

    testsupport::StandaloneForX standalone;
    juce::Component screen;
    juce::TextButton button{"press"};
    int clicks = 0;
    std::unique_ptr<testsupport::HostWindow> window;
};
} // namespace

TEST (PeerMouse, AClickLandsWhateverComesDuringThePress)
{
    struct Case
    {
        const char* name;
        std::function<void (ButtonOnScreen&)> duringThePress;
    };
    const Case cases[] = {
        {"nothing", [] (ButtonOnScreen&) {}},
        // A child moved or shown: JUCE moves the mouse again where it last was.
        {"a fake mouse move",
         [] (ButtonOnScreen&) { juce::Desktop::getInstance().getMainMouseSource().triggerFakeMove(); }},
        // The display's focus event for the window, read late.
        {"the keyboard to the window", [] (ButtonOnScreen& s) { s.window->grabKeyboardFocus(); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ButtonOnScreen s;
        testsupport::PeerMouse mouse (*s.window);
        ASSERT_TRUE (mouse.to (s.centre(), false));
        ASSERT_TRUE (mouse.to (s.centre(), true));
        c.duringThePress (s);
        testsupport::pumpMessages (20);
        ASSERT_TRUE (mouse.to (s.centre(), false));
        EXPECT_EQ (s.clicks, 1);
    }
}

TEST (PeerMouse, ADoubleClickStaysOneWhenTheMachineIsSlow)
{
    ButtonOnScreen s;
    int doubleClicks = 0;
    struct Listener : juce::MouseListener
    {
        explicit Listener (int& n) : count (n) {}
        // The machine stalls as a loaded one does between two events.
        void mouseUp (const juce::MouseEvent&) override
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (600));
        }
        void mouseDoubleClick (const juce::MouseEvent&) override { ++count; }
        int& count;
    } listener (doubleClicks);
    s.button.addMouseListener (&listener, false);
    ASSERT_TRUE (testsupport::PeerMouse (*s.window).doubleClick (s.centre()));
    EXPECT_EQ (doubleClicks, 1);
    s.button.removeMouseListener (&listener);
}
