// The stacking's corrections on a display without a window manager, with a
// clock of the test's: at most ten a second, and a new second allows ten
// more, however many were made before. And where the keyboard goes when
// the display gives it to nobody. And the watcher's connection ended by the
// server.
#include "shell/ModalStacking.h"
#include "shell/NativeWindows.h"
#include "support/RoundTrips.h"
#include "support/ScreenPixels.h"
#include "support/TestSupport.h"
#include "support/WindowStacking.h"
#include "support/WindowSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
struct PlainWindow : juce::DocumentWindow
{
    PlainWindow (const juce::String& name, juce::Rectangle<int> bounds)
        : juce::DocumentWindow (name, juce::Colours::darkgrey, 0, true)
    {
        setUsingNativeTitleBar (false);
        setBounds (bounds);
    }
};
} // namespace

TEST (ModalStackingClock, CorrectionsGoOnInEachNewSecond)
{
    testsupport::StandaloneForX standalone;
    PlainWindow below ("Below", {100, 100, 400, 300});
    below.setVisible (true);
    // Made once the program has its connection to the display.
    juce::uint32 time = 50000;
    ModalStacking modalStacking ([&] { return time; });
    PlainWindow waiting ("Waiting", {200, 150, 200, 120});
    waiting.enterModalState (true);
    const std::vector<juce::Component*> rightOrder{&below, &waiting};
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return testsupport::stackedInOrder (rightOrder); }))
        << testsupport::stackingText (rightOrder);

    // Another program raises the blocked window over the waiting one.
    auto raiseBelow = [&]
    {
        testsupport::raiseOnDisplay (below);
        testsupport::handleDisplayEvents();
    };

    // Six a second over two seconds: twelve corrections in all.
    for (int second = 0; second < 2; ++second)
        for (int i = 0; i < 6; ++i)
        {
            SCOPED_TRACE ("second " + std::to_string (second) + ", correction " + std::to_string (i + 1));
            time = 50000 + (juce::uint32) (second * 1000 + i);
            raiseBelow();
            ASSERT_TRUE (testsupport::pumpUntil ([&] { return testsupport::stackedInOrder (rightOrder); }))
                << testsupport::stackingText (rightOrder);
        }

    // Within one second, the eleventh is let be.
    time = 52000;
    for (int i = 0; i < 10; ++i)
    {
        SCOPED_TRACE ("third second, correction " + std::to_string (i + 1));
        raiseBelow();
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return testsupport::stackedInOrder (rightOrder); }))
            << testsupport::stackingText (rightOrder);
    }
    raiseBelow();
    testsupport::pumpMessages (300);
    EXPECT_TRUE (testsupport::stackedInOrder ({&waiting, &below})) << testsupport::stackingText (rightOrder);

    waiting.exitModalState (0);
}

// The server ends the watcher's connection (killed as a client) in a
// standalone app, where JUCE's handler of a broken connection, which Xlib
// calls first, stops the loop for its own: the program goes on, another
// connection watches, and a restacking is put right again.
TEST (ModalStacking, AWatchersConnectionTheServerEndsIsReplaced)
{
    testsupport::StandaloneForX standalone;
    ASSERT_TRUE (testsupport::jucesBrokenConnectionHandlerSet());
    testsupport::OwnConnectionWatch watch;
    PlainWindow below ("Below", {100, 100, 400, 300});
    below.setVisible (true);
    ModalStacking modalStacking;
    PlainWindow waiting ("Waiting", {200, 150, 200, 120});
    waiting.enterModalState (true);
    const std::vector<juce::Component*> rightOrder{&below, &waiting};
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return testsupport::stackedInOrder (rightOrder); }))
        << testsupport::stackingText (rightOrder);

    const auto opened = watch.opened();
    ASSERT_TRUE (watch.killRestackingWatchersConnection());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return watch.opened() > opened; }));
    EXPECT_FALSE (juce::MessageManager::getInstance()->hasStopMessageBeenSent());

    testsupport::raiseOnDisplay (below);
    testsupport::handleDisplayEvents();
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return testsupport::stackedInOrder (rightOrder); }))
        << testsupport::stackingText (rightOrder);
    waiting.exitModalState (0);
}

// Three windows wait, each over the one before and belonging to it; the
// topmost goes without handing the keyboard on, and a display without a
// window manager gives it to nobody. The window that now waits on top takes
// it; the windows under it never have it, not even for a moment.
TEST (ModalStacking, TheKeyboardGoesToTheTopmostWindowLeftWaiting)
{
    testsupport::StandaloneForX standalone;
    PlainWindow blocked ("Blocked", {100, 100, 600, 400});
    blocked.setVisible (true);
    // Made once the program has its connection to the display.
    ModalStacking modalStacking;
    PlainWindow lowest ("Lowest", {150, 150, 400, 300});
    PlainWindow middle ("Middle", {200, 200, 300, 200});
    auto top = std::make_unique<PlainWindow> ("Top", juce::Rectangle<int> (250, 250, 200, 100));
    juce::Component* owner = &blocked;
    for (auto* window : std::initializer_list<juce::Component*>{&lowest, &middle, top.get()})
    {
        NativeWindows::setOwner (*window, *owner);
        window->enterModalState (true);
        owner = window;
    }
    ASSERT_TRUE (testsupport::pumpUntil (
        [&]
        {
            return testsupport::stackedInOrder ({&blocked, &lowest, &middle, top.get()}) &&
                   testsupport::hasKeyboardFocus (*top);
        }))
        << testsupport::stackingText ({&blocked, &lowest, &middle, top.get()});
    testsupport::handleDisplayEvents();
    testsupport::pumpMessages (20);

    testsupport::KeyboardTrail trail ({&blocked, &lowest, &middle});
    top = nullptr;
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return testsupport::hasKeyboardFocus (middle); }));
    testsupport::pumpMessages (50);
    EXPECT_EQ (trail.reached(), juce::StringArray ("Middle"));
    EXPECT_TRUE (testsupport::hasKeyboardFocus (middle));
    EXPECT_TRUE (testsupport::stackedInOrder ({&blocked, &lowest, &middle}))
        << testsupport::stackingText ({&blocked, &lowest, &middle});

    middle.exitModalState (0);
    lowest.exitModalState (0);
}

// Another program's window moving restacks the display again and again:
// while no window of the program waits and none has gone, the watcher asks
// the server nothing; once one waits, it asks.
TEST (ModalStackingQuestions, AnotherProgramsWindowMovingAsksNothingWhileNothingWaits)
{
    testsupport::StandaloneForX standalone;
    PlainWindow main ("Main", {100, 100, 400, 300});
    main.setVisible (true);
    ModalStacking modalStacking;
    testsupport::OtherProgramsWindow other ({700, 100, 200, 150});
    testsupport::handleDisplayEvents();
    testsupport::pumpMessages (100);

    const int before = modalStacking.serverQuestions();
    for (int i = 0; i < 20; ++i)
    {
        other.moveTo ({700 + i * 5, 100 + i * 3});
        testsupport::handleDisplayEvents();
        testsupport::pumpMessages (5);
    }
    testsupport::pumpMessages (100);
    EXPECT_EQ (modalStacking.serverQuestions(), before);

    PlainWindow waiting ("Waiting", {200, 150, 200, 120});
    waiting.enterModalState (true);
    other.moveTo ({650, 120});
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return modalStacking.serverQuestions() > before; }));
    waiting.exitModalState (0);
}

namespace
{
// A main window shown, the stacking made once the program has its
// connection to the display, and the keyboard given to the main window as a
// manager gives it.
template <typename Window>
struct MainWindowGivenTheKeyboard
{
    MainWindowGivenTheKeyboard()
    {
        main.setVisible (true);
        modalStacking.emplace();
        testsupport::giveKeyboardOnDisplay (main);
    }
    bool programHeardIt()
    {
        return testsupport::pumpUntil ([&] { return testsupport::hasKeyboardFocus (main); });
    }

    testsupport::StandaloneForX standalone;
    Window main{"Main", {100, 100, 500, 350}};
    std::optional<ModalStacking> modalStacking;
};
} // namespace

// A window shown with the keyboard and gone again before the program heard
// of either (a short job's progress window on a busy machine): the display
// gives the keyboard to nobody when it goes, and the window below takes it
// back all the same.
TEST (ModalStacking, AWindowGoneBeforeTheProgramHeardOfItLeavesTheKeyboardToTheOneBelow)
{
    MainWindowGivenTheKeyboard<PlainWindow> start;
    ASSERT_TRUE (start.programHeardIt());
    auto& main = start.main;

    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round + 1));
        {
            PlainWindow passing ("Passing", {200, 200, 200, 100});
            // Shows and takes the keyboard as it does.
            passing.setVisible (true);
        }
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return testsupport::hasKeyboardFocus (main); }));
    }
}

namespace
{
struct WindowWithFields : PlainWindow
{
    WindowWithFields (const juce::String& name, juce::Rectangle<int> bounds) : PlainWindow (name, bounds)
    {
        content.addAndMakeVisible (first);
        content.addAndMakeVisible (second);
        first.setBounds (10, 10, 150, 24);
        second.setBounds (10, 50, 150, 24);
        content.setSize (bounds.getWidth(), bounds.getHeight());
        setContentNonOwned (&content, false);
    }
    ~WindowWithFields() override { clearContentComponent(); }
    juce::Component content;
    juce::TextEditor first, second;
};
} // namespace

// JUCE gives a window that has the server's keyboard back the control it
// had when it last lost it, long ago; the user had moved to another since,
// which a waiting window took the keyboard from. A key the server sends in
// one go with the keyboard's return goes to that control.
TEST (ModalStacking, AKeyReadWithTheKeyboardsReturnGoesToTheControlThatHadIt)
{
    MainWindowGivenTheKeyboard<WindowWithFields> start;
    ASSERT_TRUE (start.programHeardIt());
    auto& main = start.main;
    // JUCE's memory of the window: the first field, when another program
    // took the keyboard. Each move of the server's keyboard heard before the
    // next.
    testsupport::handleDisplayEvents();
    main.first.grabKeyboardFocus();
    {
        testsupport::OtherProgramsWindow other ({700, 100, 200, 150});
        ASSERT_TRUE (other.takeKeyboard());
        ASSERT_TRUE (
            testsupport::pumpUntil ([] { return juce::Component::getCurrentlyFocusedComponent() == nullptr; }));
    }
    testsupport::giveKeyboardOnDisplay (main);
    ASSERT_TRUE (testsupport::pumpUntil (
        [&] { return testsupport::hasKeyboardFocus (main) && main.first.hasKeyboardFocus (false); }));
    // The user's move to the second field, then a window that waits over it.
    main.second.grabKeyboardFocus();
    testsupport::pumpMessages (20);
    {
        WindowWithFields waiting ("Waiting", {200, 150, 300, 120});
        NativeWindows::setOwner (waiting, main);
        waiting.enterModalState (true);
        waiting.first.grabKeyboardFocus();
        ASSERT_TRUE (testsupport::pumpUntil (
            [&] { return testsupport::hasKeyboardFocus (waiting) && waiting.first.hasKeyboardFocus (false); }));
        testsupport::pumpMessages (20);
        waiting.exitModalState (0);
    }
    // The keyboard back, as a manager gives it, and a key the user types at
    // once: the program reads both in one go.
    testsupport::giveKeyboardOnDisplay (main);
    testsupport::typeText ("k");
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return main.second.getText() == "k"; }))
        << "first \"" << main.first.getText() << "\", second \"" << main.second.getText() << "\"";
    EXPECT_EQ (main.first.getText(), "");
}
