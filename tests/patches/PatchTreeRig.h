#pragma once

#include "patches/ZDPresetTreeView.h"
#include "simunit/RoadRig.h"
#include "simunit/StoreExpectations.h"
#include "simunit/UnitCodes.h"
#include "support/EventRecorder.h"
#include "widgets/WidgetFixtures.h"

namespace patchtest
{
// The patch tree on its own against a simulated unit at the end of the
// connection road: every patch name and style in the store came from the
// unit's model, the current patch is loaded and the screen unlocked (as the
// editor's first refresh does).
struct PatchTreeRig
{
    // A scale of 0 keeps the one set.
    explicit PatchTreeRig (float scale = 1.0f) : scoped (scale)
    {
        EXPECT_TRUE (rig.connect());
        rig.engine.setDeviceScreenLocked (0, true);
        deliver();
        tree = std::make_unique<ZDPresetTreeView> (rig.device, viewEvents);
        tree->setSize (220, 600);
        rig.unit.clearLog();
    }

    // Lets the unit's answers arrive and the transfers they start finish.
    void deliver()
    {
        rig.clock.runPending();
        for (int i = 0; i < 20 && rig.engine.transmissionState() != TRANSMISSION_IDLE; ++i)
            rig.ticks (1);
    }

    ZDValueTreeItem* row (int slot) const
    {
        for (auto* r : tree->getTreeView().patchRows())
            if (r->getPatchIndex() == slot)
                return r;
        return nullptr;
    }

    // The frames the unit received since the log was last cleared, but the
    // handshake's and readiness query's.
    std::vector<simunit::SimFrame> frames() const
    {
        std::vector<simunit::SimFrame> out;
        for (const auto& r : rig.unit.receivedFrames())
            if (r.frame.command != CMD_HANDSHAKE && r.frame.command != CMD_QUERY_READY)
                out.push_back (r.frame);
        return out;
    }

    // Frames as "code:payload" in hex, the inner checksum of a running
    // transfer left out.
    juce::StringArray frameTexts() const
    {
        juce::StringArray out;
        for (const auto& f : frames())
        {
            juce::String payload;
            for (auto b : f.payload)
                payload << juce::String::toHexString ((int)b).paddedLeft ('0', 2);
            out.add (juce::String::toHexString ((juce::int64)f.command).paddedLeft ('0', 8) + ":" + payload);
        }
        return out;
    }

    int count (std::uint32_t command) const { return rig.unit.countReceived (command); }

    // The store's patches equal the unit's, slot by slot.
    void expectStoreMatchesUnit() const
    {
        simunit::expectNamesMatch (rig.link.stores, rig.model);
        EXPECT_EQ (rig.presets.getCurrentPatch(), rig.model.currentPatch);
    }

    // Marks every stored patch loaded, as if each had been read whole.
    void loadAll()
    {
        for (int i = 0; i < PresetManager::numPatches; ++i)
            rig.presets.getPatch (i).setDataLoaded (true);
    }

    struct KeepScale
    {
        explicit KeepScale (float rate)
        {
            if (rate > 0)
                ConstVar::getInstance()->rate = rate;
        }
        ~KeepScale() { ConstVar::getInstance()->rate = previous; }
        float previous = ConstVar::getInstance()->rate;
    } scoped;
    simunit::RoadRig rig;
    ViewEvents viewEvents;
    std::unique_ptr<ZDPresetTreeView> tree;
};

inline juce::MouseEvent mouseEvent (juce::Component& c, juce::ModifierKeys mods, juce::Point<float> at = {5, 5})
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &c, &c, now, at, now, 1, false);
}
} // namespace patchtest
