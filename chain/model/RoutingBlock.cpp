/*
 * Maps each routing block index to its item list, its stored-value table, its sliders and the
 * patch record's indexed fields. It turns box and slider edits into record writes plus chain or
 * patch commands. Even indices are inputs and odd ones outputs; the chain is index / 2.
 * RoutingText turns slider values into display text.
 */
#include "chain/model/RoutingBlock.h"

#include "device/reports/ChainCommands.h"
#include "device/reports/PatchReports.h"

#include <cmath>
#include <cstdio>

namespace
{
// One block's combo box: the item texts, and by position the stored value each item sets.
struct BlockTables
{
    juce::StringArray items;
    juce::Array<int> values;
};

// Built once on the first call and indexed by block index, so the order is chain A input, chain A
// output, chain B input, chain B output.
const std::array<BlockTables, RoutingBlock::numBlocks>& blockTables()
{
    static const std::array<BlockTables, RoutingBlock::numBlocks> tables{{
        {{"Input", "FX RTN", "Setting USB Out 3/4", "Setting USB Out 5/6", "Setting USB Out 7/8"}, {0, 1, 2, 3, 4, 6}},
        {{"Output", "FX SND", "Chain B"}, {0, 1, 2}},
        {{"Input", "FX RTN", "Setting USB Out 3/4", "Setting USB Out 5/6", "Setting USB Out 7/8", "Chain A", "None"},
         {0, 1, 2, 3, 4, 5, 6}},
        {{"Output", "FX SND", "None"}, {0, 1, 2}},
    }};
    return tables;
}

constexpr std::array<RoutingBlock::Slider, RoutingBlock::numSliders> inputSliders{{
    {"INPUT CH", 0, 0, 3},
    {"LEVEL", 1, -61, 20},
}};
constexpr std::array<RoutingBlock::Slider, RoutingBlock::numSliders> outputSliders{{
    {"OUTPUT LEVEL", 0, -61, 20},
    {"PAN", 1, -50, 50},
}};

// Searches from the end, so a value listed twice maps to its later position; -1 when it is absent.
int lastPositionOf (const juce::Array<int>& values, int value)
{
    for (int i = values.size(); --i >= 0;)
        if (values.getUnchecked (i) == value)
            return i;
    return -1;
}

} // namespace

RoutingBlock::RoutingBlock (int blockIndex) : index (blockIndex >= 0 && blockIndex < numBlocks ? blockIndex : 0) {}

int RoutingBlock::numChoices() const noexcept
{
    return isInput() ? PatchRecord::numInputSources : PatchRecord::numOutputTargets;
}

const juce::StringArray& RoutingBlock::getItems() const noexcept { return blockTables()[(size_t)index].items; }
const juce::Array<int>& RoutingBlock::getValues() const noexcept { return blockTables()[(size_t)index].values; }

const std::array<RoutingBlock::Slider, RoutingBlock::numSliders>& RoutingBlock::getSliders() const noexcept
{
    return isInput() ? inputSliders : outputSliders;
}

RecordEntry RoutingBlock::choiceEntry() const
{
    return isInput() ? PatchRecord::inputSource.at (getChain()) : PatchRecord::outputTarget.at (getChain());
}

// An out-of-range choice gives an empty entry, which setting() rejects through isValid(), so a bad
// stored number never picks another stage's fields.
RecordEntry RoutingBlock::settingEntry (int choice, int param) const
{
    if (choice < 0 || choice >= numChoices())
        return {};
    return isInput() ? PatchRecord::inputParams.at (getChain(), choice, param)
                     : PatchRecord::outputParams.at (getChain(), choice, param);
}

int RoutingBlock::storedChoice (const PatchRecord& patch) const { return patch.get (choiceEntry()); }

bool RoutingBlock::hasValidChoice (const PatchRecord& patch) const
{
    const int choice = storedChoice (patch);
    return choice >= 0 && choice < numChoices();
}

int RoutingBlock::itemIdAtConstruction (const PatchRecord& patch) const
{
    if (!hasValidChoice (patch))
        return 0;
    const int position = lastPositionOf (getValues(), storedChoice (patch));
    // Example: chain A input with a stored 5 (a valid source that its table lacks) finds no
    // position, falls back to index 0 and returns item id 1.
    return (position >= 0 ? position : index) + 1;
}

int RoutingBlock::itemIdOnRefresh (const PatchRecord& patch) const
{
    if (!hasValidChoice (patch))
        return 0;
    const int position = lastPositionOf (getValues(), storedChoice (patch));
    // The same chain A input with a stored 5 falls back to the last position here, 5, and returns
    // 6 rather than the 1 it gets at construction.
    return (position >= 0 ? position : getValues().size() - 1) + 1;
}

std::optional<float> RoutingBlock::setting (const PatchRecord& patch, int param) const
{
    // The setting follows whatever choice is stored now, not the item the box shows.
    const auto entry = settingEntry (storedChoice (patch), param);
    if (!entry.isValid())
        return std::nullopt;
    return patch.getFloat (entry);
}

std::optional<Request> RoutingBlock::choose (PatchRecord& patch, int itemId) const
{
    const int position = itemId - 1;
    // Item ids start at 1, so id 0 and any id past the table are rejected before any write.
    if (!juce::isPositiveAndBelow (position, getValues().size()))
        return std::nullopt;
    const int value = getValues()[position];
    // The record write comes first; when it fails, no command is built.
    if (!patch.set (choiceEntry(), value))
        return std::nullopt;
    // The choice command comes from PatchCommands, while setting commands come from ChainCommands.
    return isInput() ? PatchCommands::inputSource (getChain(), value) : PatchCommands::outputTarget (getChain(), value);
}

std::optional<Request> RoutingBlock::setSetting (PatchRecord& patch, int param, float value) const
{
    // Writes through the entry of the currently stored choice; a failed write returns nothing, so
    // no command goes out.
    if (!patch.setFloat (settingEntry (storedChoice (patch), param), value))
        return std::nullopt;
    return isInput() ? ChainCommands::inputSetting (getChain(), param, value)
                     : ChainCommands::outputSetting (getChain(), param, value);
}

namespace RoutingText
{
// %.6g keeps six significant digits and drops trailing zeros: 2.5 gives "2.5", and 1234567 gives
// "1.23457e+06".
juce::String number (double value)
{
    if (value == 0.0)
        return "0"; // no "-0"
    char text[32];
    std::snprintf (text, sizeof (text), "%.6g", value);
    return juce::String (text);
}

juce::String valueText (const juce::String& paramName, double value)
{
    // Each known text is compared in its translated form, so the lookup matches a slider label
    // that has already been translated.
    const auto is = [&paramName] (const char* text) { return paramName.equalsIgnoreCase (juce::translate (text)); };
    if (is ("INPUT CH"))
    {
        static const char* const modes[] = {"L", "R", "Sum", "Stereo"};
        // Only exact values 0..3 map to a mode word; 1.5, for instance, falls back to the plain
        // number.
        for (int i = 0; i < 4; ++i)
            if (value == (double)i)
                return juce::translate (modes[i]);
        return number (value);
    }
    if (is ("LEVEL") || is ("OUTPUT LEVEL"))
        return value == -61.0 ? juce::translate ("Mute") : number (value) + "dB";
    if (is ("PAN"))
    {
        if (value == 0.0)
            return juce::translate ("Center");
        // The sign picks the side and the magnitude is shown: -25 gives "L25", 10 gives "R10".
        return value < 0.0 ? "L" + number (-value) : "R" + number (value);
    }
    return number (value);
}
} // namespace RoutingText
