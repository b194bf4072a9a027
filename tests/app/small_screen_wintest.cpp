// On a screen whose work area is smaller than the design with its title bar
// and frame (a 1024 x 600 netbook), the main window starts inside the work
// area, its title bar in view, with the whole interface scaled to fit, and
// asks the window manager for no size larger than the work area: a drag of
// its corner and a maximize keep it so. Runs on a display of that size of
// its own, bare and under Openbox (small_screen_bare,
// small_screen_under_openbox); skips on a screen that holds the design.
#include "app/ApplicationFixture.h"
#include "app/kr60Application.h"
#include "constants/AppConstants.h"
#include "constants/AppSettings.h"
#include "constants/ConstVar.h"
#include "shell/ShellFixtures.h"
#include "simunit/SimulatedUnit.h"
#include "support/EngineTestAccess.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScreenPixels.h"
#include "support/TestSupport.h"
#include "support/WindowStacking.h"
#include "support/WindowSupport.h"
#include "update/UpdateFixtures.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
struct SmallScreens : apptest::ApplicationFixture
{
    void SetUp() override
    {
        // Read through JUCE's connection first: a bare server resets as its
        // last client goes, and refuses the next one meanwhile.
        juce::Desktop::getInstance().getDisplays();
        if (const auto work = testsupport::workAreaOnDisplay();
            work.getWidth() >= ConstVar::designWidth + 2 &&
            work.getHeight() >= ConstVar::designHeight + ConstVar::designTitleBarHeight + 2)
            GTEST_SKIP() << "a work area of " << work.toString() << " holds the design";
    }
};

// What of the window is not shown whole inside the work area, as a user
// sees it there: empty when all is.
juce::String notShownWholeIn (juce::Rectangle<int> area, kr60Application::MainWindow& window)
{
    const auto server = testsupport::serverBounds (window);
    if (server != window.getScreenBounds())
        return window.getScreenBounds().toString() + " for the program, " + server.toString() + " on the server";
    // The title bar is the window's top: in view with the window.
    const auto frame = testsupport::frameBounds (window);
    if (!area.contains (frame) || !area.contains (server))
        return "at " + server.toString() + " in a frame at " + frame.toString() + ", outside the work area " +
               area.toString();
    const auto hints = testsupport::sizeHintsOf (window);
    if (hints.minWidth > area.getWidth() || hints.minHeight > area.getHeight())
        return "asking the manager for at least " + juce::String (hints.minWidth) + " x " +
               juce::String (hints.minHeight);
    return apptest::mainWindowNotWhole (window);
}
} // namespace

TEST_F (SmallScreens, TheMainWindowShowsItsWholeInterfaceInsideTheWorkArea)
{
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
    const bool managed = testsupport::windowManagerRunning();
    // The pictures a user sees, for the screenshots.
    testsupport::ScopedStagedResources resources;

    struct Case
    {
        const char* name;
        const char* savedRate;
        // A panel along the top of the screen (under a manager: the bare
        // display keeps no room for one).
        int panelHeight;
    };
    const Case cases[] = {
        {"no scale saved", "", 0},
        {"a scale saved on a larger screen", "1.25", 0},
        {"a panel along the top", "", 40},
    };
    for (const auto& c : cases)
    {
        if (c.panelHeight > 0 && !managed)
            continue;
        SCOPED_TRACE (c.name);
        std::unique_ptr<testsupport::OtherProgramsWindow> panel;
        if (c.panelHeight > 0)
        {
            panel =
                std::make_unique<testsupport::OtherProgramsWindow> (screen.withHeight (c.panelHeight), c.panelHeight);
            ASSERT_TRUE (
                testsupport::pumpUntil ([&] { return testsupport::workAreaOnDisplay().getY() == c.panelHeight; }))
                << "the work area is still " << testsupport::workAreaOnDisplay().toString();
        }
        const auto area = testsupport::workAreaOnDisplay();
        ASSERT_TRUE (writeAppSetting (AppConstants::Rate, c.savedRate));
        ConstVar::getInstance()->rate = 1.0f;

        apptest::StartedProgram program;
        auto* window = program.mainWindow();
        ASSERT_NE (window, nullptr);
        juce::String last;
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return (last = notShownWholeIn (area, *window)).isEmpty(); }))
            << "at the start: " << last;
        const auto shot = [&] (const char* after)
        {
            testsupport::paintPendingNow (*window);
            testsupport::savePng (testsupport::settledScreenPixels (screen),
                                  testsupport::binaryDir().getChildFile (
                                      "screenshots/small_screen_" + juce::String (c.name).replaceCharacter (' ', '_') +
                                      (managed ? "_openbox" : "_bare") + after + ".png"));
        };
        shot ("");

        // The user drags its corner to make it smaller: it stays the
        // smallest the work area holds, not the design's size beyond it.
        if (auto* corner = testsupport::findChildOfKind<juce::ResizableCornerComponent> (*window))
        {
            const auto from = corner->localPointToGlobal (corner->getLocalBounds().getCentre());
            const auto to = from - juce::Point<int> (60, 60);
            testsupport::PeerMouse mouse (*window);
            EXPECT_TRUE (mouse.to (from, false) && mouse.to (from, true) && mouse.to (to, true) &&
                         mouse.to (to, false));
        }
        else
        {
            ADD_FAILURE() << "no corner to drag";
        }
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return (last = notShownWholeIn (area, *window)).isEmpty(); }))
            << "after a drag of its corner: " << last;

        // A manager's maximize fills the work area, the interface whole in it.
        if (managed)
        {
            ASSERT_TRUE (testsupport::maximizeOnDisplay (*window));
            EXPECT_TRUE (testsupport::pumpUntil (
                [&]
                {
                    last = notShownWholeIn (area, *window);
                    if (last.isEmpty() && testsupport::frameBounds (*window) != area)
                        last = "maximized at " + testsupport::frameBounds (*window).toString();
                    return last.isEmpty();
                }))
                << "maximized: " << last;
            shot ("_maximized");
        }
    }
}

// The program asks at start whether to fetch newer software, and the unit,
// plugged in meanwhile, is read out: the Loading... window shows over the
// question it blocks, at the UI scale the small screen gives. The user sees
// one box, its outline the window's own border: no edge of the question
// beside it, above or below.
TEST_F (SmallScreens, TheLoadingWindowOverTheUpdateQuestionShowsOneBox)
{
    apptest::MainWindowAskingForUpdates program;
    auto& window = program.window;
    auto* main = window->getMainComponent();
    ASSERT_LT (ConstVar::getInstance()->rate, 1.0f);

    const auto question = []() -> juce::Component*
    {
        auto* modal = juce::ModalComponentManager::getInstance();
        for (int i = 0; i < modal->getNumModalComponents(); ++i)
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (modal->getModalComponent (i));
                alert != nullptr && alert->getName() == "Software Update")
                return alert;
        return nullptr;
    };
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return question() != nullptr; }));
    ASSERT_TRUE (testsupport::paintedWhereTheServerHasIt (*question()));

    EngineTestAccess::broadcast<&MIDIListener::progressTextChanged> (main->getDevice().getEngine(), 0,
                                                                     juce::String ("Getting patch data"));
    EngineTestAccess::broadcast<&MIDIListener::transferProgress> (main->getDevice().getEngine(), (short)3, (short)10);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return main->getTransferWindow() != nullptr; }));
    juce::Component::SafePointer<juce::Component> loading (main->getTransferWindow()->getAlertWindow());
    ASSERT_TRUE (testsupport::paintedWhereTheServerHasIt (*loading));
    ASSERT_NE (question(), nullptr);

    // Down the middle of the Loading... window and a little past it: the
    // outline's colour only on its own first and last rows.
    const auto box = testsupport::serverBounds (*loading);
    const int margin = 12;
    const auto area = box.withY (box.getY() - margin).withHeight (box.getHeight() + 2 * margin);
    const auto shown = testsupport::settledScreenPixels (area);
    const auto outline = juce::Colour (ZDAlertWindowLookAndFeel::outlineColour);
    const auto isOutline = [&] (int y)
    {
        const auto c = shown.getPixelAt (box.getWidth() / 2 + box.getX() - area.getX(), y);
        return std::abs (c.getRed() - outline.getRed()) + std::abs (c.getGreen() - outline.getGreen()) +
                   std::abs (c.getBlue() - outline.getBlue()) <
               30;
    };
    juce::StringArray outlineRows;
    for (int y = 0; y < shown.getHeight(); ++y)
        if (isOutline (y))
            outlineRows.add (juce::String (y - margin));
    const juce::StringArray ownEdges{"0", juce::String (box.getHeight() - 1)};
    EXPECT_EQ (outlineRows, ownEdges) << "the outline's rows from the window's top, in a window " << box.getHeight()
                                      << " high: " << outlineRows.joinIntoString (", ");
    testsupport::savePng (
        shown.rescaled (shown.getWidth() * 2, shown.getHeight() * 2, juce::Graphics::lowResamplingQuality),
        testsupport::binaryDir().getChildFile ("screenshots/small_screen_loading_over_the_question_" +
                                               juce::String (testsupport::windowManagerRunning() ? "openbox" : "bare") +
                                               ".png"));
    window = nullptr;
    testsupport::pumpMessages (100);
}
