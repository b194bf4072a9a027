/*
 * Node editor rules for the split and mixer. Fixed control tables give each node's controls and
 * reset values; the edits write the PatchRecord's split or mixer parameter fields by index and
 * return the request for the unit. changeMode and reset rewrite defaults from the same tables, so
 * table order must match field order. valueText formats a control's value by the control's name.
 */
#include "chain/model/NodeAdjustRules.h"

#include "device/reports/ChainCommands.h"
#include "device/reports/PatchReports.h"

#include <cmath>
#include <cstdio>

namespace NodeAdjust
{
namespace
{
const Control splitModeOne[] = {{"LEVEL TO A", 0, 100, 100}, {"LEVEL TO B", 0, 100, 100}};
const Control splitModeTwo[] = {
    {"LEVEL TO A", 0, 100, 100}, {"BALANCE A", -50, 50, 0}, {"LEVEL TO B", 0, 100, 100}, {"BALANCE B", -50, 50, 0}};
const Control mixer[] = {{"A LEVEL", 0, 100, 100}, {"A PAN", -50, 50, 0},   {"B LEVEL", 0, 100, 100},
                         {"B PAN", -50, 50, 0},    {"B POLARITY", 0, 1, 0}, {"MASTER", 0, 100, 50},
                         {"MASTER SUM", 0, 1, 0}};

// Writes each control's reset value into field index p in table order, so split mode 0 resets only
// parameters 0 and 1.
void writeDefaults (PatchRecord& patch, const std::vector<Control>& list, const RecordField& field)
{
    for (size_t p = 0; p < list.size(); ++p)
        patch.setFloat (field.at ((int)p), list[p].resetValue);
}

juce::String number (double v)
{
    char text[32];
    // %.6g keeps six significant digits and drops trailing zeros: 50 gives "50", 0.25 gives
    // "0.25".
    std::snprintf (text, sizeof (text), "%.6g", v);
    return text;
}
} // namespace

bool isSplitMode (int mode) noexcept { return mode == 0 || mode == 1; }

std::vector<Control> controls (ZDEffectChainView_NodeType node, int splitMode)
{
    if (node == NODE_MIXER)
        return {std::begin (mixer), std::end (mixer)};
    if (node == NODE_SPLIT && splitMode == 0)
        return {std::begin (splitModeOne), std::end (splitModeOne)};
    if (node == NODE_SPLIT && splitMode == 1)
        return {std::begin (splitModeTwo), std::end (splitModeTwo)};
    return {};
}

std::optional<Request> changeMode (PatchRecord& patch, int mode)
{
    if (!isSplitMode (mode))
        return std::nullopt;
    patch.set (PatchRecord::splitMode, mode);
    // Only the new mode's defaults are written; in mode 0, split parameters 2 and 3 keep their old
    // values.
    writeDefaults (patch, controls (NODE_SPLIT, mode), PatchRecord::splitParams);
    return PatchCommands::splitMode (mode);
}

std::optional<Request> setValue (PatchRecord& patch, ZDEffectChainView_NodeType node, int p, float value)
{
    if (node != NODE_SPLIT && node != NODE_MIXER)
        return std::nullopt;
    // Split parameter 0..3 mean different things by mode, but each has its place.
    const int count = node == NODE_MIXER ? 7 : 4;
    // The split accepts 0..3 whatever its mode, so in mode 0 parameters 2 and 3 are still written
    // and sent.
    if (p < 0 || p >= count)
        return std::nullopt;
    patch.setFloat ((node == NODE_SPLIT ? PatchRecord::splitParams : PatchRecord::mixerParams).at (p), value);
    return node == NODE_SPLIT ? PatchCommands::splitParameter (p, value) : PatchCommands::mixerParameter (p, value);
}

std::optional<Request> reset (PatchRecord& patch, ZDEffectChainView_NodeType node, int splitMode)
{
    if (node == NODE_MIXER)
    {
        writeDefaults (patch, controls (NODE_MIXER, 0), PatchRecord::mixerParams);
        return ChainCommands::mixerReset();
    }
    if (node != NODE_SPLIT)
        return std::nullopt;
    // Any split mode other than 0 resets with mode 1's four defaults.
    writeDefaults (patch, controls (NODE_SPLIT, splitMode == 0 ? 0 : 1), PatchRecord::splitParams);
    return ChainCommands::splitReset();
}

juce::String valueText (const juce::String& name, double value)
{
    if (name.equalsIgnoreCase ("B POLARITY"))
        return value == 0 ? TRANS ("Normal") : value == 1 ? TRANS ("Reverse") : number (value);
    // Any nonzero value shows as On.
    if (name.equalsIgnoreCase ("MASTER SUM"))
        return value == 0 ? TRANS ("Off") : TRANS ("On");
    for (auto* pan : {"BALANCE A", "BALANCE B", "A PAN", "B PAN"})
        if (name.equalsIgnoreCase (pan))
            return value == 0 ? TRANS ("Center") : (value < 0 ? "L" : "R") + number (std::abs (value));
    return number (value);
}
} // namespace NodeAdjust
