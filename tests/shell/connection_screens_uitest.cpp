/*
 * Tests the connection screens and the link launchers behind their links. Each screen is built,
 * sized and clicked, then the message loop is pumped so posted work runs before results are
 * checked; links go to the fixture's RecordingLauncher and warnings to its RecordingDialogs.
 * LinkLauncher decides which addresses may open, SystemLinkLauncher turns one into an xdg-open
 * command, and ReportingLinkLauncher wraps another launcher and warns with the address when
 * opening fails or is refused. PATH is pointed at an empty or scripted folder to control what
 * xdg-open does, and restored afterwards.
 */
#include "constants/SupportLinks.h"
#include "shell/ConnectionScreens.h"
#include "shell/ShellFixtures.h"
#include "widgets/PictureLoader.h"
#include "widgets/WidgetFixtures.h"

using shelltest::RecordingDialogs;
using shelltest::RecordingLauncher;

namespace
{
struct ScreensTest : testing::Test
{
    // Puts the UI scale back to 1.0 so a scale set by one case cannot leak into the next.
    ~ScreensTest() override { ConstVar::getInstance()->rate = 1.0f; }
    widgetstest::ScopedPictureFolder pictures;
    RecordingDialogs dialogs;
    RecordingLauncher launcher;
};
} // namespace

TEST_F (ScreensTest, LayoutAtTheDesignSizeAndWider)
{
    DisconnectedView disconnected (launcher);
    disconnected.setSize (1020, 600);
    // At the 1020 design width the 256-wide info button is centred: (1020 - 256) / 2 = 382; the
    // help link spans the full width.
    EXPECT_EQ (disconnected.getInfoButton().getBounds(), juce::Rectangle<int> (382, 406, 256, 35));
    EXPECT_EQ (disconnected.getHelpLink().getBounds(), juce::Rectangle<int> (0, 460, 1020, 35));

    ConnectedView connected;
    connected.setSize (1530, 900);
    // A screen takes its scale from its width and leaves the UI scale alone.
    EXPECT_FLOAT_EQ (ConstVar::getInstance()->rate, 1.0f);
    // A 1530 width is 1.5 times the design width, and the 156-wide button stays centred: (1530 -
    // 156) / 2 = 687.
    EXPECT_EQ (connected.getUpdateButton().getBounds(), juce::Rectangle<int> (687, 720, 156, 45));

    // The tips and the help window take the UI scale the main component set.
    widgetstest::ScopedScale scale (1.5f);
    DemoVersionTip tips;
    tips.setSize (1530, 900);
    // Centred at this width: (1530 - 90) / 2 = 735.
    EXPECT_EQ (tips.getOkButton().getBounds(), juce::Rectangle<int> (735, 45, 90, 40));

    DisconnectedInfoView info (launcher);
    info.setSize (900, 907);
    EXPECT_EQ (info.getCloseButton().getBounds(), juce::Rectangle<int> (825, 15, 52, 52));
    EXPECT_EQ (info.getDownloadLink().getBounds(), juce::Rectangle<int> (690, 824, 195, 45));
}

TEST_F (ScreensTest, UpdateButtonRaisesItsCallback)
{
    ConnectedView view;
    view.setSize (1020, 600);
    int updates = 0;
    view.setUpdateCallback ([&] { ++updates; });
    view.getUpdateButton().setVisible (true);
    view.getUpdateButton().triggerClick();
    // The click is delivered through the message loop, so the callback count is only checked after
    // pumping.
    testsupport::pumpMessages (10);
    EXPECT_EQ (updates, 1);
    // The cautions are the firmware update's (FirmwareChoice): the screen
    // itself asks nothing.
    EXPECT_TRUE (dialogs.shown.isEmpty());

    // Shown or hidden a turn later, from any thread.
    view.getUpdateButton().setVisible (false);
    // The request is posted: visibility does not change until the loop runs.
    view.updateButtonHidden (false);
    EXPECT_FALSE (view.getUpdateButton().isVisible());
    testsupport::pumpMessages (10);
    EXPECT_TRUE (view.getUpdateButton().isVisible());
}

TEST_F (ScreensTest, LinksOpenThroughOurLauncher)
{
    DisconnectedView view (launcher);
    view.setSize (1020, 600);
    // The help link and the download link both go to the support page, so the launcher records the
    // same address twice.
    view.getHelpLink().triggerClick();
    testsupport::pumpMessages (10);
    DisconnectedInfoView info (launcher);
    info.getDownloadLink().triggerClick();
    testsupport::pumpMessages (10);
    EXPECT_EQ (launcher.opened, juce::StringArray (SupportLinks::supportPage, SupportLinks::supportPage));
    EXPECT_TRUE (LinkLauncher::isOpenable (SupportLinks::supportPage));
}

TEST_F (ScreensTest, TheTipsOverlayLeavesForGood)
{
    juce::Component parent;
    DemoVersionTip tips;
    parent.addAndMakeVisible (tips);
    // OK removes the tip from its parent once the posted click has run; showing it again
    // afterwards does not put it back.
    tips.getOkButton().triggerClick();
    testsupport::pumpMessages (10);
    EXPECT_EQ (tips.getParentComponent(), nullptr);
    tips.setVisible (true);
    EXPECT_EQ (parent.getNumChildComponents(), 0);
}

TEST_F (ScreensTest, EveryPictureOfTheScreensIsAskedForByName)
{
    // Starts from an empty record of pictures asked for but not found, so the check below sees
    // only names from these four paints.
    clearMissingPictures();
    DisconnectedView disconnected (launcher);
    ConnectedView connected;
    DemoVersionTip tips;
    DisconnectedInfoView info (launcher);
    for (juce::Component* c : std::initializer_list<juce::Component*>{&disconnected, &connected, &tips, &info})
    {
        c->setSize (1020, 600);
        widgetstest::paintAlone (*c);
    }
    const auto missing = missingPictures();
    // Each name must appear exactly as written, which shows the screens ask for it by that name.
    for (const auto* name : {"Background/connected.png", "Background/disconnected.png",
                             "Background/disconnected_background.png", "Background/tips", "ButtonImage/Update_1.png",
                             "ButtonImage/info.png", "ButtonImage/close.png", "ButtonImage/en_launch_btn_ok.png"})
        EXPECT_TRUE (missing.contains (name)) << name;
    // Cleared again so later tests start from an empty record.
    clearMissingPictures();
}

TEST (LinkLauncher, OpensOnlyPlainWebAddresses)
{
    struct Case
    {
        const char* address;
        bool openable;
    };
    // Only http or https addresses with a host are openable; an empty host, a host starting with a
    // dash, a space, shell characters, a newline, other schemes and bare paths are all refused.
    const Case cases[] = {
        {"https://support.lumora-deck.example/connection", true},
        {"http://example.org/a?b=c&d=e", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"https://", false},
        {"https://-oProxyCommand=x", false},
        {"https://example.org/a b", false},
        {"https://example.org/$(reboot)'", false},
        {"https://example.org/\nsecond", false},
        {"", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.address);
        EXPECT_EQ (LinkLauncher::isOpenable (c.address), c.openable);
        // An openable address becomes the xdg-open command with the address as its single
        // argument; a refused one gives an empty command, so nothing is run.
        const auto command = SystemLinkLauncher::commandFor (c.address);
        if (c.openable)
        {
            EXPECT_EQ (command, juce::StringArray ("xdg-open", c.address));
        }
        else
        {
            EXPECT_TRUE (command.isEmpty());
        }
    }
}

TEST (LinkLauncher, APageThatCannotBeOpenedIsReportedWithItsAddress)
{
    // No desktop opener on the path: the system launcher fails instead of
    // pretending.
    const auto savedPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    // With PATH holding only an empty folder, xdg-open cannot be found and open returns false;
    // PATH is restored right after each open.
    testsupport::ScopedTempHome emptyBin; // an empty folder
    ::setenv ("PATH", emptyBin.folder.getFullPathName().toRawUTF8(), 1);
    SystemLinkLauncher system;
    const bool opened = system.open ("https://support.lumora-deck.example/connection");
    ::setenv ("PATH", savedPath.toRawUTF8(), 1);
    EXPECT_FALSE (opened);

    RecordingDialogs dialogs;
    juce::LookAndFeel_V4 look;
    ReportingLinkLauncher reporting (system, dialogs, look);
    ::setenv ("PATH", emptyBin.folder.getFullPathName().toRawUTF8(), 1);
    EXPECT_FALSE (reporting.open ("https://example.org/page"));
    ::setenv ("PATH", savedPath.toRawUTF8(), 1);
    // The recorded dialog reads kind, title, then message, the message ending with the address.
    EXPECT_EQ (dialogs.shown,
               juce::StringArray ("warning WARNING / The page could not be opened:\nhttps://example.org/page"));

    // Refused addresses are reported too; an opened page says nothing.
    RecordingLauncher working;
    ReportingLinkLauncher reportingWorking (working, dialogs, look);
    // Opened pages add no dialog, so the refused file address is the second warning shown.
    EXPECT_TRUE (reportingWorking.open ("https://example.org/ok"));
    EXPECT_FALSE (reportingWorking.open ("file:///etc/passwd"));
    EXPECT_EQ (dialogs.shown.size(), 2);
    EXPECT_EQ (dialogs.shown[1], "warning WARNING / The page could not be opened:\nfile:///etc/passwd");
}

// xdg-open starts, finds no browser and ends with an error: the page is
// reported once it has ended; a page it opened is not.
TEST (LinkLauncher, AStarterThatEndsWithAnErrorIsReportedWithTheAddress)
{
    testsupport::ScopedTempHome bin;
    // A script named xdg-open is put first on PATH so the system launcher runs it.
    const auto starter = bin.folder.getChildFile ("xdg-open");
    const auto savedPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    ::setenv ("PATH", (bin.folder.getFullPathName() + ":" + savedPath).toRawUTF8(), 1);

    struct Case
    {
        const char* script;
        const char* address;
        bool reported;
    };
    const Case cases[] = {
        {"exit 3", "https://example.org/manual", true},
        {"exit 0", "https://example.org/opened", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.address);
        // It leaves a mark as it ends.
        const auto ended = bin.folder.getChildFile ("ended");
        ended.deleteFile();
        // The script marks the ended file before exiting with the case's code, so the test can
        // tell when it has finished.
        ASSERT_TRUE (starter.replaceWithText ("#!/bin/sh\ntouch '" + ended.getFullPathName() + "'\n" + c.script + "\n",
                                              false, false, "\n"));
        ASSERT_TRUE (starter.setExecutePermission (true));
        SystemLinkLauncher system;
        RecordingDialogs dialogs;
        juce::LookAndFeel_V4 look;
        ReportingLinkLauncher reporting (system, dialogs, look);
        // Open returns true in both cases because the starter did start; an error exit is only
        // known later and is reported from the message loop.
        EXPECT_TRUE (reporting.open (c.address));
        const auto expected = juce::String ("warning WARNING / The page could not be opened:\n") + c.address;
        if (c.reported)
        {
            EXPECT_TRUE (testsupport::pumpUntil ([&] { return dialogs.shown.size() == 1; }));
            EXPECT_EQ (dialogs.shown, juce::StringArray (expected));
        }
        else
        {
            // After the script has ended, 300 more messages are pumped so that a late report would
            // have had time to arrive.
            ASSERT_TRUE (testsupport::pumpUntil ([&] { return ended.exists(); }));
            testsupport::pumpMessages (300);
            EXPECT_TRUE (dialogs.shown.isEmpty());
        }
    }
    ::setenv ("PATH", savedPath.toRawUTF8(), 1);
}
