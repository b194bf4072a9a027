#pragma once

#include "device/context/ConnectionRoad.h"

#include <utility>

namespace testsupport
{
// Stands in for the main component's window half of the connection road:
// writes down what the road asks of it, one line each, and carries out the
// steps the road posts as the main component does, a turn of the clock later.
struct ShellStandIn : ConnectionRoad::Shell
{
    explicit ShellStandIn (Scheduler& s) : scheduler (s) {}

    using Step = ConnectionRoad::Step;

    void post (Step step) override
    {
        add ("post " + nameOf (step));
        scheduler.post ([this, step] { carryOut (step); });
    }
    void carryOut (Step step)
    {
        if (road == nullptr)
            return;
        if (step == Step::requestGlobalSettings)
            road->requestGlobalSettings();
        else if (step == Step::presetsLoaded)
            ++presetsLoaded;
    }
    static juce::String nameOf (Step step)
    {
        switch (step)
        {
        case Step::presetsLoaded:
            return "presetsLoaded";
        case Step::requestGlobalSettings:
            return "requestGlobalSettings";
        case Step::updateModeEntered:
            return "updateModeEntered";
        case Step::readyInUpdateMode:
            return "readyInUpdateMode";
        }
        return {};
    }
    void showConnectedScreen() override { add ("showConnectedScreen"); }
    void setUpdateButtonHidden (bool hidden) override { add ("setUpdateButtonHidden " + juce::String ((int)hidden)); }
    void showReadOutScreens() override { add ("showReadOutScreens"); }
    void closeTransferWindow() override { add ("closeTransferWindow"); }
    void closeOpenWindows() override { add ("closeOpenWindows"); }
    void showDisconnected() override { add ("showDisconnected"); }
    void uploadCutShort (const CutShortBatch& batch) override
    {
        add ("uploadCutShort " + juce::String (batch.kind == CutShortBatch::Kind::irUpload ? "IR" : "import") +
             " reached [" + batch.reached.joinIntoString ("|") + "] not [" + batch.notConfirmed.joinIntoString ("|") +
             "]");
    }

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
    }

    Scheduler& scheduler;
    ConnectionRoad* road = nullptr;
    // Off where only the road's going on matters (fuzzing).
    bool logging = true;
    juce::StringArray events;
    int presetsLoaded = 0;
};
} // namespace testsupport
