#pragma once

#include "app/MainComponent.h"
#include "simunit/ModelBulkStreams.h"
#include "simunit/ModelUnit.h"
#include "simunit/PacedTransport.h"
#include "support/LoopbackHttpServer.h"

namespace devapp
{
// Everything the development build runs the program on: the simulated unit
// with a believable state, plugged in after a while and heard at a pace
// that lets the progress windows be seen; it stores what is uploaded,
// reports its firmware version and, once updated, the new one. Beside it a
// loopback update service answers the start-up query from the fixture in
// the repository, and a folder holds files to try: a firmware file for the
// unit, one for another model and an IR.
class DevUnit
{
public:
    struct Options
    {
        int plugInAfterMs = 3000;
        int paceMs = 5;
        int restartDelayMs = 1000;
        // Where the files to try are written.
        juce::File filesFolder;
        // The update service's answer, with "{server}" for the service's own
        // address; empty: the program asks no service.
        juce::File updateAnswer;
    };

    // The newest firmware the service names, and the version of the good file.
    static constexpr const char* newFirmware = "1.4.0";
    static constexpr const char* firmwareFileName = "Lumora Deck firmware 1.4.0.bin";
    static constexpr const char* otherModelFileName = "Another model's firmware.bin";
    static constexpr const char* irFileName = "Desk Cab 2x12.wav";
    // The service's path for this program's query.
    static const juce::String queryPath;

    explicit DevUnit (Options options);
    ~DevUnit();

    // The unit, its clock and the update service; dialogs and links are the
    // program's own unless the caller sets them.
    MainComponent::Wiring wiring();

    juce::File firmwareFile() const { return options.filesFolder.getChildFile (firmwareFileName); }
    juce::File otherModelFile() const { return options.filesFolder.getChildFile (otherModelFileName); }
    juce::File irFile() const { return options.filesFolder.getChildFile (irFileName); }
    // The service's address for `path`; empty when there is none.
    juce::String serviceAddress (const juce::String& path) const;

    JuceScheduler clock;
    simunit::SimulatedUnit unit{clock};
    simunit::UnitModel model;
    simunit::ModelUnit modelUnit{unit, model};
    simunit::SimBulkTransfers bulk{unit};
    simunit::PacedTransport paced;

private:
    testsupport::LoopbackHttpServer::Reply serve (const juce::String& target) const;
    void writeFiles();

    Options options;
    juce::String answerText;
    std::unique_ptr<testsupport::LoopbackHttpServer> service;
    std::unique_ptr<SchedulerTimer> plugTimer;

    JUCE_DECLARE_NON_COPYABLE (DevUnit)
};
} // namespace devapp
