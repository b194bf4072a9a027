/*
 * Applies the CTRL/EXP page's edits to the edit buffer and to the unit. Each setter does nothing
 * for an index outside its field's range. Otherwise it writes the buffer first, then sends the
 * matching command through edits. The two module setters also call targetModule, which resolves
 * the chosen module with CtrlExpRules::moduleAt. The result is written as type and algorithm, with
 * the parameter reset to 0, and it is returned so the caller can refill its lists. The caller gets
 * nullopt when the index is out of range or the value names no module.
 */
#include "ctrlexp/model/CtrlExpEdits.h"

#include "device/reports/PatchReports.h"

using R = PatchRecord;

CtrlExpEdits::CtrlExpEdits (MIDIMSGProcess& e, PresetManager& p) : edits (e, p), presets (p) {}

void CtrlExpEdits::setAssignSwitch (int i, int value)
{
    if (!R::controlAssignSwitch.contains (i))
        return;
    record().set (R::controlAssignSwitch.at (i), value);
    edits.send (PatchCommands::controlAssignSwitch (i, value));
}

std::optional<CtrlExpRules::Module> CtrlExpEdits::targetModule (RecordField type, RecordField algorithm,
                                                                RecordField param, int index, int value)
{
    // When no module is found, the raw module number has already been stored and sent by the
    // caller; only the derived fields stay untouched.
    auto module = CtrlExpRules::moduleAt (record(), value);
    if (!module)
        return std::nullopt;
    record().set (type.at (index), module->type);
    // Only the buffer is changed here; no command for type, algorithm or parameter is sent.
    record().set (param.at (index), 0);
    record().set (algorithm.at (index), module->algorithm);
    return module;
}

std::optional<CtrlExpRules::Module> CtrlExpEdits::setAssignModule (int i, int value)
{
    if (!R::controlAssignModule.contains (i))
        return std::nullopt;
    record().set (R::controlAssignModule.at (i), value);
    edits.send (PatchCommands::controlAssignModule (i, value));
    return targetModule (R::controlAssignModuleType, R::controlAssignAlgorithm, R::controlAssignParam, i, value);
}

void CtrlExpEdits::setAssignParam (int i, int paramId)
{
    if (!R::controlAssignParam.contains (i))
        return;
    record().set (R::controlAssignParam.at (i), paramId);
    edits.send (PatchCommands::controlAssignParam (i, paramId));
}

void CtrlExpEdits::setSwitchTarget (int k, bool on)
{
    if (!R::ctrlSwitchTargets.contains (k))
        return;
    record().set (R::ctrlSwitchTargets.at (k), on ? 1 : 0);
    // The command is built from the whole record, so it carries all switch-target flags after this
    // one was written.
    edits.send (PatchCommands::ctrlSwitchTargets (record()));
}

std::optional<CtrlExpRules::Module> CtrlExpEdits::setTargetModule (int j, int value)
{
    if (!R::ctrlExpTargetModule.contains (j))
        return std::nullopt;
    record().set (R::ctrlExpTargetModule.at (j), value);
    edits.send (PatchCommands::ctrlExpTargetModule (j, value));
    return targetModule (R::ctrlExpTargetModuleType, R::ctrlExpTargetAlgorithm, R::ctrlExpTargetParam, j, value);
}

void CtrlExpEdits::setTargetParam (int j, int paramId)
{
    if (!R::ctrlExpTargetParam.contains (j))
        return;
    record().set (R::ctrlExpTargetParam.at (j), paramId);
    edits.send (PatchCommands::ctrlExpTargetParam (j, paramId));
}

void CtrlExpEdits::setTargetMin (int j, double value)
{
    if (!R::ctrlExpTargetMin.contains (j))
        return;
    // Bounds are kept as float both in the buffer and in the command, so a double value is rounded
    // to float precision.
    const auto f = (float)value;
    record().setFloat (R::ctrlExpTargetMin.at (j), f);
    edits.send (PatchCommands::ctrlExpTargetMin (j, f));
}

void CtrlExpEdits::setTargetMax (int j, double value)
{
    if (!R::ctrlExpTargetMax.contains (j))
        return;
    const auto f = (float)value;
    record().setFloat (R::ctrlExpTargetMax.at (j), f);
    edits.send (PatchCommands::ctrlExpTargetMax (j, f));
}

void CtrlExpEdits::setTargetCurve (int j, int curve)
{
    if (!R::ctrlExpTargetCurve.contains (j))
        return;
    // The curve choice is an int in the UI but is stored and sent as a float.
    const auto f = (float)curve;
    record().setFloat (R::ctrlExpTargetCurve.at (j), f);
    edits.send (PatchCommands::ctrlExpTargetCurve (j, f));
}
