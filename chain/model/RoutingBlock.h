#pragma once

#include "device/engine/Request.h"
#include "device/records/PatchRecord.h"

#include <array>
#include <optional>

// The rules of one of the four routing blocks: chain A's input (0) and
// output (1), chain B's input (2) and output (3). Each block picks the
// source or target of its chain's stage and edits two settings of that
// choice. The block reads and writes the patch record only through its
// indexed fields and builds the command of each edit; the view sends it.
//
// The unit reports the stage's choice as a plain number. One outside the
// stage's range (0..6 for inputs, 0..2 for outputs) would index settings
// that belong to other fields, so such a block has no choice: it shows no
// item and ignores setting edits until a valid choice is made.
class RoutingBlock
{
public:
    static constexpr int numBlocks = 4;
    static constexpr int numSliders = 2;

    // The two settings a block edits (parameter p 0 and 1 of its choice).
    struct Slider
    {
        const char* text;
        int param;
        int minimum;
        int maximum;
    };

    // An index outside 0..3 is taken as 0.
    explicit RoutingBlock (int blockIndex);

    int getIndex() const noexcept { return index; }
    // 0 chain A, 1 chain B.
    int getChain() const noexcept { return index / 2; }
    bool isInput() const noexcept { return index % 2 == 0; }
    // Number of stored choices the stage has: 7 sources or 3 targets.
    int numChoices() const noexcept;

    // The item texts shown in the box (untranslated), item id = position + 1.
    const juce::StringArray& getItems() const noexcept;
    // Item position -> stored value. Chain A's input table has one value
    // more than its list: 6, which no item reaches.
    const juce::Array<int>& getValues() const noexcept;
    const std::array<Slider, numSliders>& getSliders() const noexcept;

    // The stage's stored choice, as the unit left it.
    int storedChoice (const PatchRecord& patch) const;
    bool hasValidChoice (const PatchRecord& patch) const;

    // The box's item id for the stored choice: the last table position
    // holding it, plus one. When none does, a new block falls back to the
    // position of its own index and a refresh to the table's last position.
    // 0 (no item) when the stored choice is out of range.
    int itemIdAtConstruction (const PatchRecord& patch) const;
    int itemIdOnRefresh (const PatchRecord& patch) const;

    // Setting p of the stored choice; nothing when the choice is out of range.
    std::optional<float> setting (const PatchRecord& patch, int param) const;

    // The box chose item `itemId`: stores its value as the stage's choice and
    // returns the command announcing it. Nothing changes for an id that is
    // not a table position.
    std::optional<Request> choose (PatchRecord& patch, int itemId) const;

    // A slider moved: stores the value as setting p of the stored choice and
    // returns the command. Nothing changes while the choice is out of range.
    std::optional<Request> setSetting (PatchRecord& patch, int param, float value) const;

private:
    RecordEntry choiceEntry() const;
    RecordEntry settingEntry (int choice, int param) const;

    int index;
};

namespace RoutingText
{
// A slider's value as text, chosen by the slider's (translated) name,
// compared ignoring case with the translated slider texts: "INPUT CH" names
// its four modes, the levels show "Mute" at -61 and dB otherwise, "PAN"
// "Center", "L" or "R" with the magnitude; any other name the plain number.
juce::String valueText (const juce::String& paramName, double value);

// The shortest decimal text with at most six significant digits.
juce::String number (double value);
} // namespace RoutingText
