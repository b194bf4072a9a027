// The program's hooks in JUCE's table of Xlib's functions stay under one
// put over them later (a library's, a test's): the program telling a
// window's sizes again, as it does each time the window comes back to an
// allowed size, leaves the table as it is, and each request passes each
// hook once and reaches the server.
#include "shell/NativeWindows.h"
#include "shell/OpenWindows.h"
#include "support/RoundTrips.h"
#include "support/TestSupport.h"
#include "support/WindowStacking.h"

#include <gtest/gtest.h>

TEST (XlibHooks, AHookPutOverTheProgramsStaysWhenTheProgramTellsItsSizesAgain)
{
    OpenWindows windows;
    auto* fixed = new juce::DocumentWindow ("Fixed", juce::Colours::darkgrey, 0, true);
    // Its sizes told: the program's hooks are in.
    windows.show (fixed, 420, 180);
    juce::Component::SafePointer<juce::Component> window (fixed);
    const auto settled = testsupport::settledPlace (*window);
    ASSERT_TRUE (settled.has_value());
    const auto reachedBefore = testsupport::HookOverMoveResize::reachedOnceGone();

    auto movedTo = [&] (juce::Point<int> place)
    {
        window->setTopLeftPosition (place);
        return testsupport::pumpUntil (
            [&] { return window != nullptr && testsupport::serverBounds (*window).getPosition() == place; });
    };
    {
        testsupport::HookOverMoveResize over;
        const auto size = window->getBounds();
        NativeWindows::tellSizeLimits (*window, {size.getWidth(), size.getHeight(), size.getWidth(), size.getHeight()});
        EXPECT_TRUE (movedTo (settled->getPosition() + juce::Point<int> (40, 30)))
            << "the server has it at " << testsupport::serverBounds (*window).toString();
        EXPECT_FALSE (over.passed().empty());
        EXPECT_EQ (over.cameBack(), 0) << "a request went round the two hooks";
    }
    // The other hook gone, the program's requests go on as before.
    EXPECT_TRUE (movedTo (settled->getPosition()))
        << "the server has it at " << testsupport::serverBounds (*window).toString();
    EXPECT_EQ (testsupport::HookOverMoveResize::reachedOnceGone(), reachedBefore);
    windows.closeAll();
}
