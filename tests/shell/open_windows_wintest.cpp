// The program's windows of a fixed size on a display without a window
// manager, which the test plays: its reports of a window come through the
// server as a manager's do.
#include "shell/OpenWindows.h"
#include "support/TestSupport.h"
#include "support/WindowStacking.h"
#include "support/WindowSupport.h"

#include <gtest/gtest.h>

// A manager taking a window over on a busy machine reports it first at a
// passing place and size (Openbox: 128 x 128 in the corner), which JUCE
// takes for the window's own: the window comes back whole where it was put,
// on the server and for the program. Moved by the user, it stays where the
// user put it.
TEST (OpenWindows, AWindowReportedAtAPassingSizeComesBackWhole)
{
    testsupport::StandaloneForX standalone;
    OpenWindows windows;
    auto* window = new juce::DocumentWindow ("Fixed", juce::Colours::darkgrey, 0, true);
    windows.show (window, 420, 180);
    const auto put = window->getScreenBounds();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return testsupport::serverBounds (*window) == put; }))
        << testsupport::serverBounds (*window).toString();

    const auto whole = [&] (juce::Rectangle<int> place)
    {
        return testsupport::pumpUntil (
            [&] { return window->getScreenBounds() == place && testsupport::serverBounds (*window) == place; });
    };
    testsupport::reconfigureOnDisplay (*window, {0, 0, 128, 128});
    EXPECT_TRUE (whole (put)) << window->getScreenBounds().toString() << " for the program, "
                              << testsupport::serverBounds (*window).toString() << " on the server";

    const auto moved = put.translated (-30, 20);
    testsupport::reconfigureOnDisplay (*window, moved);
    EXPECT_TRUE (whole (moved)) << window->getScreenBounds().toString() << " for the program, "
                                << testsupport::serverBounds (*window).toString() << " on the server";
    testsupport::reconfigureOnDisplay (*window, {0, 0, 128, 128});
    EXPECT_TRUE (whole (moved)) << window->getScreenBounds().toString() << " for the program, "
                                << testsupport::serverBounds (*window).toString() << " on the server";
    windows.closeAll();
}
