// The program on its own start, as its main starts it, in a run of one test
// where the window tests install none of its ways with JUCE's reading of the
// display (see ScreenPixels.h): what the server sent while the program
// waited on a question of its own is handled with nothing more from the
// server, and a key comes with the modifier keys the server had down as it
// was pressed. Each checks that the program's start installed its way.
#include "app/ApplicationFixture.h"
#include "support/RoundTrips.h"
#include "support/ScreenPixels.h"
#include "support/TestSupport.h"
#include "support/WindowStacking.h"
#include "support/WindowSupport.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <optional>

namespace
{
struct TheProgramsOwnStart : apptest::ApplicationFixture
{
    void SetUp() override
    {
        if (!testsupport::programsWaysLeftToItsStart())
            GTEST_SKIP() << "a test of the program's own start runs alone, as ctest runs it";
        program.emplace();
        window = program->mainWindow();
        ASSERT_NE (window.getComponent(), nullptr);
        ASSERT_TRUE (testsupport::settledPlace (*window).has_value())
            << window->getScreenBounds().toString() << " for the program, "
            << testsupport::serverBounds (*window).toString() << " on the server";
    }

    std::optional<apptest::StartedProgram> program;
    juce::Component::SafePointer<kr60Application::MainWindow> window;
};

struct KeysHeard : juce::KeyListener
{
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override
    {
        keys.push_back (key);
        return false;
    }
    std::vector<juce::KeyPress> keys;
};
} // namespace

// Another client resizes the main window, or the user clicks the
// disconnected screen's button for help, while the program waits for the
// reply to a question it asks from a posted call: the wait reads the
// server's notice into Xlib's queue, and nothing further comes. The window
// follows the resize, and the help window opens, before the program would
// wait for anything new.
TEST_F (TheProgramsOwnStart, WhatCameWhileTheProgramWaitedOnAQuestionIsHandledWithNothingMoreFromTheServer)
{
    if (testsupport::windowManagerRunning())
        GTEST_SKIP() << "a manager answers in its own time: the race is certain only on the bare display";
    struct Case
    {
        const char* name;
        // What reaches the server meanwhile, and what shows it handled.
        std::function<void()> meanwhile;
        std::function<juce::String()> notHandled;
    };
    const auto place = window->getScreenBounds();
    const Case cases[] = {
        {"another client resizes the main window",
         [&] { testsupport::resizeAtOnce (*window, place.withSize (place.getWidth() + 60, place.getHeight() + 36)); },
         [&]() -> juce::String
         {
             if (window->getScreenBounds() != testsupport::serverBounds (*window))
                 return window->getScreenBounds().toString() + " for the program, " +
                        testsupport::serverBounds (*window).toString() + " on the server";
             return {};
         }},
        {"the user clicks the button for help",
         [&]
         {
             auto& info = window->getMainComponent()->getDisconnectedView().getInfoButton();
             testsupport::clickAtOnce (testsupport::serverPoint (info, info.getLocalBounds().getCentre()));
         },
         [&]() -> juce::String
         {
             return window->getMainComponent()->getDisconnectedView().getHelpWindow() != nullptr
                        ? juce::String()
                        : juce::String ("no help window");
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_NE (window, nullptr);
        // Each from a settled window, painted: no paint of its own is left
        // to bring the server's word later.
        ASSERT_TRUE (testsupport::paintedWhereTheServerHasIt (*window));
        testsupport::DuringNextQuestion question (c.meanwhile);
        juce::MessageManager::callAsync (
            [w = window]
            {
                if (w != nullptr)
                    w->isMinimised();
            });
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return question.happened(); }));
        // Handled before the program would wait for something new.
        testsupport::dispatchUntilIdle();
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (c.notHandled(), juce::String());
    }
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (
        testsupport::pumpUntil ([&] { return window != nullptr && apptest::mainWindowNotWhole (*window).isEmpty(); }));
}

// A modifier key pressed or let go while another window had the keyboard (a
// window manager's Alt+F4 or Alt+Tab takes it from under a held Alt, and
// the release goes elsewhere): Escape in the main window then comes with
// the modifiers the server had down as it was pressed.
TEST_F (TheProgramsOwnStart, AModifierChangedWhileAnotherWindowHadTheKeyboardCountsForTheNextKey)
{
    struct Case
    {
        const char* name;
        unsigned long modifier;
        int flag;
        bool downInTheProgram;
    };
    const Case cases[] = {
        {"Alt let go elsewhere", XK_Alt_L, juce::ModifierKeys::altModifier, true},
        {"Ctrl let go elsewhere", XK_Control_L, juce::ModifierKeys::ctrlModifier, true},
        {"Shift let go elsewhere", XK_Shift_L, juce::ModifierKeys::shiftModifier, true},
        {"Alt pressed elsewhere", XK_Alt_L, juce::ModifierKeys::altModifier, false},
    };
    KeysHeard heard;
    window->addKeyListener (&heard);
    // The pointer off the window: no crossing tells the program the
    // modifiers on the way.
    testsupport::movePointerTo ({2, 2});
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_NE (window, nullptr);
        testsupport::giveKeyboardOnDisplay (*window);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return window != nullptr && window->hasKeyboardFocus (true); }));
        if (c.downInTheProgram)
        {
            testsupport::holdKey (c.modifier, true);
            ASSERT_TRUE (
                testsupport::pumpUntil ([&] { return juce::ModifierKeys::currentModifiers.testFlags (c.flag); }));
        }
        {
            testsupport::OtherProgramsWindow other ({700, 100, 200, 150});
            ASSERT_TRUE (other.takeKeyboard());
            ASSERT_TRUE (
                testsupport::pumpUntil ([&] { return window != nullptr && !window->hasKeyboardFocus (true); }));
            testsupport::holdKey (c.modifier, !c.downInTheProgram);
            testsupport::giveKeyboardOnDisplay (*window);
        }
        heard.keys.clear();
        testsupport::pressKey (XK_Escape);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return !heard.keys.empty(); }));
        const auto expected = juce::KeyPress (
            juce::KeyPress::escapeKey, c.downInTheProgram ? juce::ModifierKeys() : juce::ModifierKeys (c.flag), 0);
        EXPECT_EQ (heard.keys.front().getTextDescription().toStdString(), expected.getTextDescription().toStdString());
        if (!c.downInTheProgram)
            testsupport::holdKey (c.modifier, false);
    }
    if (window != nullptr)
        window->removeKeyListener (&heard);
}
