#pragma once

#include "constants/ConstVar.h"
#include "ctrlexp/ControlAndEXP.h"
#include "ctrlexp/CtrlExpFixtures.h"

namespace ctrlexptest
{
// The CTRL/EXP window's content on a connected unit, at the window's size,
// target 0's synced knob showing note divisions (for the skin walk).
struct CtrlExpScreen : juce::Component
{
    explicit CtrlExpScreen (const DataManager& data)
    {
        rig.edit().setFloat (PatchRecord::moduleParams.at (0, 11), 1.0f);
        host = std::make_unique<ControlAndEXP> (CtrlExpServices{rig.engine, rig.presets, rig.irs, data});
        auto& page = host->getCurrentSettings();
        page.setupRangeBoxes (page.getTargets()[0].paramCombo->getSelectedId() - 1, 0);
        addAndMakeVisible (*host);
        const double rate = ConstVar::getInstance()->rate;
        setSize ((int)(830 * rate), (int)(460 * rate));
    }
    void resized() override { host->setBounds (getLocalBounds()); }

    CtrlExpRig rig;
    std::unique_ptr<ControlAndEXP> host;
};
} // namespace ctrlexptest
