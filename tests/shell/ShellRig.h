#pragma once

#include "app/EditorController.h"
#include "app/kr60Application.h"
#include "shell/ShellFixtures.h"
#include "simunit/ModelBulkStreams.h"
#include "simunit/ModelUnit.h"
#include "simunit/RoadRig.h"
#include "support/EngineTestAccess.h"
#include "support/WindowSupport.h"

namespace shelltest
{

// The program's main window and main component on the simulated unit and a
// test clock, with dialogs and links answered by the test (or the program's
// own alerts on the screen, when asked for). The unit serves every download
// from its model; the raw messages the host sends are kept.
struct ShellRig
{
    explicit ShellRig (bool programDialogs = false)
    {
        model.fillVaried();
        serveDownloadsFromModel (unitBulk, model);
        tap.onHostSent = [this] (const juce::MidiMessage& m)
        {
            const std::lock_guard<std::mutex> lock (sentLock);
            hostSent.add (juce::String::toHexString (m.getRawData(), m.getRawDataSize(), 0).toUpperCase());
        };
        MainComponent::Wiring wiring;
        wiring.transport = &tap;
        wiring.clock = &clock;
        wiring.dialogs = programDialogs ? nullptr : &dialogs;
        wiring.launcher = &launcher;
        wiring.updateService = UpdateService::none();
        window = std::make_unique<kr60Application::MainWindow> (kr60Application::windowTitle ("Lumora Deck", "1.0.2"),
                                                                [wiring] { return new MainComponent (wiring); });
        main = window->getMainComponent();
        testsupport::pumpMessages (20);
    }

    ~ShellRig()
    {
        window = nullptr;
        testsupport::pumpMessages (20);
    }

    // One tick of the device link, then whatever it posted to the window side.
    void tick (int ms = MIDIManager::tickIntervalMs)
    {
        awaitProgramThreads();
        clock.advance (ms);
        testsupport::pumpMessages (2);
        // An IR being converted on its thread is back before the next tick.
        if (main != nullptr && main->getMainView().getController().getIRImport().waitForConversions())
        {
            clock.runPending();
            testsupport::pumpMessages (2);
        }
    }

    // The program's threads run in the machine's time, its watchdogs on this
    // clock: before the clock moves, their work has ended. An IR conversion
    // and a chosen firmware file's read hand over on this clock (the
    // advance runs that first), the export's writer on the message thread.
    void awaitProgramThreads()
    {
        if (main == nullptr)
            return;
        auto& controller = main->getMainView().getController();
        controller.getIRImport().waitForConversions();
        main->getFirmwareDialogs().waitForFileRead();
        auto& files = controller.getPatchFiles();
        if (files.isExportWriting())
        {
            EXPECT_TRUE (testsupport::pumpUntil ([&files] { return !files.isExportWriting(); }))
                << "the export's writer has not ended";
        }
    }

    bool runUntil (const std::function<bool()>& done, int maxTicks = 200)
    {
        for (int i = 0; i < maxTicks && !done(); ++i)
            tick();
        return done();
    }

    // Plugs the unit in and runs the road until the editor shows.
    bool connect()
    {
        unit.plugIn();
        return runUntil ([this] { return main->getMainView().isVisible(); });
    }

    bool sent (const juce::String& hex)
    {
        const std::lock_guard<std::mutex> lock (sentLock);
        return hostSent.contains (hex);
    }

    // The link's events as the engine delivers them.
    template <auto event, typename... Args>
    void tell (Args&&... args)
    {
        EngineTestAccess::broadcast<event> (main->getDevice().getEngine(), std::forward<Args> (args)...);
        testsupport::pumpMessages (2);
    }

    testsupport::StandaloneForX standalone;
    testsupport::ScopedTempHome home;
    testsupport::ScopedStagedResources resources;
    ManualScheduler clock;
    simunit::SimulatedUnit unit{clock};
    simunit::FaultTransport faults{unit, clock};
    simunit::TapTransport tap{faults};
    simunit::UnitModel model;
    simunit::ModelUnit modelUnit{unit, model};
    simunit::SimBulkTransfers unitBulk{unit};
    RecordingDialogs dialogs;
    RecordingLauncher launcher;
    std::mutex sentLock;
    juce::StringArray hostSent;
    std::unique_ptr<kr60Application::MainWindow> window;
    MainComponent* main = nullptr;
};

// The main window read out from the simulated unit and showing the editor.
// The unit's model may be prepared before the connection.
struct EditorScreenRig : ShellRig
{
    explicit EditorScreenRig (const std::function<void (simunit::UnitModel&)>& prepare = {})
    {
        if (prepare)
            prepare (model);
        EXPECT_TRUE (connect());
        // The launch tips of a first start would cover the screen.
        main->getLaunchTips().setVisible (false);
        // The screen's release after the current patch.
        tick();
        unit.clearLog();
        dialogs.shown.clear();
    }

    MainView& view() { return main->getMainView(); }
    EditorController& controller() { return view().getController(); }
    MIDIMSGProcess& engine() { return main->getDevice().getEngine(); }
    PresetManager& presets() { return main->getDevice().getPresets(); }
    DeviceDataLink& link() { return main->getDevice().getLink(); }

    template <typename Window>
    Window* findWindow()
    {
        return testsupport::findWindow<Window>();
    }
};
} // namespace shelltest
