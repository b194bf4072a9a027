/*
 * Layout arithmetic and slot edits behind the chain view. ChainGeometry and ChainLines compute
 * boxes and line segments from a width and UI scale, truncating each scaled size the same way.
 * ChainCells reads what a cell shows from the record, the catalogue and the user IR store.
 * SlotEdits write the PatchRecord and return the requests for the unit in order, which
 * PacedRequests can then send one per timer tick. Apart from PacedRequests, nothing here keeps
 * state; the Clipboard passed to copy and paste carries the only data between edits.
 */
#include "chain/model/ChainViewRules.h"

#include "device/reports/ChainCommands.h"
#include "device/reports/PatchReports.h"
#include "device/stores/ZDIRManager.h"
#include "device/transport/Scheduler.h"
#include "effects/model/DataManager.h"
#include "effects/model/EffectModel.h"

#include <cstring>

namespace ChainGeometry
{
namespace
{
// Truncates toward zero, so 37.5 becomes 37.
int cut (double v) { return (int)v; }
} // namespace

// At r = 1.5: c20 30, c25 37, c40 60, c80 120, so yA = 37 + 15 = 52 and yB = 37 + 30 + 120 = 187.
// yA and yB are built from the cut sizes, so the members must stay declared after them.
Sizes::Sizes (float rate)
    : r (rate), c20 (cut (20 * rate)), c25 (cut (25 * rate)), c40 (cut (40 * rate)), c80 (cut (80 * rate)),
      yA (c25 + c20 / 2.0), yB ((double)(c25 + c20 + c80))
{
}

// The span between the two side margins (c40 + c20 each) split into eight steps; node position n
// lies n steps in. Width 1000 at r = 1 gives (1000 - 40 - 80) / 8 = 110.
double nodeStep (int width, const Sizes& s) { return (width - 2 * s.c20 - 2 * s.c40) / 8.0; }

Box cellBounds (int index, bool onChainB, int width, const Sizes& s)
{
    const double step = nodeStep (width, s);
    const int k = onChainB ? index - ChainLayout::positionsPerChain : index;
    const double top = onChainB ? s.c25 + s.c80 + s.c20 / 2.0 : (double)s.c25;
    // The 45r-wide cell is centred in the step after node position k + 1 and raised by 61r / 2.5
    // from the chain's line. Width 1000, r = 1, index 0: x = 60 + 110 + 32.5 = 202, y = 35 - 24.4
    // = 10.
    return {cut (s.c40 + s.c20 + k * step + step + (step - 45 * s.r) / 2), cut (top + s.c20 / 2.0 - 61 * s.r / 2.5),
            cut (45 * s.r), cut (61 * s.r)};
}

Box nodeButtonBounds (int button, int width, const Sizes& s)
{
    const double step = nodeStep (width, s);
    if (button == 7)
        return {0, cut (s.yB - 32.5 * s.r), cut (120 * s.r), cut (80 * s.r)};
    if (button == 8)
        return {cut (width - 117 * s.r), cut (s.yB - 32.5 * s.r), cut (120 * s.r), cut (80 * s.r)};
    // A c20 square centred on node position button + 1; width 1000, r = 1, button 0: 0 + 60 + 110
    // - 10 = 160.
    return {cut (button * step + s.c40 + s.c20 + step - s.c20 / 2.0), s.c25, s.c20, s.c20};
}

std::optional<Box> routingBlockBounds (int block, int displayMode, int width, const Sizes& s)
{
    const double y = block < 2 ? s.yA : s.yB;
    const bool output = block % 2 == 1;
    const int x = output ? cut (width - 130 * s.r) : 0;
    const bool full = (displayMode == 0 && !output) || (displayMode == 1 && output);
    // Mode 0 gives only input blocks (even) the full 80r box and mode 1 only output blocks (odd);
    // the rest get no box. Any other mode gives every block a 38r-high box.
    if (displayMode == 0 || displayMode == 1)
    {
        if (!full)
            return std::nullopt;
        return Box{x, cut (y - 32.5 * s.r), cut (130 * s.r), cut (80 * s.r)};
    }
    return Box{x, cut (y - 17.5 * s.r), cut (130 * s.r), cut (38 * s.r)};
}

Box meterBounds (int meter, int width, const Sizes& s)
{
    const double x = meter < 2 ? 50 * s.r : width - 142 * s.r;
    const double y = meter % 2 == 0 ? 175 * s.r : 186 * s.r;
    return {cut (x), cut (y), cut (97 * s.r), cut (9 * s.r)};
}

Box labelBounds (int label, int width, const Sizes& s)
{
    const bool outputSide = label >= 3;
    const int k = label % 3;
    if (k == 0)
        return outputSide ? Box{cut (width - 55 * s.r), cut (170 * s.r), cut (50 * s.r), cut (30 * s.r)}
                          : Box{cut (12 * s.r), cut (170 * s.r), cut (50 * s.r), cut (30 * s.r)};
    const double x = outputSide ? width - 155 * s.r : 145 * s.r;
    const double y = k == 1 ? 172 * s.r : 183 * s.r;
    return {cut (x), cut (y), cut (15 * s.r), cut (15 * s.r)};
}
} // namespace ChainGeometry

namespace ChainLines
{
Nodes fromPatch (const PatchRecord& patch)
{
    // nodesOf uses 0 for no node; the line layer uses -1 and keeps its default entry 1 and exit 7.
    const auto stored = ChainLayout::nodesOf (patch);
    Nodes n;
    n.split = stored.hasSplit() ? stored.split : -1;
    n.mixer = stored.hasMixer() ? stored.mixer : -1;
    return n;
}

Anchors anchors (int width, float r)
{
    const int e = (int)(40 * r), f = (int)(25 * r), g = (int)(20 * r);
    const int yb = (int)(g * 0.5 + f + (int)(80 * r));
    return {{e, f, g, g}, {width - e - g, f, g, g}, {e, yb, g, g}, {width - e - g, yb, g, g}};
}

std::vector<Segment> segments (const Anchors& a, const Nodes& given, float r)
{
    const auto isNode = [] (int v)
    { return v >= ChainLayout::firstNodePosition && v <= ChainLayout::lastNodePosition; };
    // A field outside 1..7 is no node at all.
    const Nodes n{isNode (given.split) ? given.split : -1, given.splitEntry, isNode (given.mixer) ? given.mixer : -1,
                  given.mixerExit};
    const auto& tl = a.topLeft;
    const auto& tr = a.topRight;
    const float x0 = (float)(tl.x + tl.w);
    // One eighth of the span between the left anchor's right edge and the right anchor's left
    // edge, so at(0) is x0, at(8) is the right anchor and node positions 1..7 lie between.
    const float step = (float)(tr.x - x0) * 0.125f;
    const auto at = [&] (int node) { return x0 + (float)node * step; };
    const float rowGap = (float)(int)(80 * r), drop = (float)(int)(40 * r);
    const float yA = (float)tl.y + (float)tl.h * 0.5f, yA2 = (float)tr.y + (float)tr.h * 0.5f;
    const float yB = (float)(tl.y + tl.h) + rowGap, yB2 = (float)(tr.y + tr.h) + rowGap;

    // Chain A's line first, then chain B's, then each connector as three segments: 2, 5 or 8
    // segments in all.
    std::vector<Segment> out;
    // The serial layout stops chain A's line at node 7 instead of running it to the right anchor.
    const bool serial = n.split == 7 && n.mixer == -1;
    out.push_back ({x0, yA, serial ? at (7) : (float)tr.x, yA2});
    // Chain B's line starts at node 1 only when a split exists and ends at node 7 only when a
    // mixer exists; otherwise it reaches the anchors.
    out.push_back ({n.split == -1 ? x0 : at (1), yB, n.mixer == -1 ? (float)tr.x : at (7), yB2});
    if (isNode (n.split) && isNode (n.splitEntry))
    {
        // The split's horizontal run lies 5 units above the mixer's, so with both nodes present
        // the two runs never coincide.
        const float xs = at (n.split), xe = at (n.splitEntry), yd = (float)(tl.y + tl.h) + drop - 5.0f;
        out.push_back ({xs, yA, xs, yd});
        out.push_back ({xs, yd, xe, yd});
        out.push_back ({xe, yd, xe, yB});
    }
    if (isNode (n.mixer) && isNode (n.mixerExit))
    {
        const float xm = at (n.mixer), xx = at (n.mixerExit), yr = (float)(tl.y + tl.h) + drop;
        out.push_back ({xm, yA, xm, yr});
        out.push_back ({xm, yr, xx, yr});
        out.push_back ({xx, yr, xx, yB});
    }
    return out;
}
} // namespace ChainLines

namespace ChainCells
{
namespace
{
// 0x0A0FFFFF is one below UserIR::firstCode, so every code from firstCode up passes; a negative
// code also passes as a large unsigned value and is then rejected by numberFromCode.
bool isUserIRCode (int code) { return (std::uint32_t)code > 0x0A0FFFFFu; }

// A module type the catalogue can name, or -1.
int typeOf (const PatchRecord& patch, int module)
{
    const int t = patch.get (PatchRecord::moduleType.at (module));
    return t >= 0 && t < 16 ? t : -1;
}
} // namespace

juce::String shownAlgorithmName (int categoryNumber, int algorithmCode, const juce::String& catalogueName,
                                 const ZDIRManager* irs)
{
    // A non-IR category, a code below the user IR range or no IR store keeps the catalogue name.
    // Code firstCode + 4 gives user IR 4 and wire slot 34; an empty slot also falls back.
    if (categoryNumber != UserIR::categoryNumber || !isUserIRCode (algorithmCode) || irs == nullptr)
        return catalogueName;
    const int n = UserIR::numberFromCode (algorithmCode);
    const auto* record = n >= 0 ? irs->findSlot (UserIR::wireSlotOf (n)) : nullptr;
    return record != nullptr ? UserIR::displayedName (*record) : catalogueName;
}

Content contentAt (const PatchRecord& patch, int position, const DataManager* catalogue, const ZDIRManager* irs)
{
    Content c;
    c.module = ChainLayout::moduleAt (patch, position);
    if (c.module < 0)
        return c;
    c.on = patch.get (PatchRecord::moduleOn.at (c.module)) != 0;
    const int type = typeOf (patch, c.module);
    auto* category = type >= 0 && catalogue != nullptr ? catalogue->getModel (type) : nullptr;
    if (category == nullptr)
        return c;
    const int code = patch.get (PatchRecord::algorithmCode.at (c.module));
    c.categoryName = category->name;
    // When no algorithm carries the stored code, the algorithm name stays empty.
    for (auto* algorithm : category->algorithms)
        if (algorithm->code == code)
        {
            c.algorithmName = algorithm->name;
            break;
        }
    // The IR category is recognised by index or by name; shownAlgorithmName then gets the IR
    // number, so only its code and store checks decide.
    if (category->index == UserIR::categoryNumber || category->name == "IR")
        c.algorithmName = shownAlgorithmName (UserIR::categoryNumber, code, c.algorithmName, irs);
    return c;
}

AlgorithmModel* chooseAlgorithm (const EffectModel& category, int dspValue)
{
    // States 1, 4, 2 with dspValue 2 pick the first; when every state exceeds the DSP value, the
    // last is returned anyway.
    for (auto* algorithm : category.algorithms)
        if (!algorithm->unavailable && algorithm->state <= dspValue)
            return algorithm;
    return category.algorithms.getLast();
}
} // namespace ChainCells

namespace SlotEdits
{
namespace
{
bool isModule (int m) { return m >= 0 && m < PatchRecord::numModules; }
} // namespace

std::vector<Request> copy (Clipboard& clipboard, const PatchRecord& patch, int module)
{
    if (!isModule (module))
        return {};
    clipboard.copiedModule = module;
    // The whole record is kept, so the paste takes the module as it was at copy time, even if it
    // is edited or cleared afterwards.
    clipboard.record = patch;
    return {ChainCommands::slotCopy (module)};
}

bool pasteReplacesModule (const PatchRecord& patch, int position)
{
    const int d = ChainLayout::moduleAt (patch, position);
    // A stored type of -1 is an empty slot, so only an occupied slot needs confirming.
    return d >= 0 && patch.get (PatchRecord::moduleType.at (d)) != -1;
}

std::vector<Request> paste (const Clipboard& clipboard, PatchRecord& patch, int position)
{
    const int d = ChainLayout::moduleAt (patch, position);
    const int e = clipboard.copiedModule;
    if (d < 0 || !isModule (e))
        return {};
    const auto& from = clipboard.record;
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
    // Only type and code are reset; parameters and on/off keep their values.
    patch.set (PatchRecord::moduleType.at (d), -1);
    patch.set (PatchRecord::algorithmCode.at (d), -1);
    return {ChainCommands::slotClear (d)};
}

std::vector<Request> setModuleOn (PatchRecord& patch, int module, bool on)
{
    // When the record's set reports false, no switch command is sent.
    if (!patch.set (PatchRecord::moduleOn.at (module), on ? 1 : 0))
        return {};
    return {PatchCommands::moduleSwitch (module, on)};
}

std::optional<CategoryChoice> selectCategory (PatchRecord& patch, int position, const EffectModel* category,
                                              int categoryNumber, int dspValue)
{
    const int d = ChainLayout::moduleAt (patch, position);
    if (d < 0 || categoryNumber < 0 || categoryNumber > 16)
        return std::nullopt;
    CategoryChoice choice;
    // The browser's "None" row: no category, number 0 or the placeholder
    // category without algorithms.
    const bool none = category == nullptr || category->index == 0 || categoryNumber == 0 ||
                      (category->name == "None" && category->algorithms.isEmpty());
    // A None choice stores type -1 and code -1 with empty names; numbers 1..16 become types 0..15,
    // so number 3 stores type 2.
    const int type = none ? -1 : categoryNumber - 1;
    if (!none)
    {
        choice.categoryName = category->name;
        if (auto* algorithm = ChainCells::chooseAlgorithm (*category, dspValue))
        {
            choice.algorithmName = algorithm->name;
            choice.code = algorithm->code;
        }
    }
    // The module is switched on in every case, None included; the requests keep the same order,
    // type before switch.
    patch.set (PatchRecord::moduleType.at (d), type);
    patch.set (PatchRecord::algorithmCode.at (d), choice.code);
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
    // The command takes categoryNumber - 1 as the type, so number 0 sends type -1.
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
    // Stored split 6 reads back through nodesOf as node position 7 and stored -1 as no mixer,
    // which is Nodes::isSerial.
    patch.set (PatchRecord::splitPosition, ChainLayout::lastNodePosition - 1);
    patch.set (PatchRecord::mixerPosition, -1);
    return PatchCommands::askOutputTarget (1);
}

bool wantsAutoSplit (int chainBModules, bool inputCollapsed, bool outputCollapsed, const ChainLines::Nodes& nodes)
{
    return chainBModules == 1 && inputCollapsed && outputCollapsed && nodes.split == -1 && nodes.mixer == -1;
}

void applyAutoSplit (PatchRecord& patch)
{
    // Stored 0 and 6 read back as split 1 and mixer 7; the mixer value keeps the record out of the
    // both-zero case, which would drop the mixer.
    patch.set (PatchRecord::splitPosition, 0);
    patch.set (PatchRecord::mixerPosition, ChainLayout::lastNodePosition - 1);
}
} // namespace SlotEdits

PacedRequests::PacedRequests (Scheduler& clock, std::function<void (const Request&)> sender)
    : send (std::move (sender)), timer (clock.createTimer ([this] { sendNext(); }))
{
}

// The timer's callback captures this, so it is stopped before the members go.
PacedRequests::~PacedRequests() { timer->stopTimer(); }

void PacedRequests::add (const Request& request)
{
    // Adding while the timer runs only lengthens the queue without restarting the spacing; three
    // adds at once go out at 20, 40 and 60 ms.
    queue.push_back (request);
    if (!timer->isTimerRunning())
        timer->startTimer (spacingMs);
}

void PacedRequests::sendNext()
{
    if (queue.empty())
        return timer->stopTimer();
    const auto next = queue.front();
    queue.erase (queue.begin());
    // The timer stops before sending, so a request added from inside send finds it idle and
    // restarts it, waiting a full spacing.
    if (queue.empty())
        timer->stopTimer();
    if (send)
        send (next);
}
