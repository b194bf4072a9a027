#pragma once

#include "device/context/ConnectionRoad.h"

#include <utility>

namespace testsupport
{
// Stands in for the main component's window half of the connection road:
// writes down what the road asks of it, one line each, and handles the
// command messages the road posts as the main component does, a turn of the
// clock later.
struct ShellStandIn : ConnectionRoad::Shell
{
    explicit ShellStandIn (Scheduler& s) : scheduler (s) {}

    void postCommandMessage (int id) override
    {
        add ("post " + juce::String (id));
        scheduler.post ([this, id] { handleCommandMessage (id); });
    }
    void handleCommandMessage (int id)
    {
        if (road == nullptr)
            return;
        if (id == ConnectionRoad::MSG_REQUEST_GLOBAL_SETTINGS)
            road->requestGlobalSettings();
        else if (id == ConnectionRoad::MSG_QUERY_DEVICE_READY)
            road->queryDeviceReady();
        else if (id == ConnectionRoad::MSG_PRESETS_LOADED)
            ++presetsLoaded;
    }
    void showConnectedScreen() override { add ("showConnectedScreen"); }
    void setUpdateButtonHidden (bool hidden) override { add ("setUpdateButtonHidden " + juce::String ((int)hidden)); }
    void showReadOutScreens() override { add ("showReadOutScreens"); }
    void closeTransferWindow() override { add ("closeTransferWindow"); }
    void closeOpenWindows() override { add ("closeOpenWindows"); }
    void exportPresetChoose() override { add ("exportPresetChoose"); }
    int takePatchSettingsAction() override
    {
        add ("takePatchSettingsAction");
        return std::exchange (patchSettingsAction, 0);
    }
    void openSavePatchWindow() override { add ("openSavePatchWindow"); }
    void openControlSettingsWindow() override { add ("openControlSettingsWindow"); }
    void showDisconnected() override { add ("showDisconnected"); }
    void showIRFileUnsupported (const juce::String& fileName) override { add ("showIRFileUnsupported " + fileName); }

    void add (const juce::String& line)
    {
        if (logging)
            events.add (line);
    }
    int count (const juce::String& line) const
    {
        int n = 0;
        for (const auto& e : events)
            n += e == line ? 1 : 0;
        return n;
    }
    // Forgets what it heard, as a fresh stand-in.
    void clear()
    {
        events.clear();
        presetsLoaded = 0;
        patchSettingsAction = 0;
    }

    Scheduler& scheduler;
    ConnectionRoad* road = nullptr;
    // Off where only the road's going on matters (fuzzing).
    bool logging = true;
    juce::StringArray events;
    int presetsLoaded = 0;
    int patchSettingsAction = 0;
};
} // namespace testsupport
