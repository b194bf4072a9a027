#pragma once

#include "device/DeviceContext.h"
#include "simunit/DeviceLinkRig.h"
#include "simunit/ModelUnit.h"
#include "simunit/RecordingListener.h"

namespace juce
{
// Readable failures of event list comparisons.
inline void PrintTo (const StringArray& a, std::ostream* os) { *os << "[" << a.joinIntoString (" | ") << "]"; }
} // namespace juce

namespace simunit
{
// Writes down the events of the unit's reports, one line each, with their
// arguments ("globalGeneralSettingValueChanged 00000802 -61").
struct ReportRecorder : public RecordingListener
{
    using RecordingListener::RecordingListener;

    static juce::String hex (int code) { return juce::String::toHexString (code).paddedLeft ('0', 8); }

    void globalSettingsLoaded() override { add ("globalSettingsLoaded"); }
    void globalGeneralSettingValueChanged (int code, short value) override
    {
        add ("globalGeneralSettingValueChanged " + hex (code) + " " + juce::String (value));
    }
    void MIDIListener_MIDIValueChanged (int code, short value) override
    {
        add ("MIDIValueChanged " + hex (code) + " " + juce::String (value));
    }
    void MIDIListener_globalEQValueChanged (short index, float value) override
    {
        add ("globalEQValueChanged " + juce::String (index) + " " + juce::String (value));
    }
    void MIDIListener_globalEQSwitchChanged (int code, short value) override
    {
        add ("globalEQSwitchChanged " + hex (code) + " " + juce::String (value));
    }
    void moduleAlgorithmChanged (short m) override { add ("moduleAlgorithmChanged " + juce::String (m)); }
    void chainRoutingChanged() override { add ("chainRoutingChanged"); }
    void presetListItemChanged (int mode, short index) override
    {
        add ("presetListItemChanged " + juce::String (mode) + " " + juce::String (index));
    }
    void presetSaved (short index) override { add ("presetSaved " + juce::String (index)); }
    void currentPresetUpdated() override { add ("currentPresetUpdated"); }
    void irNamesUpdated (short slot, bool all) override
    {
        add ("irNamesUpdated " + juce::String (slot) + " " + juce::String ((int)all));
    }
    void presetWillChange() override { add ("presetWillChange"); }
    void updateExpViewDataListener (int code, short index) override
    {
        add ("updateExpViewDataListener " + hex (code) + " " + juce::String (index));
    }
    void currentPresetNumberChanged (short index) override
    {
        add ("currentPresetNumberChanged " + juce::String (index));
    }
    void lockScreenListener() override { add ("lockScreenListener"); }
    void resetFactoryListener (bool done) override { add ("resetFactoryListener " + juce::String ((int)done)); }
    void chainNodeValueChanged (int which, short value) override
    {
        add ("chainNodeValueChanged " + juce::String (which) + " " + juce::String (value));
    }
    void transferProgress (short current, short total) override
    {
        add ("transferProgress " + juce::String (current) + " " + juce::String (total));
    }
    void transferFinished() override { add ("transferFinished"); }
    void dspUsageChanged (int value) override { add ("dspUsageChanged " + juce::String (value)); }
    void algorithmStateChanged (int category, int code, int value) override
    {
        add ("algorithmStateChanged " + juce::String (category) + " " + hex (code) + " " + juce::String (value));
    }
    void moduleParameterChanged (short m, short p) override
    {
        add ("moduleParameterChanged " + juce::String (m) + " " + juce::String (p));
    }
    void patchVolumeChanged() override { add ("patchVolumeChanged"); }
    void patchTempoChanged() override { add ("patchTempoChanged"); }
    void dspOverloadListener (bool overloaded) override
    {
        add ("dspOverloadListener " + juce::String ((int)overloaded));
    }
    void dataRequestStateChanged (bool show, juce::String title, juce::String message) override
    {
        add ("dataRequestStateChanged " + juce::String ((int)show) + " [" + title + "] [" + message + "]");
    }
    void deviceTextReceived (juce::String text, int index) override
    {
        add ("deviceTextReceived " + juce::String (index) + " [" + text + "]");
    }
    void deviceStatusReceived (const juce::MidiMessage& m) override
    {
        add ("deviceStatusReceived " + juce::String (m.getRawDataSize()));
    }
    void deviceStatusShortReceived (const juce::MidiMessage& m) override
    {
        add ("deviceStatusShortReceived " + juce::String (m.getRawDataSize()));
    }
};

// The shell's start of the read-out: in normal mode, once the unit is ready.
struct ReadOutStarter : public MIDIListener
{
    ReadOutStarter (MIDIMSGProcess& e, DeviceDataLink& l) : engine (e), link (l) { engine.addListener (this); }
    ~ReadOutStarter() override { engine.removeListener (this); }
    void deviceReady (bool) override
    {
        if (enabled && engine.deviceMode == 1)
            link.readOut.start();
    }
    MIDIMSGProcess& engine;
    DeviceDataLink& link;
    bool enabled = true;
};

// A device context without a connection road (the report groups' tests play
// its part and start the read-out themselves), a simulated unit with varied
// data of its own behind it, on a test clock.
struct DataLinkRig
{
    DataLinkRig() { model.fillVaried(); }

    // Advances the clock by whole ticks.
    void ticks (int count) { clock.advance (count * MIDIManager::tickIntervalMs); }
    // Plugs the unit in and runs until it has answered the readiness query.
    void connect()
    {
        unit.plugIn();
        for (int i = 0; i < 40 && !manager.isCanSendUserMsg; ++i)
            ticks (1);
    }

    // Connects without starting the read-out.
    void connectQuietly()
    {
        starter.enabled = false;
        connect();
        starter.enabled = true;
    }
    // Sends what the unit has to say and lets the host handle it.
    void deliver() { clock.runPending(); }

    ManualScheduler clock;
    SimulatedUnit unit{clock};
    DeviceContext device{unit, clock, nullptr};
    MIDIManager& manager = device.getManager();
    MIDIMSGProcess& engine = device.getEngine();
    PresetManager& presets = device.getPresets();
    ZDGlobalManager& globals = device.getGlobals();
    ZDIRManager& irs = device.getIRs();
    DeviceDataLink& link = device.getLink();
    RoadStandIn shell{engine};
    UnitModel model;
    ModelUnit modelUnit{unit, model};
    ReadOutStarter starter{engine, link};
};
} // namespace simunit
