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
#include <deque>

namespace
{
// Hands what the host sends to the unit one message at a time, a few
// milliseconds apart, in order; everything else passes straight through.
class PacedTransport : public MidiTransport, private juce::Timer
{
public:
    PacedTransport (MidiTransport& inner, int paceMs) : inner (inner) { startTimer (paceMs); }
    ~PacedTransport() override { stopTimer(); }

    juce::Array<Port> getInputPorts() override { return inner.getInputPorts(); }
    juce::Array<Port> getOutputPorts() override { return inner.getOutputPorts(); }
    std::unique_ptr<Input> openInput (const juce::String& id, InputCallback callback) override
    {
        return inner.openInput (id, std::move (callback));
    }
    std::unique_ptr<Output> openOutput (const juce::String& id) override
    {
        auto output = inner.openOutput (id);
        if (output == nullptr)
            return nullptr;
        return std::make_unique<PacedOutput> (*this, std::move (output));
    }

private:
    struct PacedOutput : Output
    {
        PacedOutput (PacedTransport& t, std::unique_ptr<Output> o) : owner (t), output (std::move (o)) {}
        ~PacedOutput() override { owner.forget (output.get()); }
        juce::String getName() const override { return output->getName(); }
        void sendMessageNow (const juce::MidiMessage& m) override { owner.queue.push_back ({output.get(), m}); }
        PacedTransport& owner;
        std::unique_ptr<Output> output;
    };

    void forget (Output* output)
    {
        queue.erase (std::remove_if (queue.begin(), queue.end(), [output] (auto& q) { return q.first == output; }),
                     queue.end());
    }

    void timerCallback() override
    {
        if (queue.empty())
            return;
        auto [output, message] = queue.front();
        queue.pop_front();
        output->sendMessageNow (message);
    }

    MidiTransport& inner;
    std::deque<std::pair<Output*, juce::MidiMessage>> queue;
};

struct PacedUnit
{
    static constexpr int plugInAfterMs = 3000;
    static constexpr int paceMs = 5;

    PacedUnit()
    {
        model.fillVaried();
        serveDownloadsFromModel (bulk, model);
        unit.onFailure = [] (const juce::String& why) { juce::Logger::writeToLog ("simulated unit received " + why); };
        plugTimer = clock.createTimer (
            [this]
            {
                plugTimer->stopTimer();
                juce::Logger::writeToLog ("simulated unit plugged in");
                unit.plugIn();
            });
        plugTimer->startTimer (plugInAfterMs);
    }

    JuceScheduler clock;
    simunit::SimulatedUnit unit{clock};
    simunit::UnitModel model;
    simunit::ModelUnit modelUnit{unit, model};
    simunit::SimBulkTransfers bulk{unit};
    PacedTransport paced{unit, paceMs};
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
        ResourceFolderSeam::overrideRoot (LUMORA_STAGED_RESOURCES);
        unit = std::make_unique<PacedUnit>();
        MainComponent::Wiring wiring;
        wiring.transport = &unit->paced;
        wiring.clock = &unit->clock;
        wiring.updateService = UpdateService::none();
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
