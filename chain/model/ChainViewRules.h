#pragma once

#include "chain/model/ChainTypes.h"
#include "device/engine/Request.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DataManager;
class EffectModel;
class AlgorithmModel;
class Scheduler;
class SchedulerTimer;
class ZDIRManager;

// The chain view's arithmetic and edits without a window: where every part
// sits at a UI scale, the segments of the chain lines, what each cell shows,
// and what every slot edit writes and sends. Values from the unit index
// nothing unchecked here: a chain position whose module index or module type
// is out of range shows as empty and no edit is made or sent for it.
namespace ChainGeometry
{
struct Box
{
    int x = 0, y = 0, w = 0, h = 0;
    bool operator== (const Box& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

// The common sizes at UI scale r, each cut to an integer.
struct Sizes
{
    explicit Sizes (float r);
    float r;
    int c20, c25, c40, c80;
    // Centre lines of chain A and chain B.
    double yA, yB;
};

// Distance between node positions on a view `width` wide.
double nodeStep (int width, const Sizes& s);
// Cell at array index i (0..11) resting on its chain.
Box cellBounds (int index, bool onChainB, int width, const Sizes& s);
// Node buttons 0..6 (node positions 1..7), 7 (chain B's input end) and 8
// (chain B's output end).
Box nodeButtonBounds (int button, int width, const Sizes& s);
// Routing block 0..3 in a display mode; nothing where that mode leaves the
// block where it is.
std::optional<Box> routingBlockBounds (int block, int displayMode, int width, const Sizes& s);
// Meters 0..3: input L, input R, output L, output R.
Box meterBounds (int meter, int width, const Sizes& s);
// Labels 0..5: "IN", "L", "R" (input side), "OUT", "L", "R".
Box labelBounds (int label, int width, const Sizes& s);
} // namespace ChainGeometry

namespace ChainLines
{
// The four node fields of the line layer: split and mixer on chain A (node
// position 1..7, -1 none), where the split branch enters chain B and where
// chain B leaves for the mixer.
struct Nodes
{
    int split = -1, splitEntry = 1, mixer = -1, mixerExit = 7;
};
// The fields as the patch sets them: a record holding 0 in both counts as a
// split at node position 1 and no mixer; a stored value outside 0..6 as none.
Nodes fromPatch (const PatchRecord& patch);

struct Segment
{
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator== (const Segment& o) const { return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2; }
};

// The four corner anchors of a line layer of the given size.
struct Anchors
{
    ChainGeometry::Box topLeft, topRight, bottomLeft, bottomRight;
};
Anchors anchors (int width, float r);

// Every segment of both chain lines and the connectors, in drawing order.
// Node fields outside 1..7 draw no connector.
std::vector<Segment> segments (const Anchors& a, const Nodes& nodes, float r);
} // namespace ChainLines

namespace ChainCells
{
// What a cell shows of the module at a chain position.
struct Content
{
    // -1: the record names no module here; the cell is empty and inert.
    int module = -1;
    juce::String categoryName, algorithmName;
    bool on = false;
};

// The module's category must be one of the catalogue's 0..15; any other
// type shows as empty. A user IR (IR category, code 0x0A100000 + n, n 0..49)
// shows its stored name; a user IR code beyond the 50 names keeps the
// catalogue name.
Content contentAt (const PatchRecord& patch, int position, const DataManager* catalogue, const ZDIRManager* irs);

// The name a cell shows for an algorithm chosen in the browser.
juce::String shownAlgorithmName (int categoryNumber, int algorithmCode, const juce::String& catalogueName,
                                 const ZDIRManager* irs);

// The category's algorithm a category choice picks: the first, in catalogue
// order, not marked unavailable whose state is at most the DSP value; else
// the last; null for a category without algorithms.
AlgorithmModel* chooseAlgorithm (const EffectModel& category, int dspValue);
} // namespace ChainCells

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

// Requests sent one by one at a fixed spacing on the device link's clock,
// in the order added; the first goes out one spacing after it is added.
class PacedRequests
{
public:
    static constexpr int spacingMs = 20;

    PacedRequests (Scheduler& clock, std::function<void (const Request&)> send);
    ~PacedRequests();

    void add (const Request& request);
    int pending() const noexcept { return (int)queue.size(); }

private:
    void sendNext();

    std::function<void (const Request&)> send;
    std::unique_ptr<SchedulerTimer> timer;
    std::vector<Request> queue;
};
