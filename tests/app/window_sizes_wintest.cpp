// The program's windows resized by another client in quick turns, as a
// tiling window manager re-tiles, reported at a passing size, as a busy
// Openbox takes a window over, or held at a size by a manager that answers
// the program's request to come back with that size again, or drops it:
// after every sequence the window is where the server shows it, what is
// laid out in it agrees, and the window manager is told the sizes the
// window allows. Run on the bare display (where the test plays the
// manager, or none) and under Openbox.
#include "app/ApplicationFixture.h"
#include "app/kr60Application.h"
#include "constants/ConstVar.h"
#include "shell/DialogService.h"
#include "shell/OpenWindows.h"
#include "shell/WholeWindow.h"
#include "support/RoundTrips.h"
#include "support/ScreenPixels.h"
#include "support/TestSupport.h"
#include "support/WindowStacking.h"
#include "support/WindowSupport.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
using Step = testsupport::OtherClientsResizes::Step;
using Answer = testsupport::StandInManager::Answer;

// A size as a share of the window's own; a negative share is pixels.
struct Share
{
    double width, height;
};

struct Sequence
{
    const char* name;
    // Each step's pause before it, and its size.
    std::vector<std::pair<int, Share>> steps;
    // On the bare display: the test plays a manager answering the program's
    // requests this way, or none plays one.
    std::optional<Answer> manager;
    // On the bare display: the sizes the window may end at, as shares. Under
    // a manager it ends at the size last asked, clamped into its limits.
    std::vector<Share> ends;
    // After the steps, the program asks for a size below its smallest, as
    // JUCE may pass a manager's passing size on as a request of its own.
    bool programAsksBelow = false;
};

constexpr Share own{1.0, 1.0}, grown{1.25, 1.25}, below{0.78, 0.78}, passing{-128, -128};

const Sequence sequences[] = {
    {"grows, then below its smallest at once", {{0, grown}, {0, below}}, {}, {own}},
    {"grows, then below its smallest 50 ms later", {{0, grown}, {50, below}}, {}, {own}},
    {"grows, then below its smallest 200 ms later", {{0, grown}, {200, below}}, {}, {own}},
    {"a manager grows it, then below its smallest 50 ms later", {{0, grown}, {50, below}}, Answer::grant, {own}},
    {"below its smallest from its own size", {{0, below}}, {}, {own}},
    {"below its smallest, imposed again when asked back", {{0, below}}, Answer::imposeAgain, {below}},
    {"below its smallest, the request to come back dropped", {{0, below}}, Answer::dropQuietly, {below}},
    {"a passing 128 x 128, then its own size", {{0, passing}, {30, own}}, {}, {own}},
    {"a passing 128 x 128 alone", {{0, passing}}, {}, {own}},
    {"a burst of six sizes 30 ms apart, the last below its smallest",
     {{0, grown}, {30, {1.1, 1.1}}, {30, below}, {30, {1.2, 1.15}}, {30, {1.05, 1.3}}, {30, below}},
     {},
     {own}},
    {"another aspect, wider", {{0, {1.47, 1.11}}}, Answer::grant, {{1.47, 1.11}}},
    {"another aspect, taller", {{0, {1.05, 1.4}}}, Answer::grant, {{1.05, 1.4}}},
    {"below its smallest asked by the program, the manager keeping its own size",
     {{0, own}},
     Answer::imposeAgain,
     {own},
     true},
};

juce::Rectangle<int> sized (juce::Rectangle<int> own, Share share)
{
    const int w = share.width < 0 ? (int)-share.width : (int)(own.getWidth() * share.width);
    const int h = share.height < 0 ? (int)-share.height : (int)(own.getHeight() * share.height);
    return {own.getX(), own.getY(), w, h};
}

juce::String where (juce::Component& window)
{
    return window.getScreenBounds().toString() + " for the program, " + testsupport::serverBounds (window).toString() +
           " on the server";
}

// A size brought into the limits a window tells the manager, as a manager
// clamps a request.
juce::Rectangle<int> clampedInto (juce::Rectangle<int> bounds, const testsupport::SizeHints& hints)
{
    const auto into = [] (int size, int least, int most)
    { return juce::jmax (least, most > 0 ? juce::jmin (size, most) : size); };
    return bounds.withSize (into (bounds.getWidth(), hints.minWidth, hints.maxWidth),
                            into (bounds.getHeight(), hints.minHeight, hints.maxHeight));
}

// Runs a sequence from the window's present place, then waits until the
// program and the server agree, `notWhole` finds nothing and the window is
// at one of the sizes it may end at.
testing::AssertionResult runSequence (juce::Component& window, const Sequence& sequence,
                                      const std::function<juce::String()>& notWhole)
{
    const auto start = window.getScreenBounds();
    const auto limits = testsupport::sizeHintsOf (window);
    std::vector<Step> steps;
    for (const auto& [pause, share] : sequence.steps)
        steps.push_back ({pause, sized (start, share)});

    const bool bare = !testsupport::windowManagerRunning();
    std::unique_ptr<testsupport::OtherClientsResizes> client;
    std::unique_ptr<testsupport::StandInManager> manager;
    if (bare && sequence.manager.has_value())
        manager = std::make_unique<testsupport::StandInManager> (window, steps, *sequence.manager);
    else
        client = std::make_unique<testsupport::OtherClientsResizes> (window, steps);
    testsupport::pumpUntil ([&] { return manager != nullptr ? manager->stepsDone() : client->done(); });
    // Under a manager, only once it has judged every step: one it has yet
    // to apply would land after the sequence counted as settled.
    if (client != nullptr && !client->judged())
        return testing::AssertionFailure() << "the window manager never judged the other client's steps";
    if (sequence.programAsksBelow)
        window.setBounds (sized (start, below));

    juce::String last;
    const bool settled = testsupport::pumpUntil (
        [&]
        {
            const auto server = testsupport::serverBounds (window);
            if (server != window.getScreenBounds())
                return (last = where (window)), false;
            const auto endsThere = [&] (Share end) { return sized (start, end) == server; };
            if (bare && std::none_of (sequence.ends.begin(), sequence.ends.end(), endsThere))
                return (last = "at " + server.toString() + ", a size it may not end at"), false;
            // A manager places it as it sees fit, at that size.
            const auto asked =
                clampedInto (sequence.programAsksBelow ? sized (start, below) : steps.back().screenBounds, limits);
            if (!bare && asked.withZeroOrigin() != server.withZeroOrigin())
                return (last = "at " + server.toString() + ", not at the size last asked, " + asked.toString()), false;
            // Whole, it asks the manager for no size it does not allow.
            const auto hints = testsupport::sizeHintsOf (window);
            if (WholeWindow::stateOf (window) == WholeWindow::State::whole &&
                (hints.width < hints.minWidth || hints.height < hints.minHeight ||
                 (hints.maxWidth > 0 && (hints.width > hints.maxWidth || hints.height > hints.maxHeight))))
                return (last = "whole at " + server.toString() + ", asking for " + juce::String (hints.width) + " x " +
                               juce::String (hints.height)),
                       false;
            last = notWhole();
            return last.isEmpty();
        });
    if (manager != nullptr && (sequence.manager == Answer::imposeAgain || sequence.manager == Answer::dropQuietly))
    {
        // Asked back once; after the manager's answer, never again.
        testsupport::pumpMessages (600);
        const auto kept = window.getScreenBounds();
        const auto requests = manager->requestsHeard();
        const auto asks = std::count_if (requests.begin(), requests.end(), [&] (auto r) { return r != kept; });
        if (asks != 1)
            return testing::AssertionFailure() << "asked the manager for another place " << (int)asks << " times";
    }
    if (!settled)
        return testing::AssertionFailure() << last;
    return testing::AssertionSuccess();
}

// The window's settled place, or a failure saying where it stands.
testing::AssertionResult settledPlace (juce::Component& window, juce::Rectangle<int>& place)
{
    const auto settled = testsupport::settledPlace (window);
    if (!settled.has_value())
        return testing::AssertionFailure() << where (window);
    place = *settled;
    return testing::AssertionSuccess();
}

juce::String hintsText (const testsupport::SizeHints& h)
{
    return "at least " + juce::String (h.minWidth) + " x " + juce::String (h.minHeight) + ", at most " +
           juce::String (h.maxWidth) + " x " + juce::String (h.maxHeight);
}

// The main window's tests start the program; the others open windows of
// their own.
struct WindowSizes : apptest::ApplicationFixture
{
    void startProgram()
    {
        program.emplace();
        window = program->mainWindow();
        ASSERT_NE (window.getComponent(), nullptr);
    }
    // The main window settled where the server placed it.
    void startProgramSettled()
    {
        ASSERT_NO_FATAL_FAILURE (startProgram());
        ASSERT_TRUE (settledPlace (*window, placed));
    }

    std::optional<apptest::StartedProgram> program;
    juce::Component::SafePointer<kr60Application::MainWindow> window;
    juce::Rectangle<int> placed;
};
using apptest::mainWindowNotWhole;

// Where the program and the server disagree on the main window, or what it
// lays out wrong; empty when nothing is.
juce::String mainWindowWrong (kr60Application::MainWindow& window)
{
    if (testsupport::serverBounds (window) != window.getScreenBounds())
        return where (window);
    return mainWindowNotWhole (window);
}

// Each place and size the program has a window at, however briefly, told
// as it hears of it.
struct BoundsHeard : juce::ComponentListener
{
    BoundsHeard (juce::Component& w, std::function<void (juce::Rectangle<int>)> t) : window (w), told (std::move (t))
    {
        window.addComponentListener (this);
    }
    ~BoundsHeard() override { window.removeComponentListener (this); }
    void componentMovedOrResized (juce::Component&, bool, bool) override { told (window.getBounds()); }
    juce::Component& window;
    std::function<void (juce::Rectangle<int>)> told;
};

// A fixed window or an alert: at the size it allows unless a manager keeps
// another, and its size hints say so.
juce::String keptWindowNotWhole (juce::Component& window, juce::Rectangle<int> design, bool fixed)
{
    const auto hints = testsupport::sizeHintsOf (window);
    if (hints.minWidth != design.getWidth() || hints.minHeight != design.getHeight() ||
        (fixed && (hints.maxWidth != design.getWidth() || hints.maxHeight != design.getHeight())))
        return "hints of " + hintsText (hints);
    if (WholeWindow::stateOf (window) == WholeWindow::State::passing)
        return "still judging its size at " + window.getBounds().toString();
    const bool allowed = fixed ? window.getWidth() == design.getWidth() && window.getHeight() == design.getHeight()
                               : window.getWidth() >= design.getWidth() && window.getHeight() >= design.getHeight();
    if (WholeWindow::stateOf (window) == WholeWindow::State::whole && !allowed)
        return "whole at " + window.getBounds().toString();
    return {};
}
} // namespace

TEST_F (WindowSizes, TheMainWindowShowsItsWholeInterfaceWhereTheServerShowsIt)
{
    ASSERT_NO_FATAL_FAILURE (startProgramSettled());
    // The design's content with its title bar and frame.
    const auto smallest = window->getContentComponentBorder().addedTo (
        juce::Rectangle<int> (ConstVar::designWidth, ConstVar::designHeight));
    const auto hintsAreTold = [&]
    {
        const auto hints = testsupport::sizeHintsOf (*window);
        return hints.minWidth == smallest.getWidth() && hints.minHeight == smallest.getHeight();
    };
    EXPECT_TRUE (hintsAreTold()) << hintsText (testsupport::sizeHintsOf (*window));

    for (int round = 0; round < 3; ++round)
        for (const auto& sequence : sequences)
        {
            SCOPED_TRACE (juce::String (sequence.name) + ", round " + juce::String (round + 1));
            // Each from the design size, where the program puts it (its
            // title bar then follows the scale, and the window with it).
            window->setBounds (placed);
            ASSERT_TRUE (testsupport::pumpUntil ([&] { return mainWindowWrong (*window).isEmpty(); }))
                << mainWindowWrong (*window);
            EXPECT_TRUE (runSequence (*window, sequence, [&] { return mainWindowNotWhole (*window); }));
            // JUCE rewrites the hints with every move: they still say it.
            EXPECT_TRUE (hintsAreTold()) << hintsText (testsupport::sizeHintsOf (*window));
        }
    testsupport::saveScreenshot (*window, "main_window_after_sizes");
}

// A manager's maximize, then its restore, in turns: the window is laid out
// whole at each size the server shows.
TEST_F (WindowSizes, TheMainWindowIsWholeAfterEachMaximizeAndRestore)
{
    if (!testsupport::windowManagerRunning())
        GTEST_SKIP() << "a maximize is a window manager's";
    ASSERT_NO_FATAL_FAILURE (startProgramSettled());
    for (int round = 0; round < 3; ++round)
        for (const bool maximized : {true, false})
        {
            SCOPED_TRACE (juce::String (maximized ? "maximized" : "restored") + ", round " + juce::String (round + 1));
            ASSERT_TRUE (testsupport::maximizeOnDisplay (*window, maximized));
            juce::String last;
            EXPECT_TRUE (testsupport::pumpUntil (
                [&]
                {
                    last = mainWindowWrong (*window);
                    if (last.isEmpty() && maximized == (window->getScreenBounds() == placed))
                        last = "at " + where (*window);
                    return last.isEmpty();
                }))
                << last;
        }
    testsupport::saveScreenshot (*window, "main_window_after_maximize_and_restore");
}

// The user drags the main window's corner, and another client resizes it
// while the program waits for the reply to a question after the resize the
// drag asked for: the wait reads the server's notices of both resizes, and
// nothing more comes.
TEST_F (WindowSizes, TheMainWindowFollowsAResizeMadeWhileItWaitsOnItsOwn)
{
    // Where a manager put it: a passing place of its taking the window over
    // would be left again as the test asks for it.
    ASSERT_NO_FATAL_FAILURE (startProgramSettled());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return mainWindowWrong (*window).isEmpty(); }))
        << mainWindowWrong (*window);
    const auto design = window->getScreenBounds();
    // Larger than its smallest, on the screen: a size below the smallest
    // then shows on the server, a manager's clamp included.
    const auto start = sized (design, {1.15, 1.15}).translated (-100, -60);

    // Below its smallest, as a tiling manager re-tiles; another allowed size.
    for (const auto then : {below, Share{1.1, 1.1}})
    {
        SCOPED_TRACE ("then at " + sized (design, then).toString());
        window->setBounds (start);
        ASSERT_TRUE (testsupport::pumpUntil (
            [&] { return window->getScreenBounds() == start && mainWindowWrong (*window).isEmpty(); }))
            << mainWindowWrong (*window);
        auto* corner = testsupport::findChildOfKind<juce::ResizableCornerComponent> (*window);
        ASSERT_NE (corner, nullptr);
        const auto from = corner->localPointToGlobal (corner->getLocalBounds().getCentre());
        const auto to = from + (sized (start, {1.05, 1.05}).getBottomRight() - start.getBottomRight());
        testsupport::PeerMouse mouse (*window);
        ASSERT_TRUE (mouse.to (from, false) && mouse.to (from, true));
        testsupport::DuringNextQuestion question ([&] { testsupport::resizeAtOnce (*window, sized (design, then)); },
                                                  testsupport::DuringNextQuestion::After::itsOwnResize);
        ASSERT_TRUE (mouse.to (to, true));
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return question.happened(); }));
        // The program has heard of the second resize before it would wait
        // for anything more from the server.
        testsupport::dispatchUntilIdle();
        EXPECT_EQ (window->getScreenBounds(), testsupport::serverBounds (*window)) << where (*window);
        ASSERT_TRUE (mouse.to (to, false));
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return mainWindowWrong (*window).isEmpty(); }))
            << mainWindowWrong (*window);
    }
    testsupport::saveScreenshot (*window, "main_window_after_a_resize_during_its_own");
}

// Back at its smallest from a larger scale, its title bar shrinks with the
// scale: the window stays at the size the server shows and the content
// takes the difference. Were the window to keep its content's size, it
// would ask for a size below its smallest, which a manager refuses, and be
// laid out for that until the server's word is read.
TEST_F (WindowSizes, TheMainWindowBackAtItsSmallestAsksForNoSizeBelowIt)
{
    ASSERT_NO_FATAL_FAILURE (startProgramSettled());
    const auto hints = testsupport::sizeHintsOf (*window);
    testsupport::resizeAtOnce (*window, sized (placed, grown));
    ASSERT_TRUE (testsupport::pumpUntil (
        [&] { return window->getWidth() > hints.minWidth && mainWindowWrong (*window).isEmpty(); }))
        << mainWindowWrong (*window);

    testsupport::HookOverMoveResize requests;
    testsupport::resizeAtOnce (*window, placed.withSize (hints.minWidth, hints.minHeight));
    EXPECT_TRUE (testsupport::pumpUntil (
        [&]
        {
            return window->getWidth() == hints.minWidth && window->getHeight() == hints.minHeight &&
                   mainWindowWrong (*window).isEmpty();
        }))
        << mainWindowWrong (*window);
    for (const auto& asked : requests.passed())
        EXPECT_TRUE (asked.getWidth() >= hints.minWidth && asked.getHeight() >= hints.minHeight)
            << "asked for " << asked.toString() << ", below " << hints.minWidth << " x " << hints.minHeight;
    testsupport::saveScreenshot (*window, "main_window_back_at_its_smallest");
}

// Another client grows the main window and, as the program lays out its
// title bar grown with the scale, asks a size below its smallest (a script,
// a tiling manager re-tiling): that size reaches the server before anything
// the program would ask after the layout. The window ends at the size last
// asked, at its smallest (a manager clamps it so; on the bare display the
// program does), laid out for it: not at a size of a layout that has passed.
TEST_F (WindowSizes, TheMainWindowEndsAtTheLastSizeAskedWhileItsTitleBarFollowsTheScale)
{
    ASSERT_NO_FATAL_FAILURE (startProgramSettled());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return mainWindowWrong (*window).isEmpty(); }))
        << mainWindowWrong (*window);
    const auto hints = testsupport::sizeHintsOf (*window);
    const auto smallest = placed.withSize (hints.minWidth, hints.minHeight);
    const int titleBar = window->getTitleBarHeight();

    bool shrunk = false;
    BoundsHeard content (*window->getMainComponent(),
                         [&] (juce::Rectangle<int>)
                         {
                             if (!shrunk && window != nullptr && window->getTitleBarHeight() != titleBar)
                             {
                                 shrunk = true;
                                 testsupport::resizeAtOnce (*window, sized (placed, below));
                             }
                         });
    testsupport::resizeAtOnce (*window, sized (placed, grown));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return shrunk; })) << "the title bar never followed the scale";
    // Whatever the program asks after that layout is asked, and judged.
    testsupport::dispatchUntilIdle();
    ASSERT_TRUE (testsupport::managerHasJudged (*window));
    juce::String last;
    EXPECT_TRUE (testsupport::pumpUntil (
        [&]
        {
            last = mainWindowWrong (*window);
            if (last.isEmpty() && window->getScreenBounds() != smallest)
                last = "at " + where (*window) + ", not at " + smallest.toString();
            return last.isEmpty();
        }))
        << last;
    testsupport::saveScreenshot (*window, "main_window_after_a_resize_as_its_title_bar_changes");
}

TEST_F (WindowSizes, AFixedWindowAndAnAlertEndWhereTheServerShowsThem)
{
    OpenWindows windows;
    auto* fixed = new juce::DocumentWindow ("Fixed", juce::Colours::darkgrey, 0, true);
    windows.show (fixed, 420, 180);
    juce::Component::SafePointer<juce::Component> fixedWindow (fixed);

    ZDAlertWindowLookAndFeel look;
    AlertDialogService dialogs;
    dialogs.askQuestion ("Import Patch", "Import the patches of a file?", "OK", look, [] (int) {});
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialogs.shownAlert() != nullptr; }));

    struct Case
    {
        const char* name;
        std::function<juce::Component*()> window;
        bool fixed;
    };
    const Case cases[] = {{"a fixed window", [&] { return fixedWindow.getComponent(); }, true},
                          {"an alert", [&]() -> juce::Component* { return dialogs.shownAlert(); }, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* w = c.window();
        ASSERT_NE (w, nullptr);
        juce::Rectangle<int> design;
        ASSERT_TRUE (settledPlace (*w, design));
        for (int round = 0; round < 2; ++round)
            for (const auto& sequence : sequences)
            {
                SCOPED_TRACE (juce::String (sequence.name) + ", round " + juce::String (round + 1));
                w = c.window();
                ASSERT_NE (w, nullptr);
                w->setBounds (design);
                // From a settled window: at its design size on the server
                // and for the program, and whole.
                ASSERT_TRUE (testsupport::pumpUntil (
                    [&]
                    {
                        return testsupport::serverBounds (*w) == design && w->getScreenBounds() == design &&
                               keptWindowNotWhole (*w, design.withZeroOrigin(), c.fixed).isEmpty();
                    }))
                    << where (*w) << "; " << keptWindowNotWhole (*w, design.withZeroOrigin(), c.fixed);
                // A fixed window allows no other size: it ends at its own,
                // or at one a manager keeps.
                auto fixedSequence = sequence;
                if (c.fixed)
                    for (auto& end : fixedSequence.ends)
                        if (end.width != below.width)
                            end = own;
                EXPECT_TRUE (runSequence (*w, fixedSequence,
                                          [&] { return keptWindowNotWhole (*w, design.withZeroOrigin(), c.fixed); }));
            }
    }
    windows.closeAll();
    dialogs.closeAll();
}

namespace
{
// A fixed window the program has shown, settled where the server placed
// it, on the bare display: the test plays the window manager.
struct WindowSizesTakenOver : apptest::ApplicationFixture
{
    void SetUp() override
    {
        if (testsupport::windowManagerRunning())
            GTEST_SKIP() << "the test plays the window manager";
        auto* fixed = new juce::DocumentWindow ("Fixed", juce::Colours::darkgrey, 0, true);
        windows.show (fixed, 420, 180);
        window = fixed;
        ASSERT_TRUE (settledPlace (*window, placed));
    }
    void TearDown() override { windows.closeAll(); }

    OpenWindows windows;
    juce::Component::SafePointer<juce::Component> window;
    juce::Rectangle<int> placed;
};
} // namespace

// A manager taking a fixed window over shows it at a passing size, then at
// its own size in the corner, then moves it on: the window ends where the
// manager put it, and its hints still ask for the place the program gave
// it. Also when the moves come as the program reads the server's word at
// the end of the passing size: it asks the server for no place it read.
TEST_F (WindowSizesTakenOver, AWindowEndsWhereTheManagerPutIt)
{
    const auto corner = placed.withPosition (0, 0);

    for (const bool asItReads : {false, true})
    {
        SCOPED_TRACE (asItReads ? "moved on as the program reads" : "moved on, each move heard");
        window->setBounds (placed);
        ASSERT_TRUE (testsupport::pumpUntil (
            [&] { return testsupport::serverBounds (*window) == placed && window->getScreenBounds() == placed; }));
        const auto managers = placed.translated (0, asItReads ? 30 : -30);

        // The program's look at the server once the passing size has
        // settled: JUCE has the window at that size.
        std::unique_ptr<testsupport::AroundNextPlaceRead> read;
        // Each move the next the program hears.
        BoundsHeard moveOn (*window,
                            [&] (juce::Rectangle<int> bounds)
                            {
                                if (!asItReads && bounds == sized (corner, passing))
                                    testsupport::resizeAtOnce (*window, corner);
                            });
        if (asItReads)
            read = std::make_unique<testsupport::AroundNextPlaceRead> (
                [&] { return window->getBounds() == sized (corner, passing); },
                [&] { testsupport::resizeAtOnce (*window, corner); },
                [&] { testsupport::resizeAtOnce (*window, managers); });
        testsupport::resizeAtOnce (*window, sized (corner, passing));
        if (!asItReads)
        {
            ASSERT_TRUE (testsupport::pumpUntil ([&] { return window->getScreenBounds() == corner; }));
            testsupport::resizeAtOnce (*window, managers);
        }
        juce::String last;
        EXPECT_TRUE (testsupport::pumpUntil (
            [&]
            {
                const auto hints = testsupport::sizeHintsOf (*window);
                last = where (*window) + ", hints at " +
                       (hints.place.has_value() ? hints.place->toString() : juce::String ("no place"));
                return (read == nullptr || read->happened()) &&
                       WholeWindow::stateOf (*window) == WholeWindow::State::whole &&
                       testsupport::serverBounds (*window) == managers && window->getScreenBounds() == managers &&
                       hints.place == placed.getPosition();
            }))
            << last;
    }
}

// A manager puts a window it takes over in a frame at a passing place, and
// moves the frame on after its last report: the server sends the program
// nothing more, and the window ends where the server has it, all the same.
// Also when the manager moves it on once more, with no notice either, as
// the program takes the server's word for the first move: the second is
// judged on the server's word too.
TEST_F (WindowSizesTakenOver, AWindowMovedOnAfterTheLastReportIsFoundWhereTheServerHasIt)
{
    // Painted first: a frame made here takes none of the requests a first
    // paint may make, as a manager would.
    ASSERT_TRUE (testsupport::paintedWhereTheServerHasIt (*window));
    const auto managers = placed.translated (0, 30);
    for (const bool again : {false, true})
    {
        SCOPED_TRACE (again ? "moved on twice" : "moved on once");
        window->setBounds (placed);
        ASSERT_TRUE (testsupport::pumpUntil (
            [&] { return testsupport::serverBounds (*window) == placed && window->getScreenBounds() == placed; }))
            << where (*window);
        testsupport::StandInFrame frame (*window, {0, 0});
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return window->getScreenPosition().isOrigin(); }))
            << where (*window);
        const auto last = again ? managers.translated (40, 20) : managers;
        // The second move as the program hears the first.
        BoundsHeard moveOn (*window,
                            [&] (juce::Rectangle<int> bounds)
                            {
                                if (again && bounds.getPosition() == managers.getPosition())
                                    frame.moveTo (last.getPosition());
                            });
        frame.moveTo (managers.getPosition());
        EXPECT_TRUE (testsupport::pumpUntil (
            [&]
            {
                return testsupport::serverBounds (*window) == last && window->getScreenBounds() == last &&
                       WholeWindow::stateOf (*window) == WholeWindow::State::whole;
            }))
            << where (*window);
    }
}
