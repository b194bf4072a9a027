#pragma once

#include "app/kr60Application.h"
#include "constants/ConstVar.h"
#include "shell/ShellFixtures.h"
#include "shell/WholeWindow.h"
#include "simunit/SimulatedUnit.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"
#include "support/WindowSupport.h"
#include "update/UpdateFixtures.h"

#include <gtest/gtest.h>

namespace apptest
{
// The application object refuses to exist outside a standalone app; the
// UI scale starts and ends at 1.
struct ApplicationFixture : testing::Test
{
    ApplicationFixture() { ConstVar::getInstance()->rate = 1.0f; }
    ~ApplicationFixture() override { ConstVar::getInstance()->rate = 1.0f; }
    testsupport::StandaloneForX standalone;
    testsupport::ScopedTempHome home;
};

// The program as it starts, but asking no update service: tests reach no
// network. Beside any other run on the machine: JUCE's lock against a
// second instance is the machine's.
struct OfflineApplication : kr60Application
{
    bool moreThanOneInstanceAllowed() override { return true; }
    MainComponent* createMainComponent() override
    {
        MainComponent::Wiring wiring;
        wiring.updateService = UpdateService::none();
        return new MainComponent (wiring);
    }
};

// The program started as a user starts it, offline, through JUCE's entry
// as its main goes (the test's pumps are its loop), and shut down through
// it as the scope ends, however the test left it.
struct StartedProgram
{
    StartedProgram() { EXPECT_TRUE (entry().initialiseApp()) << "the program's start asked to quit"; }
    ~StartedProgram()
    {
        entry().shutdownApp();
        testsupport::pumpUntil ([&] { return app.getMainWindow() == nullptr; });
    }
    kr60Application::MainWindow* mainWindow() const { return app.getMainWindow(); }
    juce::JUCEApplicationBase& entry() { return app; }
    OfflineApplication app;
};

// The main window on the simulated unit, not plugged in, asking at start a
// loopback update service that offers three releases; its launcher only
// records the pages it is given.
struct MainWindowAskingForUpdates
{
    testsupport::ScopedStagedResources resources;
    testsupport::LoopbackHttpServer server{[] (const juce::String&) {
        return testsupport::LoopbackHttpServer::Reply{200, updatefixtures::threeReleases};
    }};
    ManualScheduler clock;
    simunit::SimulatedUnit unit{clock};
    shelltest::RecordingLauncher launcher;
    std::unique_ptr<kr60Application::MainWindow> window = std::make_unique<kr60Application::MainWindow> (
        kr60Application::windowTitle ("Lumora Deck", "1.0.2"),
        [this]
        {
            MainComponent::Wiring wiring;
            wiring.transport = &unit;
            wiring.clock = &clock;
            wiring.launcher = &launcher;
            wiring.updateService =
                UpdateService::at (server.address ("/software_info/tp5/public/index.php?s=/getAppInfo/6/1.0.2"));
            return new MainComponent (wiring);
        });
};

// What of the main window's interface is not whole in the window, or not
// at the UI scale; empty when all is.
inline juce::String mainWindowNotWhole (kr60Application::MainWindow& window)
{
    if (WholeWindow::stateOf (window) == WholeWindow::State::passing)
        return "still judging its size at " + window.getBounds().toString();
    auto* content = window.getMainComponent();
    const auto rate = ConstVar::getInstance()->rate;
    const auto area = window.getLocalBounds();
    if (content->getBounds() != window.getContentComponentBorder().subtractedFrom (area))
        return "the content at " + content->getBounds().toString() + " in a window of " + area.toString();
    for (auto* screen : content->getChildren())
    {
        if (!screen->isVisible())
            continue;
        const auto b = screen->getBounds();
        if (!content->getLocalBounds().contains (b))
            return "a screen at " + b.toString() + " in a content of " + content->getLocalBounds().toString();
        if (std::abs (b.getWidth() - ConstVar::designWidth * rate) > 1.0f ||
            std::abs (b.getHeight() - ConstVar::designHeight * rate) > 1.0f)
            return "a screen at " + b.toString() + " at the scale " + juce::String (rate);
        // Filling the content one way, in its middle the other.
        const auto spare = content->getLocalBounds().getCentre() - b.getCentre();
        if ((b.getWidth() < content->getWidth() - 1 && b.getHeight() < content->getHeight() - 1) ||
            std::abs (spare.x) > 1 || std::abs (spare.y) > 1)
            return "a screen at " + b.toString() + " in a content of " + content->getLocalBounds().toString();
    }
    const int titleBar = window.getTitleBarHeight();
    if (std::abs (titleBar - ConstVar::designTitleBarHeight * rate) > 2.5f)
        return "a title bar of " + juce::String (titleBar) + " at the scale " + juce::String (rate);
    return {};
}
} // namespace apptest
