#include "app/ApplicationFixture.h"
#include "app/kr60Application.h"
#include "constants/AppConstants.h"
#include "constants/AppSettings.h"
#include "constants/ConstVar.h"
#include "support/ScreenPixels.h"
#include "support/TestSupport.h"
#include "support/WindowStacking.h"
#include "support/WindowSupport.h"

namespace
{
using ApplicationFixture = apptest::ApplicationFixture;
using apptest::OfflineApplication;
} // namespace

TEST_F (ApplicationFixture, MainWindowOpensAtTheDesignSizeWithItsTitle)
{
    OfflineApplication app;
    app.initialise ({});
    auto* window = app.getMainWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), "Lumora Deck  V1.0.2");
    EXPECT_TRUE (window->isVisible());
    EXPECT_EQ (window->getTitleBarHeight(), 30);
    ASSERT_NE (window->getMainComponent(), nullptr);
    EXPECT_EQ (window->getMainComponent()->getWidth(), 1020);
    EXPECT_EQ (window->getMainComponent()->getHeight(), 600);
    testsupport::pumpMessages (100);
    testsupport::saveScreenshot (*window, "main_window");

    app.shutdown();
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return app.getMainWindow() == nullptr; }));
}

TEST_F (ApplicationFixture, SavedRateSizesTheContentAndScalesTheTitleBar)
{
    ASSERT_TRUE (writeAppSetting (AppConstants::Rate, "1.2"));
    OfflineApplication app;
    app.initialise ({});
    auto* window = app.getMainWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getMainComponent()->getWidth(), 1224);
    EXPECT_EQ (window->getMainComponent()->getHeight(), 720);
    EXPECT_FLOAT_EQ (ConstVar::getInstance()->rate, 1.2f);
    window->getMainComponent()->repaint();
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return window->getTitleBarHeight() == 36; }));
    app.shutdown();
    testsupport::pumpUntil ([&] { return app.getMainWindow() == nullptr; });
}

// A window manager reports passing sizes (Openbox: 128 x 128 at the corner,
// as it takes a window over) before the window's own: the scale, and what
// is drawn and opened at it, stay as they were while the window passes
// through one, and the window is whole where the manager puts it back, on
// the server too. Reported once the window has painted: before that, JUCE's
// first paint asks for the window's own place again, and may do so before
// the program has read the report.
TEST_F (ApplicationFixture, APassingSizeBelowTheDesignChangesNoScale)
{
    ASSERT_TRUE (writeAppSetting (AppConstants::Rate, "1.2"));
    OfflineApplication app;
    app.initialise ({});
    auto* window = app.getMainWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return window->getTitleBarHeight() == 36; }));
    ASSERT_TRUE (testsupport::paintedWhereTheServerHasIt (*window));
    const auto before = window->getScreenBounds();
    // The content's width and the scale after each layout of the content.
    struct Layouts : juce::ComponentListener
    {
        void componentMovedOrResized (juce::Component& c, bool, bool resized) override
        {
            if (!resized)
                return;
            seen.emplace_back (c.getWidth(), ConstVar::getInstance()->rate);
            if (c.getWidth() < ConstVar::designWidth && onPassing)
                std::exchange (onPassing, nullptr)();
        }
        std::vector<std::pair<int, float>> seen;
        std::function<void()> onPassing;
    } layouts;
    // The manager puts it back once the content has been laid out at the
    // passing size.
    layouts.onPassing = [&] { testsupport::reconfigureOnDisplay (*window, before); };
    window->getMainComponent()->addComponentListener (&layouts);

    testsupport::reconfigureOnDisplay (*window, {0, 0, 128, 128});
    EXPECT_TRUE (testsupport::pumpUntil (
        [&] { return window->getScreenBounds() == before && testsupport::serverBounds (*window) == before; }))
        << window->getScreenBounds().toString() << " for the program, "
        << testsupport::serverBounds (*window).toString() << " on the server";
    testsupport::pumpMessages (50);
    window->getMainComponent()->removeComponentListener (&layouts);
    EXPECT_EQ (window->getScreenBounds(), before);
    EXPECT_TRUE (std::any_of (layouts.seen.begin(), layouts.seen.end(),
                              [] (const auto& l) { return l.first < ConstVar::designWidth; }))
        << "the passing size never reached the content";
    for (const auto& [width, rate] : layouts.seen)
        EXPECT_FLOAT_EQ (rate, 1.2f) << "laid out " << width << " wide";
    EXPECT_FLOAT_EQ (ConstVar::getInstance()->rate, 1.2f);
    EXPECT_EQ (window->getTitleBarHeight(), 36);
    EXPECT_EQ (window->getMainComponent()->getWidth(), 1224);

    app.shutdown();
    testsupport::pumpUntil ([&] { return app.getMainWindow() == nullptr; });
}

// A drag gives the window a size whose content, once the title bar has
// followed the scale, is the design's ratio at that scale, and no smaller
// than the design.
TEST_F (ApplicationFixture, ConstrainerKeepsMinimumAndRatioOfTheContent)
{
    OfflineApplication app;
    app.initialise ({});
    auto* window = app.getMainWindow();
    auto* constrainer = window->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    const auto frame = window->getBorderThickness();

    struct Case
    {
        int width, height; // asked for inside the frame: content and title bar
        int expectedWidth, expectedHeight;
    };
    const Case cases[] = {{500, 300, 1020, 600}, {1020, 630, 1020, 600}, {1224, 756, 1224, 720}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + "x" + juce::String (c.height));
        auto bounds = frame.addedTo (juce::Rectangle<int> (20, 20, c.width, c.height));
        constrainer->checkBounds (bounds, window->getBounds(), juce::Rectangle<int> (0, 0, 1280, 800), false, false,
                                  true, true);
        const auto inside = frame.subtractedFrom (bounds);
        const int titleBar = (int)(ConstVar::designTitleBarHeight * inside.getWidth() / (double)ConstVar::designWidth);
        EXPECT_EQ (inside.getWidth(), c.expectedWidth);
        EXPECT_EQ (inside.getHeight() - titleBar, c.expectedHeight);
    }

    // Ending a resize remembers the scale.
    ConstVar::getInstance()->rate = 1.2f;
    constrainer->resizeEnd();
    EXPECT_EQ (readAppSetting (AppConstants::Rate), "1.2");

    app.shutdown();
    testsupport::pumpUntil ([&] { return app.getMainWindow() == nullptr; });
}

// The user drags the window's corner larger: once the title bar has followed
// the scale, the interface fills the window's width, with no band of the
// background beside it.
TEST_F (ApplicationFixture, ADragOfTheCornerLeavesTheInterfaceFillingTheWindowsWidth)
{
    OfflineApplication app;
    app.initialise ({});
    juce::Component::SafePointer<kr60Application::MainWindow> window (app.getMainWindow());
    ASSERT_NE (window.getComponent(), nullptr);
    ASSERT_TRUE (testsupport::paintedWhereTheServerHasIt (*window));
    auto* corner = testsupport::findChildOfKind<juce::ResizableCornerComponent> (*window);
    ASSERT_NE (corner, nullptr);
    const auto from = corner->localPointToGlobal (corner->getLocalBounds().getCentre());
    const auto to = from + juce::Point<int> (120, 60);
    {
        testsupport::PeerMouse mouse (*window);
        ASSERT_TRUE (mouse.to (from, false) && mouse.to (from, true) && mouse.to (to, true) && mouse.to (to, false));
    }
    juce::String last;
    EXPECT_TRUE (testsupport::pumpUntil (
        [&]
        {
            if (window == nullptr)
                return (last = "the window has gone"), false;
            last = apptest::mainWindowNotWhole (*window);
            if (!last.isEmpty())
                return false;
            if (window->getWidth() <= 1100)
                return (last = "not dragged larger: " + window->getBounds().toString()), false;
            auto* content = window->getMainComponent();
            for (auto* screen : content->getChildren())
                if (screen->isVisible() && content->getWidth() - screen->getWidth() > 1)
                    return (last = "a screen " + juce::String (screen->getWidth()) + " wide in a content " +
                                   juce::String (content->getWidth()) + " wide"),
                           false;
            return true;
        }))
        << last;
    testsupport::saveScreenshot (*window, "main_window_after_a_drag_of_its_corner");

    app.shutdown();
    testsupport::pumpUntil ([&] { return app.getMainWindow() == nullptr; });
}

TEST_F (ApplicationFixture, TitleBarIgnoresChangesOfTwoPixelsOrLess)
{
    OfflineApplication app;
    app.initialise ({});
    auto* window = app.getMainWindow();
    ConstVar::getInstance()->rate = 1.05f; // 31.5: within 2 pixels of 30
    window->updateTitleBar();
    EXPECT_EQ (window->getTitleBarHeight(), 30);
    ConstVar::getInstance()->rate = 1.5f;
    window->updateTitleBar();
    EXPECT_EQ (window->getTitleBarHeight(), 45);
    app.shutdown();
    testsupport::pumpUntil ([&] { return app.getMainWindow() == nullptr; });
}

TEST_F (ApplicationFixture, ShutdownWithoutInitialiseIsHarmless)
{
    // JUCE does this when another instance is already running.
    OfflineApplication app;
    app.shutdown();
    testsupport::pumpMessages (80);
    EXPECT_EQ (app.getMainWindow(), nullptr);
}
