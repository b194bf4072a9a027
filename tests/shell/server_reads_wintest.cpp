// The program's reads of the X server's view of its windows (where the
// server has one, once its reports settle) go on one connection of its own
// for the whole run, however often they come; a window gone from the
// server between a report and its read, or between the read and the
// notice that follows it, fails that read alone, with no X error reaching
// the process; a connection the server ends is left for a new one, and the
// program goes on.
#include "shell/NativeWindows.h"
#include "shell/OpenWindows.h"
#include "support/RoundTrips.h"
#include "support/TestSupport.h"
#include "support/WindowStacking.h"

#include <gtest/gtest.h>
#include <optional>

namespace
{
struct ServerReads : testing::Test
{
    void SetUp() override
    {
        window = showFixedWindow();
        const auto settled = testsupport::settledPlace (*window);
        ASSERT_TRUE (settled.has_value());
        placed = *settled;
    }
    void TearDown() override { windows.closeAll(); }

    // A fixed window, kept at its size as the program keeps each.
    juce::Component* showFixedWindow()
    {
        auto* fixed = new juce::DocumentWindow ("Fixed", juce::Colours::darkgrey, 0, true);
        windows.show (fixed, 420, 180);
        return fixed;
    }

    // Another client moves the window; the program hears of it and reads
    // the server's word once the report has settled.
    testing::AssertionResult movedAndRead (juce::Point<int> by)
    {
        const auto reads = watch.placeReads();
        const auto from = testsupport::serverBounds (*window);
        testsupport::resizeAtOnce (*window, window->getScreenBounds() + by);
        if (testsupport::pumpUntil (
                [&]
                {
                    const auto server = testsupport::serverBounds (*window);
                    return watch.placeReads() > reads && server != from && window->getScreenBounds() == server;
                }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "at " << window->getScreenBounds().toString() << " for the program, "
                                           << testsupport::serverBounds (*window).toString() << " on the server after "
                                           << watch.placeReads() - reads << " reads";
    }

    testsupport::OwnConnectionWatch watch;
    OpenWindows windows;
    juce::Component::SafePointer<juce::Component> window;
    juce::Rectangle<int> placed;
};
} // namespace

TEST_F (ServerReads, ManySettledReportsAreReadOnOneConnection)
{
    const int moves = 8;
    for (int move = 0; move < moves; ++move)
        ASSERT_TRUE (movedAndRead (move % 2 == 0 ? juce::Point<int> (12, 8) : juce::Point<int> (-12, -8)))
            << "move " << move + 1;
    EXPECT_GE (watch.placeReads(), moves);
    // The first read of the run may open it.
    EXPECT_LE (watch.opened(), 1) << "for " << watch.placeReads() << " reads";
    EXPECT_TRUE (watch.errorsHeard().isEmpty()) << watch.errorsHeard().joinIntoString ("\n");
}

TEST_F (ServerReads, AWindowGoneFromTheServerFailsItsReadAloneWithNoError)
{
    for (const bool afterTheRead : {false, true})
    {
        SCOPED_TRACE (afterTheRead ? "gone between the read and the notice to read again"
                                   : "gone between its report and the read");
        juce::Component::SafePointer<juce::Component> gone (showFixedWindow());
        ASSERT_TRUE (testsupport::settledPlace (*gone).has_value());
        // The program's reads and notices so far, counted as the window goes.
        std::optional<int> readsWhenGone, noticesWhenGone;
        const auto destroy = [&]
        {
            readsWhenGone = watch.placeReads();
            noticesWhenGone = watch.noticesSent();
            testsupport::destroyAtOnce (*gone);
        };
        const auto start = gone->getScreenPosition();
        {
            // The read after the program has heard of the move. Moved on
            // once more as it reads, the window is read at a place the
            // program has not heard of, and JUCE is asked to read it too.
            testsupport::AroundNextPlaceRead read (
                [&] { return gone->getScreenPosition() != start; },
                [&]
                {
                    if (afterTheRead)
                        testsupport::resizeAtOnce (*gone, gone->getScreenBounds() + juce::Point<int> (0, 30));
                    else
                        destroy();
                },
                [&]
                {
                    if (afterTheRead)
                        destroy();
                });
            testsupport::resizeAtOnce (*gone, gone->getScreenBounds() + juce::Point<int> (20, 0));
            ASSERT_TRUE (testsupport::pumpUntil (
                [&]
                {
                    return readsWhenGone.has_value() && (afterTheRead ? watch.noticesSent() > *noticesWhenGone
                                                                      : watch.placeReads() > *readsWhenGone);
                }));
        }
        ASSERT_NE (gone.getComponent(), nullptr);
        EXPECT_EQ (NativeWindows::boundsOnServer (*gone), std::nullopt);
        // The connection still answers for a window the server has, and
        // has heard everything the server said before.
        EXPECT_EQ (NativeWindows::boundsOnServer (*window), testsupport::serverBounds (*window));
        EXPECT_TRUE (watch.errorsHeard().isEmpty()) << watch.errorsHeard().joinIntoString ("\n");
    }
}

// In a standalone app, as the program runs: there the process's handler,
// JUCE's, which Xlib calls first, stops the loop for its own connection.
TEST_F (ServerReads, AConnectionTheServerEndsIsLeftForANewOne)
{
    testsupport::StandaloneForX standalone;
    ASSERT_TRUE (testsupport::jucesBrokenConnectionHandlerSet());
    ASSERT_TRUE (movedAndRead ({10, 10}));
    const auto opened = watch.opened();
    ASSERT_TRUE (watch.killConnectionOfLastRead());
    // Found ended by the next read, which fails; the program goes on.
    EXPECT_EQ (NativeWindows::boundsOnServer (*window), std::nullopt);
    EXPECT_FALSE (juce::MessageManager::getInstance()->hasStopMessageBeenSent());
    EXPECT_EQ (watch.opened(), opened);
    // The reports that settle next are read on another.
    ASSERT_TRUE (movedAndRead ({-10, -10}));
    EXPECT_EQ (watch.opened(), opened + 1);
    EXPECT_EQ (NativeWindows::boundsOnServer (*window), testsupport::serverBounds (*window));
}
