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
// The rig's clock. It can hold the program's threads at their hand-over:
// while held, a call posted from a thread other than the message thread
// waits until released (or `realMs` of the machine's time have passed), so
// the thread that posts it has not ended.
class HoldingClock : public ManualScheduler
{
public:
    void post (std::function<void()> call) override
    {
        if (held && !juce::MessageManager::existsAndIsCurrentThread())
            released.wait (holdMs);
        ManualScheduler::post (std::move (call));
    }

    void hold (int realMs)
    {
        released.reset();
        holdMs = realMs;
        held = true;
    }

    void release()
    {
        held = false;
        released.signal();
    }

private:
    std::atomic<bool> held{false};
    std::atomic<int> holdMs{0};
    juce::WaitableEvent released{true};
};

// The program's main window and main component on the simulated unit and a
// test clock, with dialogs and links answered by the test (or the program's
// own alerts on the screen, when asked for). The unit serves every download
// from its model; the raw messages the host sends are kept.
struct ShellRig
{
    // `firmwareRead`, when set, reads the files the update's chooser gives.
    explicit ShellRig (bool programDialogs = false, FirmwareFileLoader::WatchedRead firmwareRead = {})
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
        wiring.firmwareRead = std::move (firmwareRead);
        window = std::make_unique<kr60Application::MainWindow> (kr60Application::windowTitle ("Lumora Deck", "1.0.2"),
                                                                [wiring] { return new MainComponent (wiring); });
        main = window->getMainComponent();
        testsupport::pumpMessages (20);
    }

    ~ShellRig()
    {
        endProgramThreads();
        window = nullptr;
        testsupport::pumpMessages (20);
    }

    // One tick of the device link, then whatever it posted to the window side.
    void tick (int ms = MIDIManager::tickIntervalMs)
    {
        awaitProgramThreads();
        clock.advance (ms);
        testsupport::pumpMessages (2);
        // An IR being converted, or a file the IR preview reads, on its
        // thread is back before the next tick.
        if (main == nullptr)
            return;
        const bool converted = awaitConversions() == OffThreadWork::Waited::ended;
        const bool previewRead = awaitPreviewRead() == OffThreadWork::Waited::ended;
        if (converted || previewRead)
        {
            clock.runPending();
            testsupport::pumpMessages (2);
        }
    }

    // The program's threads run in the machine's time, its watchdogs on this
    // clock: before the clock moves, their work has ended. An IR conversion,
    // the IR preview's file read and a chosen firmware file's read hand over
    // on this clock (the advance runs that first), the export's writer on
    // the message thread.
    // Each wait ends at `threadPatienceMs` with a failure that names the
    // thread; after one has, the rig waits for none again (the test has
    // failed, and every later tick would wait as long).
    void awaitProgramThreads()
    {
        if (main == nullptr)
            return;
        awaitConversions();
        awaitPreviewRead();
        awaitFirmwareRead();
        auto& files = main->getMainView().getController().getPatchFiles();
        if (!threadOutlasted && files.isExportWriting())
        {
            threadOutlasted = !testsupport::pumpUntil ([&files] { return !files.isExportWriting(); }, threadPatienceMs);
            EXPECT_FALSE (threadOutlasted) << "the export's writer has not ended in " << threadPatienceMs << " ms";
        }
    }

    OffThreadWork::Waited awaitConversions()
    {
        return awaitThread ("the IR conversion", [this] (int ms)
                            { return main->getMainView().getController().getIRImport().waitForConversions (ms); });
    }

    OffThreadWork::Waited awaitPreviewRead()
    {
        return awaitThread ("the IR preview's file read", [this] (int ms)
                            { return main->getMainView().getController().getIRImport().waitForPreviewRead (ms); });
    }

    OffThreadWork::Waited awaitFirmwareRead()
    {
        return awaitThread ("the chosen firmware file's read",
                            [this] (int ms) { return main->getFirmwareDialogs().waitForFileRead (ms); });
    }

    OffThreadWork::Waited awaitThread (const char* thread,
                                       const std::function<OffThreadWork::Waited (int timeoutMs)>& wait)
    {
        if (threadOutlasted)
            return OffThreadWork::Waited::running;
        const auto waited = testsupport::awaitThreads (thread, wait, threadPatienceMs);
        threadOutlasted = waited == OffThreadWork::Waited::running;
        return waited;
    }

    // The program's end joins its threads (it must not leave one running on
    // what it frees). Before it, the rig waits for them with its limit, so
    // one that has not ended fails the test, named, instead of hanging it;
    // then it lets go of its clock's hold and waits once more. A thread
    // still running after that would hang the join: the run ends there.
    void endProgramThreads()
    {
        if (main == nullptr)
            return;
        if (!threadOutlasted)
        {
            awaitConversions();
            awaitPreviewRead();
            awaitFirmwareRead();
        }
        if (!threadOutlasted)
            return;
        clock.release();
        threadOutlasted = false;
        threadPatienceMs = testsupport::patientMs;
        awaitConversions();
        awaitPreviewRead();
        awaitFirmwareRead();
        if (threadOutlasted)
            testsupport::endRun ("a program thread outlived the rig; its end would wait for it forever");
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
    HoldingClock clock;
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
    // How long a tick waits for the program's threads.
    int threadPatienceMs = testsupport::patientMs;
    bool threadOutlasted = false;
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
