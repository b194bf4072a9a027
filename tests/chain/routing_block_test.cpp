/*
 * Tests RoutingBlock, the model behind the four routing stages, without any view: index 0 and 1
 * are chain A's input and output, 2 and 3 chain B's. Each block offers a list of items whose ids
 * are table positions plus one, maps them to stored values in the PatchRecord, and builds a
 * Request for the unit when a choice or a slider setting changes. Settings live in fields per
 * chain and per choice, so the stored choice decides which float a slider reads and writes. A
 * choice outside the stage's range disables both settings. RoutingText::valueText turns slider
 * values into captions.
 */
#include "chain/model/RoutingBlock.h"
#include "support/Hex.h"
#include "support/TestSupport.h"

namespace
{
juce::String payloadOf (const std::optional<Request>& command)
{
    // Gives the payload as spaced hex, or "none", so an absent request still compares as text.
    return command ? testsupport::hexBytes (command->payload, " ") : juce::String ("none");
}

// A record with every byte set, so a write anywhere shows.
PatchRecord patternedRecord()
{
    PatchRecord patch;
    for (int i = 0; i < PatchRecord::numBytes; ++i)
        patch.data()[i] = (std::uint8_t) (i * 7 + 3);
    return patch;
}
} // namespace

TEST (RoutingBlock, ItemsValuesAndSlidersOfTheFourBlocks)
{
    struct Row
    {
        int index, chain;
        bool input;
        juce::StringArray items;
        juce::Array<int> values;
        const char* firstSlider;
        const char* secondSlider;
    };
    // Chain A's input has one more value than items: 6 sits in its value table with no list item.
    // Chain B's input lists "Chain A" and "None" for 5 and 6.
    const Row rows[] = {
        {0,
         0,
         true,
         {"Input", "FX RTN", "Setting USB Out 3/4", "Setting USB Out 5/6", "Setting USB Out 7/8"},
         {0, 1, 2, 3, 4, 6},
         "INPUT CH",
         "LEVEL"},
        {1, 0, false, {"Output", "FX SND", "Chain B"}, {0, 1, 2}, "OUTPUT LEVEL", "PAN"},
        {2,
         1,
         true,
         {"Input", "FX RTN", "Setting USB Out 3/4", "Setting USB Out 5/6", "Setting USB Out 7/8", "Chain A", "None"},
         {0, 1, 2, 3, 4, 5, 6},
         "INPUT CH",
         "LEVEL"},
        {3, 1, false, {"Output", "FX SND", "None"}, {0, 1, 2}, "OUTPUT LEVEL", "PAN"},
    };
    for (const auto& row : rows)
    {
        const RoutingBlock block (row.index);
        EXPECT_EQ (block.getChain(), row.chain) << row.index;
        EXPECT_EQ (block.isInput(), row.input) << row.index;
        EXPECT_EQ (block.getItems(), row.items) << row.index;
        EXPECT_EQ (block.getValues(), row.values) << row.index;
        EXPECT_STREQ (block.getSliders()[0].text, row.firstSlider);
        EXPECT_STREQ (block.getSliders()[1].text, row.secondSlider);
        EXPECT_EQ (block.getSliders()[0].param, 0);
        EXPECT_EQ (block.getSliders()[1].param, 1);
    }
    // -61 is LEVEL's floor, which valueText shows as "Mute"; PAN runs symmetrically from -50 to
    // 50.
    EXPECT_EQ (RoutingBlock (0).getSliders()[1].minimum, -61);
    EXPECT_EQ (RoutingBlock (3).getSliders()[1].minimum, -50);
    EXPECT_EQ (RoutingBlock (3).getSliders()[1].maximum, 50);
}

TEST (RoutingBlock, ChoicesAndSettingsWriteTheirFieldsAndBuildTheirCommands)
{
    PatchRecord patch;
    // Settings are stored per choice: (0, 1, p) is chain A's output setting p while its target is
    // choice 1, FX SND. Choosing FX SND below must therefore bring back -12 and 30.
    patch.setFloat (PatchRecord::outputParams.at (0, 1, 0), -12.0f);
    patch.setFloat (PatchRecord::outputParams.at (0, 1, 1), 30.0f);

    // Chain A output "FX SND".
    const RoutingBlock outA (1);
    // Item id 2 is table position 1, stored value 1. The payload carries the chain in its first
    // two bytes and the stored value in its last two.
    auto command = outA.choose (patch, 2);
    ASSERT_TRUE (command);
    EXPECT_EQ (command->command, CMD_CHAIN_IO_0F00);
    EXPECT_EQ (payloadOf (command), "00 00 00 00 00 01");
    EXPECT_EQ (patch.get (PatchRecord::outputTarget.at (0)), 1);
    EXPECT_EQ (outA.setting (patch, 0), -12.0f);
    EXPECT_EQ (outA.setting (patch, 1), 30.0f);

    // Chain B input "None".
    command = RoutingBlock (2).choose (patch, 7);
    ASSERT_TRUE (command);
    EXPECT_EQ (command->command, CMD_CHAIN_IO_0D00);
    // Id 7 is table position 6, stored as 6 ("None"); the leading 00 01 is chain B.
    EXPECT_EQ (payloadOf (command), "00 01 00 00 00 06");
    EXPECT_EQ (patch.get (PatchRecord::inputSource.at (1)), 6);

    // Chain B's PAN at 25 while its target is FX SND.
    const RoutingBlock outB (3);
    ASSERT_TRUE (outB.choose (patch, 2));
    // A setting payload holds the chain, the parameter index, then the value as a big-endian IEEE
    // float, with 25.0 as 41 C8 00 00. The float goes to (1, 1, 1), chain B's PAN while its target
    // is 1.
    command = outB.setSetting (patch, 1, 25.0f);
    ASSERT_TRUE (command);
    EXPECT_EQ (command->command, CMD_CHAIN_IO_1000);
    EXPECT_EQ (payloadOf (command), "00 01 00 01 41 C8 00 00");
    EXPECT_EQ (patch.getFloat (PatchRecord::outputParams.at (1, 1, 1)), 25.0f);

    // Chain A's input LEVEL at -61.
    ASSERT_TRUE (RoutingBlock (0).choose (patch, 3));
    // -61.0 encodes as C2 74 00 00. With choice id 3 (stored 2) the value lands in input field (0,
    // 2, 1).
    command = RoutingBlock (0).setSetting (patch, 1, -61.0f);
    ASSERT_TRUE (command);
    EXPECT_EQ (command->command, CMD_CHAIN_IO_0E00);
    EXPECT_EQ (payloadOf (command), "00 00 00 01 C2 74 00 00");
    EXPECT_EQ (patch.getFloat (PatchRecord::inputParams.at (0, 2, 1)), -61.0f);

    // An id that is no table position changes nothing.
    const auto before = patch;
    // outA has three items, so ids 0 and 4 fall outside 1..3. choose then returns no request and
    // leaves the record as it was.
    EXPECT_FALSE (outA.choose (patch, 0));
    EXPECT_FALSE (outA.choose (patch, 4));
    EXPECT_TRUE (patch == before);
}

TEST (RoutingBlock, StoredChoiceToItemId)
{
    struct Row
    {
        int index, stored, atConstruction, onRefresh;
    };
    // Traces: chain A's input with stored 4 is position 4, id 5. Stored 5 is in range but absent
    // from the table, so construction falls back to id 1 while a refresh yields 6. Chain A's
    // output has values 0 to 2, so stored 3 is already out of range and gives 0 both ways.
    const Row rows[] = {
        {0, 0, 1, 1},
        {0, 4, 5, 5},
        {0, 6, 6, 6}, // 6 is in chain A's table but not its list: no item
        {0, 5, 1, 6},
        {1, 2, 3, 3},
        {2, 5, 6, 6},
        {2, 6, 7, 7},
        {3, 1, 2, 2},
        // Outside the stage's range: no item.
        {0, 7, 0, 0},
        {0, -3, 0, 0},
        {1, 3, 0, 0},
        {1, 9, 0, 0},
        {3, -1, 0, 0},
    };
    for (const auto& row : rows)
    {
        PatchRecord patch;
        const RoutingBlock block (row.index);
        const auto field = block.isInput() ? PatchRecord::inputSource : PatchRecord::outputTarget;
        patch.set (field.at (block.getChain()), row.stored);
        EXPECT_EQ (block.itemIdAtConstruction (patch), row.atConstruction) << row.index << " " << row.stored;
        EXPECT_EQ (block.itemIdOnRefresh (patch), row.onRefresh) << row.index << " " << row.stored;
    }
}

// The unit may report any number as a stage's choice. One outside the range
// indexes no setting: nothing is read, written or sent until a valid choice.
TEST (RoutingBlock, AChoiceOutOfRangeTouchesNothing)
{
    // Every byte starts set, so any write by the blocks below shows in the final comparison.
    auto patch = patternedRecord();
    patch.set (PatchRecord::outputTarget.at (0), 9);
    patch.set (PatchRecord::outputTarget.at (1), 9);
    patch.set (PatchRecord::inputSource.at (0), -3);
    patch.set (PatchRecord::inputSource.at (1), -3);
    const auto before = patch;

    for (int index = 0; index < RoutingBlock::numBlocks; ++index)
    {
        const RoutingBlock block (index);
        EXPECT_FALSE (block.hasValidChoice (patch));
        // Parameter indices run from -2 to numParams+2, covering negative and past-the-end indices
        // as well as valid ones.
        for (int p = -2; p < PatchRecord::numParams + 3; ++p)
        {
            EXPECT_FALSE (block.setting (patch, p)) << index << " " << p;
            EXPECT_FALSE (block.setSetting (patch, p, 12.0f)) << index << " " << p;
        }
    }
    EXPECT_TRUE (patch == before);

    // A valid choice makes the settings editable again and touches only its fields.
    const RoutingBlock outA (1);
    // Id 3 on chain A's output stores 2, so the slider then writes field (0, 2, 0).
    ASSERT_TRUE (outA.choose (patch, 3));
    ASSERT_TRUE (outA.setSetting (patch, 0, 5.0f));
    EXPECT_EQ (patch.get (PatchRecord::outputTarget.at (0)), 2);
    EXPECT_EQ (patch.getFloat (PatchRecord::outputParams.at (0, 2, 0)), 5.0f);
    int changed = 0;
    for (int i = 0; i < PatchRecord::numBytes; ++i)
        changed += patch.data()[i] != before.data()[i] ? 1 : 0;
    // At most 8 bytes may differ from the snapshot: the new target and the 5.0 setting.
    EXPECT_LE (changed, 8);
}

TEST (RoutingBlock, ValueTexts)
{
    struct Row
    {
        const char* name;
        double value;
        const char* text;
    };
    // Names match regardless of case ("input ch"). LEVEL and OUTPUT LEVEL show -61 as Mute. PAN
    // shows 0 as Center and marks the sign as L or R. An unknown name prints the plain number,
    // with -0.0 as "0".
    const Row rows[] = {
        {"INPUT CH", 0, "L"},
        {"INPUT CH", 1, "R"},
        {"INPUT CH", 2, "Sum"},
        {"INPUT CH", 3, "Stereo"},
        {"INPUT CH", 4, "4"},
        {"input ch", 2, "Sum"},
        {"LEVEL", -61, "Mute"},
        {"LEVEL", -60, "-60dB"},
        {"LEVEL", 0, "0dB"},
        {"OUTPUT LEVEL", 20, "20dB"},
        {"OUTPUT LEVEL", -61, "Mute"},
        {"PAN", 0, "Center"},
        {"PAN", 25, "R25"},
        {"PAN", -50, "L50"},
        {"PAN", 0.5, "R0.5"},
        {"Other", 3, "3"},
        {"Other", 1.0 / 3.0, "0.333333"},
        {"Other", -0.0, "0"},
    };
    for (const auto& row : rows)
        EXPECT_EQ (RoutingText::valueText (row.name, row.value), row.text) << row.name << " " << row.value;
}
