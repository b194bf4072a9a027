// The program's alerts on a display without a window manager, as the window
// tests run: each is painted, a click on its button answers it, only one is
// on the screen at a time, and once it has closed the window below shows
// again what it showed before.
#include "shell/DialogService.h"
#include "shell/ShellFixtures.h"
#include "support/ScreenPixels.h"
#include "support/TestSupport.h"
#include "support/WindowStacking.h"
#include "support/WindowSupport.h"
#include "widgets/TextButtonLooks.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
// A plain window over the middle of the screen, where alerts open.
struct Backdrop : juce::Component
{
    // Paints every pixel itself, so the area under an alert has a known picture to compare against
    // after the alert closes.
    Backdrop()
    {
        setOpaque (true);
        const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
        // A 700 by 420 rectangle centred in the primary display's user area, so an alert opening
        // in the middle lies over it.
        setBounds (screen.withSizeKeepingCentre (700, 420));
        // Style flags of 0: no native title bar or frame, so the window's screen bounds are
        // exactly the painted area.
        addToDesktop (0);
        setVisible (true);
    }
    void paint (juce::Graphics& g) override
    {
        // Yellow stripes 12 px wide every 40 px on green (at x = 0, 40, …, 680 for a 700 px width)
        // give edges that a leftover alert picture would break.
        g.fillAll (juce::Colour (0xff2f6f4f));
        g.setColour (juce::Colour (0xffe0c060));
        for (int x = 0; x < getWidth(); x += 40)
            g.fillRect (x, 0, 12, getHeight());
    }
};

// Scans the desktop components in index order and keeps the last showing AlertWindow, so with
// several it returns the one with the highest index; nullptr when none is showing.
juce::AlertWindow* alertOnScreen()
{
    juce::AlertWindow* found = nullptr;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* a = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)); a != nullptr && a->isShowing())
            found = a;
    return found;
}

// Counts showing AlertWindows the same way; the questions test uses it to check that only one is
// up at a time.
int alertsOnScreen()
{
    int n = 0;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* a = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)); a != nullptr && a->isShowing())
            ++n;
    return n;
}

// Looks only at direct children of `root` and returns the first of type Kind whose button text
// matches exactly; nullptr when none does.
template <typename Kind>
Kind* childWithText (juce::Component& root, const juce::String& text)
{
    for (auto* child : root.getChildren())
        if (auto* b = dynamic_cast<Kind*> (child); b != nullptr && b->getButtonText() == text)
            return b;
    return nullptr;
}

// A press and release through the window's peer, as the display delivers them.
void click (juce::Component& target) { ASSERT_TRUE (testsupport::clickThroughPeer (target)); }
} // namespace

TEST (AlertsOnScreen, EachKindIsPaintedAnsweredByAClickAndLeavesNoPictureBehind)
{
    testsupport::StandaloneForX standalone;
    testsupport::ScopedStagedResources resources;
    Backdrop backdrop;
    ZDAlertWindowLookAndFeel look;
    SelectIRFileTextButtonLook toggleLook;
    AlertDialogService dialogs;
    // Taken once, before any alert opens; each case must leave the backdrop showing these same
    // pixels again.
    const auto before = testsupport::settledScreenPixels (backdrop.getScreenBounds());

    struct Case
    {
        const char* name;
        // Opens the dialog and reports its answer as text through the callback it is given.
        std::function<void (std::function<void (juce::String)>)> ask;
        const char* toggle; // clicked first, when set
        const char* button;
        const char* answer;
    };
    const Case cases[] = {
        {"warning",
         [&] (auto heard)
         {
             // A warning takes no answer callback, so the case reports "none" at once; the click
             // must only close it.
             dialogs.showWarning ("WARNING", "Please copy the data of any slot and try again.", look);
             heard ("none");
         },
         nullptr, "OK", "none"},
        {"question",
         [&] (auto heard) {
             // Pressing the question's own button is expected to answer 1.
             dialogs.askQuestion ("Global EQ", "Reset?", "OK", look,
                                  [heard] (int result) { heard (juce::String (result)); });
         },
         nullptr, "OK", "1"},
        {"alert",
         [&] (auto heard)
         {
             // Cancel is paired with 1 here, so clicking Cancel and hearing "1" shows the answer
             // is the value paired with the clicked button.
             dialogs.showAlert ("WARNING", "If you set MIDI IN Source to DIN Only, the connection will be LOST.",
                                {{"Cancel", 1}, {"OK", 2}}, look,
                                [heard] (int result) { heard (juce::String (result)); });
         },
         nullptr, "Cancel", "1"},
        {"toggled",
         [&] (auto heard)
         {
             // The expected "1 1" is OK's result followed by the toggle value after "All Skip" is
             // clicked first.
             dialogs.showToggledAlert ("Export Patch", "File already exists, replace or not?", {{"Skip", 0}, {"OK", 1}},
                                       {"All Covered", "All Skip"}, look, toggleLook,
                                       [heard] (DialogService::ToggledAnswer a)
                                       { heard (juce::String (a.result) + " " + juce::String (a.toggle)); });
         },
         "All Skip", "OK", "1 1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::String heard;
        c.ask ([&heard] (juce::String a) { heard = a; });
        // Alerts can open after the call returns, so the test pumps messages until one shows.
        ASSERT_TRUE (testsupport::pumpUntil ([] { return alertOnScreen() != nullptr; }));
        auto& alert = *alertOnScreen();
        EXPECT_TRUE (testsupport::paintedOnScreen (alert));
        shelltest::saveScreenshot (juce::String ("alert_on_screen_") + c.name);
        if (c.toggle != nullptr)
        {
            auto* toggle = childWithText<juce::ToggleButton> (alert, c.toggle);
            ASSERT_NE (toggle, nullptr);
            click (*toggle);
        }
        // The button is looked up by its translated text, as the alert's button carries it.
        auto* button = childWithText<juce::TextButton> (alert, juce::translate (c.button));
        ASSERT_NE (button, nullptr);
        // Clears the answer for cases with a callback, so only a value given by the click can
        // satisfy the check; the warning keeps its "none".
        if (juce::String (c.answer) != "none")
            heard.clear();
        click (*button);
        // The alert must be gone first; the answer may come in a later message.
        ASSERT_TRUE (testsupport::pumpUntil ([] { return alertOnScreen() == nullptr; }));
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return heard == c.answer; })) << heard;
        // Waits until the backdrop area matches the pixels taken before the alert opened.
        EXPECT_TRUE (testsupport::screenShowsSoon (
            backdrop.getScreenBounds(), [&] { return before; }, 0.001));
        const auto after = testsupport::screenPixels (backdrop.getScreenBounds());
        testsupport::savePng (after, testsupport::binaryDir()
                                         .getChildFile ("screenshots")
                                         .getChildFile (juce::String ("alert_closed_") + c.name + ".png"));
    }
}

// Two questions raised together (the new-software and the new-firmware
// questions at start) come one after the other; a question raised by an
// answer comes before those still waiting.
TEST (AlertsOnScreen, QuestionsComeOneAfterTheOther)
{
    testsupport::StandaloneForX standalone;
    ZDAlertWindowLookAndFeel look;
    AlertDialogService dialogs;
    juce::StringArray answers;
    // The software question's answer raises a follow-up question; the expected order puts it
    // before the firmware question, which was raised earlier.
    dialogs.askQuestion ("Software Update", "New software version detected.", "Download Now", look,
                         [&] (int r)
                         {
                             answers.add ("software " + juce::String (r));
                             dialogs.askQuestion ("Download", "Really?", "Yes", look,
                                                  [&] (int r2) { answers.add ("follow-up " + juce::String (r2)); });
                         });
    dialogs.askQuestion ("Firmware Update", "New firmware version detected.", "Download Now", look,
                         [&] (int r) { answers.add ("firmware " + juce::String (r)); });

    // Each alert must appear in this order, and each is answered with Cancel.
    for (auto* title : {"Software Update", "Download", "Firmware Update"})
    {
        SCOPED_TRACE (title);
        ASSERT_TRUE (testsupport::pumpUntil ([] { return alertOnScreen() != nullptr; }));
        // Gives a wrongly opened second alert time to show, so the count of 1 means something.
        testsupport::pumpMessages (100);
        EXPECT_EQ (alertsOnScreen(), 1);
        // The click may delete the alert; the SafePointer turns null instead of dangling.
        juce::Component::SafePointer<juce::AlertWindow> alert (alertOnScreen());
        EXPECT_EQ (alert->getName(), title);
        auto* cancel = childWithText<juce::TextButton> (*alert, "Cancel");
        ASSERT_NE (cancel, nullptr);
        click (*cancel);
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return alert == nullptr || !alert->isShowing(); }));
    }
    testsupport::pumpMessages (50);
    // Each question answered by Cancel reports 0.
    EXPECT_EQ (answers, juce::StringArray ({"software 0", "follow-up 0", "firmware 0"}));
    EXPECT_EQ (alertOnScreen(), nullptr);
}

// A window manager that reports an alert late at a size it had before its
// layout was done (Openbox on a busy machine), which JUCE takes for the
// alert's own: the alert comes back whole where it was, its buttons in
// reach.
TEST (AlertsOnScreen, AnAlertReportedAtAnEarlierSizeComesBackWhole)
{
    testsupport::StandaloneForX standalone;
    ZDAlertWindowLookAndFeel look;
    AlertDialogService dialogs;
    dialogs.askQuestion ("Import Patch", "Import the patches of a file?", "OK", look, [] (int) {});
    ASSERT_TRUE (testsupport::pumpUntil ([] { return alertOnScreen() != nullptr; }));
    auto& alert = *alertOnScreen();
    // The bounds once the alert has laid itself out; these are what it must return to.
    const auto whole = alert.getScreenBounds();
    // Waits until the display server agrees on those bounds, so the reconfigure below starts from
    // a settled alert.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return testsupport::serverBounds (alert) == whole; }));

    // The display reports the alert at half its height, as a late report of an earlier size would.
    testsupport::reconfigureOnDisplay (alert, whole.withHeight (whole.getHeight() / 2));
    // Both the program's view of the bounds and the server's must come back to the whole size.
    EXPECT_TRUE (testsupport::pumpUntil (
        [&] { return alert.getScreenBounds() == whole && testsupport::serverBounds (alert) == whole; }))
        << alert.getScreenBounds().toString() << " for the program, " << testsupport::serverBounds (alert).toString()
        << " on the server";
    // A Cancel button found and clicked after the restore shows the buttons are back in reach.
    auto* cancel = childWithText<juce::TextButton> (alert, "Cancel");
    ASSERT_NE (cancel, nullptr);
    click (*cancel);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return alertOnScreen() == nullptr; }));
}
