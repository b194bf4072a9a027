#include "app/ApplicationFixture.h"
#include "shell/ShellRig.h"
#include "support/LoopbackHttpServer.h"
#include "support/WindowSupport.h"
#include "update/UpdateFixtures.h"

#include <gtest/gtest.h>

// The program at start on its disconnected screen, asking a test server:
// the new-software prompt in the program's own alert window.
TEST (SoftwarePromptWindow, ThePromptOverTheDisconnectedScreen)
{
    testsupport::takeLoggedAssertions();
    {
        testsupport::StandaloneForX standalone;
        testsupport::ScopedTempHome home;
        apptest::MainWindowAskingForUpdates program;
        auto& window = program.window;

        auto* modal = juce::ModalComponentManager::getInstance();
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return modal->getNumModalComponents() > 0; }));
        testsupport::pumpMessages (200);
        auto* alert = dynamic_cast<juce::AlertWindow*> (modal->getModalComponent (0));
        ASSERT_NE (alert, nullptr);
        EXPECT_EQ (alert->getName(), "Software Update");
        shelltest::saveScreenshot ("update_software_prompt");

        // "Download Now" hands the release's page to the launcher.
        alert->exitModalState (1);
        testsupport::pumpMessages (100);
        EXPECT_EQ (program.launcher.opened, juce::StringArray ("https://a.example/110"));
        EXPECT_EQ (window->getMainComponent()->getVersions().getRecords().size(), 3);
        window = nullptr;
        testsupport::pumpMessages (100);
    }
    EXPECT_TRUE (testsupport::takeLoggedAssertions().isEmpty());
}
