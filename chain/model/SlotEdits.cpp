/*
 * Applies slot edits to the patch record. Each function resolves a chain position to a module with
 * ChainLayout::moduleAt, writes that module's indexed fields and returns the commands to send.
 * Copy keeps a snapshot of the whole record, so a later paste reads the module as it was at copy
 * time. The serial and auto-split helpers move only the split and mixer node positions.
 */
#include "chain/model/SlotEdits.h"

#include "chain/model/ChainCells.h"
#include "chain/model/ChainLayout.h"
#include "device/reports/ChainCommands.h"
#include "device/reports/PatchReports.h"
#include "effects/model/EffectModel.h"

namespace SlotEdits
{
namespace
{
bool isModule (int m) { return m >= 0 && m < PatchRecord::numModules; }
} // namespace

std::vector<Request> copy (Clipboard& clipboard, const PatchRecord& patch, int module)
{
    // An invalid module leaves the clipboard as it was.
    if (!isModule (module))
        return {};
    clipboard.copiedModule = module;
    // The whole record is kept, so paste can read module e's fields from the snapshot even after
    // the live record has changed.
    clipboard.record = patch;
    return {ChainCommands::slotCopy (module)};
}

bool pasteReplacesModule (const PatchRecord& patch, int position)
{
    const int d = ChainLayout::moduleAt (patch, position);
    // A type of -1 marks an empty slot, so pasting there needs no confirmation.
    return d >= 0 && patch.get (PatchRecord::moduleType.at (d)) != -1;
}

std::vector<Request> paste (const Clipboard& clipboard, PatchRecord& patch, int position)
{
    const int d = ChainLayout::moduleAt (patch, position);
    const int e = clipboard.copiedModule;
    if (d < 0 || !isModule (e))
        return {};
    const auto& from = clipboard.record;
    // Fields go from module e of the snapshot to module d of the live record: type and code, then
    // all numParams parameters, then on/off.
    patch.set (PatchRecord::moduleType.at (d), from.get (PatchRecord::moduleType.at (e)));
    patch.set (PatchRecord::algorithmCode.at (d), from.get (PatchRecord::algorithmCode.at (e)));
    for (int p = 0; p < PatchRecord::numParams; ++p)
        patch.set (PatchRecord::moduleParams.at (d, p), from.get (PatchRecord::moduleParams.at (e, p)));
    patch.set (PatchRecord::moduleOn.at (d), from.get (PatchRecord::moduleOn.at (e)));
    return {ChainCommands::slotPaste (d)};
}

std::vector<Request> clear (PatchRecord& patch, int position)
{
    const int d = ChainLayout::moduleAt (patch, position);
    if (d < 0)
        return {};
    patch.set (PatchRecord::moduleType.at (d), -1);
    patch.set (PatchRecord::algorithmCode.at (d), -1);
    return {ChainCommands::slotClear (d)};
}

std::vector<Request> setModuleOn (PatchRecord& patch, int module, bool on)
{
    // The only guard is patch.set's result; when it returns false, no command is produced.
    if (!patch.set (PatchRecord::moduleOn.at (module), on ? 1 : 0))
        return {};
    return {PatchCommands::moduleSwitch (module, on)};
}

std::optional<CategoryChoice> selectCategory (PatchRecord& patch, int position, const EffectModel* category,
                                              int categoryNumber, int dspValue)
{
    const int d = ChainLayout::moduleAt (patch, position);
    // Category numbers run 0..16, and 0 is the None row.
    if (d < 0 || categoryNumber < 0 || categoryNumber > 16)
        return std::nullopt;
    CategoryChoice choice;
    // The browser's "None" row: no category, number 0 or the placeholder
    // category without algorithms.
    const bool none = category == nullptr || category->index == 0 || categoryNumber == 0 ||
                      (category->name == "None" && category->algorithms.isEmpty());
    // The stored type is the category number minus one: category 3 stores type 2, and None stores
    // -1.
    const int type = none ? -1 : categoryNumber - 1;
    if (!none)
    {
        choice.categoryName = category->name;
        // When chooseAlgorithm finds nothing for the DSP value, the code stays -1 and only the
        // category name is filled.
        if (auto* algorithm = ChainCells::chooseAlgorithm (*category, dspValue))
        {
            choice.algorithmName = algorithm->name;
            choice.code = algorithm->code;
        }
    }
    patch.set (PatchRecord::moduleType.at (d), type);
    patch.set (PatchRecord::algorithmCode.at (d), choice.code);
    // Every accepted category choice switches the module on, both in the record and through the
    // second command.
    patch.set (PatchRecord::moduleOn.at (d), 1);
    choice.requests = {PatchCommands::selectModule (d, type), PatchCommands::moduleSwitch (d, true)};
    return choice;
}

std::vector<Request> selectAlgorithm (PatchRecord& patch, int position, int categoryNumber, int code)
{
    const int d = ChainLayout::moduleAt (patch, position);
    if (d < 0 || categoryNumber < 0 || categoryNumber > 16)
        return {};
    patch.set (PatchRecord::algorithmCode.at (d), code);
    // The command carries type categoryNumber - 1, so category 8 sends type 7, while the record's
    // type is left as it is.
    return {PatchCommands::moduleAlgorithm (d, categoryNumber - 1, code)};
}

std::vector<Request> setParameter (PatchRecord& patch, int position, int parameterId, float value)
{
    const int d = ChainLayout::moduleAt (patch, position);
    if (d < 0 || parameterId < 0 || parameterId >= PatchRecord::numParams)
        return {};
    patch.setFloat (PatchRecord::moduleParams.at (d, parameterId), value);
    return {PatchCommands::moduleParameter (d, parameterId, value)};
}

Request makeSerial (PatchRecord& patch)
{
    // lastNodePosition - 1 puts the split after the last chain A module; the header's positions
    // put it at 7.
    patch.set (PatchRecord::splitPosition, ChainLayout::lastNodePosition - 1);
    patch.set (PatchRecord::mixerPosition, -1);
    // Only the node positions change in the record; the request names chain index 1, which is
    // chain B.
    return PatchCommands::askOutputTarget (1);
}

bool wantsAutoSplit (int chainBModules, bool inputCollapsed, bool outputCollapsed, const ChainLines::Nodes& nodes)
{
    // All five conditions must hold, so any existing split or mixer (a position other than -1)
    // blocks it.
    return chainBModules == 1 && inputCollapsed && outputCollapsed && nodes.split == -1 && nodes.mixer == -1;
}

void applyAutoSplit (PatchRecord& patch)
{
    // A split at 0 and a mixer at lastNodePosition - 1 bracket the whole of chain B.
    patch.set (PatchRecord::splitPosition, 0);
    patch.set (PatchRecord::mixerPosition, ChainLayout::lastNodePosition - 1);
}
} // namespace SlotEdits
