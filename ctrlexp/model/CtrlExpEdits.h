#pragma once

#include "ctrlexp/model/CtrlExpRules.h"
#include "device/reports/HostEdits.h"
#include "device/stores/PresetManager.h"

// The CTRL/EXP page's edits of the current patch: each writes the edit
// buffer, then sends its one command through HostEdits, which tells every
// view presetEdited (true). Assignment i is 0..2, target j 0..3, flag k
// 0..11; other indexes change and send nothing. Message thread only.
class CtrlExpEdits
{
public:
    CtrlExpEdits (MIDIMSGProcess& engine, PresetManager& presets);

    PatchRecord& record() noexcept { return presets.getEditBuffer(); }

    void setAssignSwitch (int i, int value);
    // Returns the module now targeted when the value is a chain position
    // holding one: its type and algorithm are stored and its parameter reset
    // to 0 (only the choice is sent).
    std::optional<CtrlExpRules::Module> setAssignModule (int i, int value);
    void setAssignParam (int i, int paramId);
    void setSwitchTarget (int k, bool on);

    // As setAssignModule, for a target; its range and curve stay.
    std::optional<CtrlExpRules::Module> setTargetModule (int j, int value);
    void setTargetParam (int j, int paramId);
    void setTargetMin (int j, double value);
    void setTargetMax (int j, double value);
    void setTargetCurve (int j, int curve);

private:
    std::optional<CtrlExpRules::Module> targetModule (RecordField type, RecordField algorithm, RecordField param,
                                                      int index, int value);

    HostEdits edits;
    PresetManager& presets;
};
