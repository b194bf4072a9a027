#pragma once

#include "chain/model/ChainLines.h"
#include "device/engine/Request.h"

#include <optional>
#include <vector>

class EffectModel;

// The edits of one slot: each writes the record through its indexed fields
// and returns what goes to the unit, in order. An edit for a position or
// module the record does not name returns nothing and writes nothing.
namespace SlotEdits
{
// The last Copy: the module and the whole edit buffer as it was then.
struct Clipboard
{
    int copiedModule = -1;
    PatchRecord record;
    bool hasCopy() const noexcept { return copiedModule >= 0; }
};

std::vector<Request> copy (Clipboard& clipboard, const PatchRecord& patch, int module);
// Whether a Paste onto the position replaces a module and so asks first.
bool pasteReplacesModule (const PatchRecord& patch, int position);
// The copied module's type, code, 25 parameters and on/off into the module
// at the position, and the paste command. Nothing without a copy.
std::vector<Request> paste (const Clipboard& clipboard, PatchRecord& patch, int position);
// Type and code become -1 (parameters and on/off stay), and the clear command.
std::vector<Request> clear (PatchRecord& patch, int position);
// The module's on/off, and its switch command.
std::vector<Request> setModuleOn (PatchRecord& patch, int module, bool on);

// A category choice: number 0 (or no category) empties the module with code
// -1; 1..16 takes the chosen algorithm's code, -1 when the category has no
// algorithm. Other numbers change nothing. The module's type, then its
// switch on.
struct CategoryChoice
{
    juce::String categoryName, algorithmName;
    int code = -1;
    std::vector<Request> requests;
};
std::optional<CategoryChoice> selectCategory (PatchRecord& patch, int position, const EffectModel* category,
                                              int categoryNumber, int dspValue);
// The module's algorithm code and its command (which also names the type);
// the type is not written.
std::vector<Request> selectAlgorithm (PatchRecord& patch, int position, int categoryNumber, int code);
// The module's parameter and its command; an id outside 0..24 changes nothing.
std::vector<Request> setParameter (PatchRecord& patch, int position, int parameterId, float value);

// Chain A's output goes to chain B: split after A6, no mixer; the request
// asking the unit for chain B's output target.
Request makeSerial (PatchRecord& patch);
// A first module on chain B while both of chain B's ends are collapsed and
// the patch has neither node: split at node position 1 and mixer at 7.
bool wantsAutoSplit (int chainBModules, bool inputCollapsed, bool outputCollapsed, const ChainLines::Nodes& nodes);
void applyAutoSplit (PatchRecord& patch);
} // namespace SlotEdits
