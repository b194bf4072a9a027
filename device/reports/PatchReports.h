#pragma once

#include "device/reports/ReportGroup.h"
#include "device/transfers/TransferJobs.h"

#include <array>
#include <map>
#include <optional>
#include <vector>

// The unit's reports about the current patch, and its replies to patch-name
// requests. Each report writes its field or block into a target record; live
// reports choose it with PresetManager::receiveTarget, and a bulk download can
// replay its records into a record of its own through apply().
class PatchReports : public ReportGroup
{
public:
    PatchReports (MIDIMSGProcess& engine, DeviceStores& stores, PartialNameRead& partialRead);

    // Writes one patch-group report into `target` and tells the listeners as
    // a live report would. False when the code is not of the group or the
    // report was dropped.
    bool apply (const SysEx::FrameView& frame, PatchRecord& target);

    // Asks for the names of the given patches again, one after the other;
    // the last reply hands over to the patch-style read. Once the first is
    // asked for, the listeners hear transferProgress (0, count - 1).
    bool startPartialNameRead (const juce::Array<short>& patches);

    // The CTRL/EXP fields whose reports the views hear through
    // updateExpViewDataListener, by the code the listener is given.
    enum class CtrlExpField
    {
        assignModule,
        assignParam,
        assignSwitch,
        targetModule,
        targetParam,
        targetMin,
        targetMax,
        targetCurve,
        switchTargets
    };
    static std::optional<CtrlExpField> ctrlExpFieldOf (int code);

private:
    using Apply = std::function<bool (const SysEx::FrameView&, PatchRecord&)>;
    void add (CommandCode command, Apply apply);

    bool applyPatchName (const SysEx::FrameView& f, PatchRecord& target);
    bool applyModuleParameter (const SysEx::FrameView& f, PatchRecord& target);
    bool applyModuleAlgorithm (const SysEx::FrameView& f, PatchRecord& target);
    // Which block of 25 values a block report fills.
    enum class BlockOf
    {
        wholeField,   // the field is the block
        module,       // the module named first
        chainSelected // the chain named first, at the source or target `selector` holds for it
    };
    bool applyBlock (const SysEx::FrameView& f, PatchRecord& target, RecordField field, BlockOf blockOf,
                     RecordField selector = {});
    void tellExpView (CommandCode command, int index);
    // The views hear a change the unit reports now (not a download's record).
    bool heardNow() const noexcept { return isIdle() || !engine.replayingDownload(); }

    DeviceStores& stores;
    PartialNameRead& partialRead;
    std::map<CommandCode, Apply> appliers;
};

// The host's commands that the patch reports answer: edits of the current
// patch, and the asks whose replies the group decodes.
namespace PatchCommands
{
Request volume (int volume);
Request tempo (int bpm);
// Node positions as the record stores them (-1 none).
Request splitPosition (int position);
Request mixerPosition (int position);
Request splitMode (int mode);
Request splitParameter (int param, float value);
Request mixerParameter (int param, float value);
// Module 0..11 takes a type (-1 empty).
Request selectModule (int module, int type);
Request moduleSwitch (int module, bool on);
Request moduleAlgorithm (int module, int type, int code);
Request moduleParameter (int module, int param, float value);
// The module at each of the twelve chain positions, -1 for none.
Request chainOrder (const std::array<int, 12>& modules);
// The input source or output target of chain 0..1.
Request inputSource (int chain, int source);
Request outputTarget (int chain, int target);
// The texts: their stored bytes as they are.
Request patchName (int patch, const std::vector<std::uint8_t>& stored);
Request author (const std::vector<std::uint8_t>& stored);
Request note (const std::vector<std::uint8_t>& stored);

// Asks, sent once.
Request askModuleAlgorithm (int module);
Request askInputSource (int chain);
Request askOutputTarget (int chain);
// Asks for a patch's name; repeated until it comes.
Request askPatchName (int patch);

// And the current patch's CTRL/EXP edits, each the request that the unit reports
// back under the same code. Assignment i is 0..2, target j 0..3; a value or
// parameter id goes as its low byte, as the unit reads it.
Request controlAssignModule (int assignment, int value);
Request controlAssignParam (int assignment, int paramId);
// The switch target as a full 16-bit value ("OFF" is FF FF).
Request controlAssignSwitch (int assignment, int value);
Request ctrlExpTargetModule (int target, int value);
Request ctrlExpTargetParam (int target, int paramId);
Request ctrlExpTargetMin (int target, float value);
Request ctrlExpTargetMax (int target, float value);
Request ctrlExpTargetCurve (int target, float curve);
// All twelve switch-target flags as the record holds them: the count, then
// one 16-bit 0 or low byte per chain position.
Request ctrlSwitchTargets (const PatchRecord& record);
} // namespace PatchCommands
