// What the X server sends while the program waits for the reply to a
// question of its own, asked from a posted call, a timer or a listener: a
// resize by another client, a key, a click. The wait reads it into Xlib's
// queue and leaves JUCE's socket quiet; nothing further comes from the
// server, and the program handles it before its loop would wait for more.
// On the bare display, where the server delivers each at once.
#include "support/RoundTrips.h"
#include "support/ScreenPixels.h"
#include "support/TestSupport.h"
#include "support/WindowStacking.h"
#include "support/WindowSupport.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace
{
struct QuestionWindow : juce::DocumentWindow
{
    QuestionWindow() : juce::DocumentWindow ("Questions", juce::Colours::darkgrey, 0, true)
    {
        setUsingNativeTitleBar (false);
        setTitleBarHeight (0);
        content.addAndMakeVisible (field);
        content.addAndMakeVisible (button);
        field.setBounds (20, 20, 200, 30);
        button.setBounds (20, 80, 120, 40);
        button.onClick = [this] { ++clicks; };
        content.setSize (400, 300);
        setContentNonOwned (&content, true);
        setTopLeftPosition (120, 120);
        setVisible (true);
    }
    ~QuestionWindow() override { clearContentComponent(); }

    // The window has the server's keyboard, heard before the field takes
    // JUCE's: JUCE gives a window without a control to go back to the
    // keyboard itself as it hears the server's.
    void giveTheFieldTheKeyboard()
    {
        testsupport::giveKeyboardOnDisplay (*this);
        ASSERT_TRUE (testsupport::pumpUntil ([this] { return testsupport::hasKeyboardFocus (*this); }));
        testsupport::handleDisplayEvents();
        field.grabKeyboardFocus();
        ASSERT_TRUE (field.hasKeyboardFocus (false));
    }

    juce::Component content;
    juce::TextEditor field;
    juce::TextButton button{"Count"};
    int clicks = 0;
};

// Where the program asks: each once, then gone.
struct AskFromTimer : juce::Timer
{
    explicit AskFromTimer (std::function<void()> a) : ask (std::move (a)) { startTimer (1); }
    void timerCallback() override
    {
        stopTimer();
        ask();
    }
    std::function<void()> ask;
};

struct AskFromListener : juce::ChangeListener
{
    explicit AskFromListener (std::function<void()> a) : ask (std::move (a))
    {
        broadcaster.addChangeListener (this);
        broadcaster.sendChangeMessage();
    }
    ~AskFromListener() override { broadcaster.removeChangeListener (this); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ask(); }
    std::function<void()> ask;
    juce::ChangeBroadcaster broadcaster;
};

enum class From
{
    postedCall,
    timer,
    listener
};

// Starts the program's question, asked from there; what holds it lives
// until the end of the case.
std::shared_ptr<void> askFrom (From from, std::function<void()> ask)
{
    switch (from)
    {
    case From::postedCall:
        juce::MessageManager::callAsync (ask);
        return {};
    case From::timer:
        return std::make_shared<AskFromTimer> (ask);
    case From::listener:
        return std::make_shared<AskFromListener> (ask);
    }
    return {};
}

const char* nameOf (From from)
{
    switch (from)
    {
    case From::postedCall:
        return "a posted call";
    case From::timer:
        return "a timer";
    case From::listener:
        return "a listener";
    }
    return "";
}
} // namespace

TEST (FetchedEvents, WhatCameDuringTheProgramsQuestionIsHandledWithNothingMoreFromTheServer)
{
    if (testsupport::windowManagerRunning())
        GTEST_SKIP() << "a manager answers in its own time: the race is certain only on the bare display";
    testsupport::StandaloneForX standalone;
    QuestionWindow window;
    ASSERT_TRUE (
        testsupport::pumpUntil ([&] { return testsupport::serverBounds (window) == window.getScreenBounds(); }));
    const auto own = window.getScreenBounds();

    struct Case
    {
        const char* name;
        // What reaches the server meanwhile, and what shows it handled.
        std::function<void()> meanwhile;
        std::function<juce::String()> notHandled;
    };
    const Case cases[] = {
        {"another client resizes the window", [&] { testsupport::resizeAtOnce (window, own.withSize (520, 360)); },
         [&]() -> juce::String
         {
             if (window.getScreenBounds() != testsupport::serverBounds (window))
                 return window.getScreenBounds().toString() + " for the program, " +
                        testsupport::serverBounds (window).toString() + " on the server";
             if (window.content.getBounds() !=
                 window.getContentComponentBorder().subtractedFrom (window.getLocalBounds()))
                 return "its content laid out at " + window.content.getBounds().toString();
             return {};
         }},
        {"a key is typed into the field", [&] { testsupport::pressKey (XK_x); },
         [&]() -> juce::String {
             return window.field.getText() == "x" ? juce::String()
                                                  : "the field reads \"" + window.field.getText() + "\"";
         }},
        {"the button is clicked",
         [&] {
             testsupport::clickAtOnce (
                 testsupport::serverPoint (window.button, window.button.getLocalBounds().getCentre()));
         },
         [&]() -> juce::String
         { return window.clicks == 1 ? juce::String() : juce::String (window.clicks) + " clicks"; }},
    };

    for (const auto from : {From::postedCall, From::timer, From::listener})
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + ", asked from " + nameOf (from));
            // Each from the window at its own size, the field empty and
            // holding the keyboard, nothing clicked.
            window.setBounds (own);
            window.field.clear();
            window.clicks = 0;
            ASSERT_TRUE (testsupport::pumpUntil (
                [&] { return testsupport::serverBounds (window) == own && window.getScreenBounds() == own; }));
            window.giveTheFieldTheKeyboard();

            testsupport::DuringNextQuestion question (c.meanwhile);
            const auto asking = askFrom (from, [&] { window.isMinimised(); });
            ASSERT_TRUE (testsupport::pumpUntil ([&] { return question.happened(); }));
            // Handled before the program would wait for something new.
            testsupport::dispatchUntilIdle();
            EXPECT_EQ (c.notHandled(), juce::String());
        }
}

// JUCE's repaint looks into the queue for its last picture's arrival, and
// reads with it a key the server sent meanwhile, before it paints again.
TEST (FetchedEvents, WhatCameWhileTheProgramLookedForItsPicturesArrivalIsHandled)
{
    if (testsupport::windowManagerRunning())
        GTEST_SKIP() << "a manager answers in its own time: the race is certain only on the bare display";
    testsupport::StandaloneForX standalone;
    QuestionWindow window;
    window.giveTheFieldTheKeyboard();

    testsupport::DuringNextQuestion look ([] { testsupport::pressKey (XK_x); });
    // Painted again and again until a paint waits for its picture's arrival.
    ASSERT_TRUE (testsupport::pumpUntil (
        [&]
        {
            window.repaint();
            return look.happened();
        }));
    testsupport::dispatchUntilIdle();
    EXPECT_EQ (window.field.getText(), juce::String ("x"));
}

// JUCE asks for a window's WM_STATE on every move and resize, and names the
// manager's protocols on each window it makes, by atoms it only looks up:
// on a display no manager has run on they do not exist, and each of those
// questions failed. Every one is answered.
TEST (DisplayQuestions, EachQuestionOfTheProgramsWindowsIsAnsweredOnADisplayNoManagerRanOn)
{
    if (testsupport::windowManagerRunning())
        GTEST_SKIP() << "a manager has made its atoms";
    testsupport::OwnConnectionWatch watch;
    {
        QuestionWindow window;
        ASSERT_TRUE (testsupport::pumpUntil (
            [&] { return testsupport::shownOnDisplay (testsupport::serverWindowOf (window)); }));
        for (int i = 0; i < 4; ++i)
        {
            window.setBounds (window.getBounds().withSizeKeepingCentre (400 + 40 * i, 300 + 20 * i));
            testsupport::handleDisplayEvents();
        }
        window.setMinimised (true);
        testsupport::handleDisplayEvents();
    }
    testsupport::handleDisplayEvents();
    EXPECT_TRUE (watch.errorsOnJucesConnection().isEmpty()) << watch.errorsOnJucesConnection().joinIntoString (", ");
}
