// The program's interface on the simulated unit: the disconnected screen for
// a few seconds, then the unit plugs in and is read out with its answers
// paced, so the progress windows can be seen, and the editor screen follows.
// Its protocol failures are logged, not fatal. A development tool only.
#include "app/kr60Application.h"
#include "constants/ResourceFolder.h"
#include "simunit/ModelBulkStreams.h"
#include "simunit/ModelUnit.h"

#include <X11/Xlib.h>
#include <cstdio>

namespace
{
struct PacedUnit
{
    static constexpr int plugInAfterMs = 3000;
    static constexpr int answerDelayMs = 15;

    PacedUnit()
    {
        model.fillVaried();
        serveDownloadsFromModel (bulk, model);
        unit.onFailure = [] (const juce::String& why) { juce::Logger::writeToLog ("simulated unit received " + why); };
        simunit::FaultRates pace;
        pace.delayPercent = 100;
        pace.delayMs = answerDelayMs;
        unit.setRandomFaults (1, pace);
        plugTimer = clock.createTimer ([this] {
            plugTimer->stopTimer();
            unit.plugIn();
        });
        plugTimer->startTimer (plugInAfterMs);
    }

    JuceScheduler clock;
    simunit::SimulatedUnit unit{clock};
    simunit::UnitModel model;
    simunit::ModelUnit modelUnit{unit, model};
    simunit::SimBulkTransfers bulk{unit};
    std::unique_ptr<SchedulerTimer> plugTimer;
};

class DevApplication : public kr60Application
{
public:
    ~DevApplication() override
    {
        // The window's device link runs on the unit: it goes first.
        closeMainWindow();
        unit = nullptr;
    }

    const juce::String getApplicationName() override { return "Lumora Deck"; }
    bool moreThanOneInstanceAllowed() override { return true; }

protected:
    MainComponent* createMainComponent() override
    {
        ResourceFolderSeam::overrideRoot (LUMORA_SOURCE_RESOURCES);
        unit = std::make_unique<PacedUnit>();
        MainComponent::Wiring wiring;
        wiring.transport = &unit->unit;
        wiring.clock = &unit->clock;
        return new MainComponent (wiring);
    }

private:
    std::unique_ptr<PacedUnit> unit;
};
} // namespace

JUCE_CREATE_APPLICATION_DEFINE (DevApplication)

int main (int argc, char* argv[])
{
    if (auto* display = XOpenDisplay (nullptr))
        XCloseDisplay (display);
    else
    {
        std::fputs ("no graphical display could be opened (is DISPLAY set?).\n", stderr);
        return 1;
    }
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**)argv);
}
