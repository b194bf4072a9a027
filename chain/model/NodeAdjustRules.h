#pragma once

#include "chain/model/ChainLayout.h"
#include "device/engine/Request.h"

#include <optional>
#include <vector>

// The split and mixer node editor's rules without a window: the controls
// each node and split mode shows, what a mode change, a slider and the reset
// write and send, and the text a node slider shows for its value.
namespace NodeAdjust
{
struct Control
{
    const char* text;
    int minimum, maximum;
    float resetValue;
};

// Split modes 0 ("MODE I") and 1 ("MODE II"); any other stored value is
// not one, and the split editor then shows no sliders until one is chosen.
bool isSplitMode (int mode) noexcept;
// The controls of the node in panel order (the parameter index is the
// place); empty for a split whose mode is not one.
std::vector<Control> controls (ZDEffectChainView_NodeType node, int splitMode);

// The mode and its default split parameters into the record (not sent);
// the split mode command. Nothing for a mode that is not one.
std::optional<Request> changeMode (PatchRecord& patch, int mode);
// The split's or mixer's parameter command, the value into the record. Nothing for an index the node does not have.
std::optional<Request> setValue (PatchRecord& patch, ZDEffectChainView_NodeType node, int p, float value);
// The node's defaults into the record; the empty reset command.
std::optional<Request> reset (PatchRecord& patch, ZDEffectChainView_NodeType node, int splitMode);

// The slider text for a control (named without regard to case); the words
// pass through `translate`.
juce::String valueText (const juce::String& paramName, double value);
} // namespace NodeAdjust
