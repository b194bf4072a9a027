/*
 * Checks the chain model's small rules. These are position names, the module at a position, and
 * how the record's split and mixer fields become nodes. They also cover list kinds from names, and
 * user IR numbers from codes and names along with their displayed names. Algorithm availability is
 * checked against a reported DSP value, and the engine's listener walk when a listener removes
 * itself mid-broadcast. Level reports are mapped to meter frames.
 */
#include "chain/model/AlgorithmAvailability.h"
#include "chain/model/ChainLayout.h"
#include "chain/model/LevelMeterFrames.h"
#include "chain/model/UserIR.h"
#include "device/engine/MIDIMSGProcess.h"
#include "device/reports/HostEdits.h"
#include "device/stores/ZDIRManager.h"
#include "effects/model/EffectModel.h"
#include "simunit/DeviceLinkRig.h"
#include "support/TestSupport.h"

TEST (ChainModel, PositionsAndNodes)
{
    // Positions 0 to 5 are chain A and 6 to 11 chain B. Position 12 has no name.
    EXPECT_EQ (ChainLayout::positionName (0), "A1");
    EXPECT_EQ (ChainLayout::positionName (5), "A6");
    EXPECT_EQ (ChainLayout::positionName (6), "B1");
    EXPECT_EQ (ChainLayout::positionName (11), "B6");
    EXPECT_EQ (ChainLayout::positionName (12), "");
    EXPECT_EQ (ChainLayout::chainOf (5), 0);
    EXPECT_EQ (ChainLayout::chainOf (6), 1);

    PatchRecord patch;
    // Position 6 holds module 3. An entry of 12 or -1, and position 12 itself, all give -1.
    patch.set (PatchRecord::chainOrder.at (6), 3);
    patch.set (PatchRecord::chainOrder.at (7), 12);
    patch.set (PatchRecord::chainOrder.at (8), -1);
    EXPECT_EQ (ChainLayout::moduleAt (patch, 6), 3);
    EXPECT_EQ (ChainLayout::moduleAt (patch, 7), -1);
    EXPECT_EQ (ChainLayout::moduleAt (patch, 8), -1);
    EXPECT_EQ (ChainLayout::moduleAt (patch, 12), -1);

    struct Row
    {
        int split, mixer, nodeSplit, nodeMixer;
        bool serial;
    };
    // Unlike ChainLines::fromPatch, which reports a missing node as -1, nodesOf reports 0. Only a
    // split after A6 with no mixer counts as serial: {6, 6} has a mixer at node 7 and is not.
    const Row rows[] = {
        {0, 0, 1, 0, false},                                             // both 0: a split before A1, no mixer
        {-1, -1, 0, 0, false}, {2, 4, 3, 5, false}, {6, -1, 7, 0, true}, // after A6 with no mixer: serial
        {6, 6, 7, 7, false},   {0, 3, 1, 4, false}, {9, -5, 0, 0, false},
    };
    for (const auto& row : rows)
    {
        patch.set (PatchRecord::splitPosition, row.split);
        patch.set (PatchRecord::mixerPosition, row.mixer);
        const auto nodes = ChainLayout::nodesOf (patch);
        EXPECT_EQ (nodes.split, row.nodeSplit) << row.split << " " << row.mixer;
        EXPECT_EQ (nodes.mixer, row.nodeMixer) << row.split << " " << row.mixer;
        EXPECT_EQ (nodes.isSerial(), row.serial) << row.split << " " << row.mixer;
    }
}

TEST (ChainModel, ListKindsAndUserIRs)
{
    // "All" matches in either case. "Hall" is no list name, so it is read as a sub-category.
    EXPECT_EQ (listKindFor ("All"), LIST_KIND_ALL);
    EXPECT_EQ (listKindFor ("all"), LIST_KIND_ALL);
    EXPECT_EQ (listKindFor ("acoustic ir"), LIST_KIND_ACOUSTIC_IR);
    EXPECT_EQ (listKindFor ("User IR"), LIST_KIND_USER_IR);
    EXPECT_EQ (listKindFor ("Hall"), LIST_KIND_SUB_CATEGORY);

    // User IR codes run from 0x0A100000 for numbers 0 to 49. Base plus 50, and anything below the
    // base, give -1.
    EXPECT_EQ (UserIR::numberFromCode (0x0A100000 + 4), 4);
    EXPECT_EQ (UserIR::wireSlotOf (4), 34);
    EXPECT_EQ (UserIR::numberFromCode (0x0A100000 + 50), -1);
    EXPECT_EQ (UserIR::numberFromCode (0x0A0FFFFF), -1);
    // Names count from 1 and numbers from 0. Zero, 51, no digits, lower case and leading zeros are
    // all refused.
    EXPECT_EQ (UserIR::numberFromName ("User IR 5"), 4);
    EXPECT_EQ (UserIR::numberFromName ("User IR 50"), 49);
    for (auto* notOne : {"User IR 0", "User IR 51", "User IR", "User IR x", "user ir 5", "Hall", "User IR 0005"})
        EXPECT_EQ (UserIR::numberFromName (notOne), -1) << notOne;

    IRNameRecord record;
    const std::uint8_t endsAtOnce[] = {0xF7, 'A', 'B'};
    record.setTextBytes (IRNameRecord::text, endsAtOnce, 3);
    EXPECT_EQ (UserIR::displayedName (record), "");
    const std::uint8_t mixed[] = {'M', 0, 'y', 9, ' ', 'I', 'R', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'X', 'Y'};
    record.setTextBytes (IRNameRecord::text, mixed, (int)sizeof (mixed));
    // Of the 18 bytes, the 16 read are M to 9. The zero byte and byte 9 are the two skipped, and X
    // and Y lie beyond the 16.
    EXPECT_EQ (UserIR::displayedName (record), "My IR123456789"); // 16 bytes, two skipped
}

TEST (ChainModel, AvailabilityFollowsTheDspValue)
{
    EffectModel category;
    const struct
    {
        const char* name;
        const char* classify;
        int state;
    } algorithms[] = {{"Room", "Small", 10}, {"Hall", "Large", 40}, {"Plate", "Large", 70}};
    for (const auto& a : algorithms)
    {
        auto* model = category.algorithms.add (new AlgorithmModel());
        model->name = a.name;
        model->classify = a.classify;
        model->state = a.state;
    }
    EXPECT_TRUE (category.unavailable); // until the unit reports a first DSP value

    // update returns true when a mark changes. States at or under 40 (10 and 40) stay available
    // and 70 is greyed. Sub-category names match in any case, and an unknown one counts as
    // unavailable.
    EXPECT_TRUE (AlgorithmAvailability::update (category, 40));
    EXPECT_FALSE (category.unavailable);
    EXPECT_FALSE (category.algorithms[0]->unavailable);
    EXPECT_FALSE (category.algorithms[1]->unavailable); // at the value: available
    EXPECT_TRUE (category.algorithms[2]->unavailable);
    EXPECT_FALSE (AlgorithmAvailability::isSubCategoryUnavailable (category, "large"));
    EXPECT_FALSE (AlgorithmAvailability::isSubCategoryUnavailable (category, "All"));
    EXPECT_TRUE (AlgorithmAvailability::isSubCategoryUnavailable (category, "Tiny"));

    // Another value that greys out nothing new changes no mark.
    EXPECT_FALSE (AlgorithmAvailability::update (category, 69));
    EXPECT_TRUE (AlgorithmAvailability::update (category, 20));
    EXPECT_TRUE (AlgorithmAvailability::isSubCategoryUnavailable (category, "Large"));
    EXPECT_FALSE (AlgorithmAvailability::isSubCategoryUnavailable (category, "Small"));

    // At 5 every state is over the value, so the category itself and "All" become unavailable.
    EXPECT_TRUE (AlgorithmAvailability::update (category, 5));
    EXPECT_TRUE (category.unavailable);
    EXPECT_TRUE (AlgorithmAvailability::isSubCategoryUnavailable (category, "All"));
}

// A listener that leaves during a broadcast makes the walk neither skip nor
// repeat another.
TEST (ChainModel, BroadcastIsTheEnginesOneWalk)
{
    // Listeners are called last-added first. c removes itself during its own call, yet b and a are
    // each still called once, and the next edit reaches only b and a.
    simunit::DeviceLinkRig rig;
    PresetManager presets;
    HostEdits edits (rig.engine, presets);
    juce::StringArray calls;
    struct Listener : MIDIListener
    {
        Listener (juce::String n, juce::StringArray& c, MIDIMSGProcess& e) : name (n), calls (c), engine (e) {}
        void presetEdited (bool modified) override
        {
            calls.add (name + (modified ? "+" : "-"));
            if (leaveOnEdit != nullptr)
                engine.removeListener (leaveOnEdit);
        }
        juce::String name;
        juce::StringArray& calls;
        MIDIMSGProcess& engine;
        MIDIListener* leaveOnEdit = nullptr;
    };
    Listener a ("a", calls, rig.engine), b ("b", calls, rig.engine), c ("c", calls, rig.engine);
    rig.engine.addListener (&a);
    rig.engine.addListener (&b);
    rig.engine.addListener (&c);
    c.leaveOnEdit = &c; // the first called leaves
    edits.edited();
    EXPECT_EQ (calls, juce::StringArray ({"c+", "b+", "a+"}));
    calls.clear();
    edits.edited();
    EXPECT_EQ (calls, juce::StringArray ({"b+", "a+"}));
    // The rig is declared before the listeners and so outlives them. a and b are removed so that
    // the engine keeps no pointer to them once they go.
    rig.engine.removeListener (&a);
    rig.engine.removeListener (&b);
}

TEST (LevelMeterFrames, ReportedValueToFrame)
{
    const struct
    {
        int value, frame;
    } rows[] = {{0, 0},    {3, 0},    {4, 1},    {30, 4},     {50, 8}, {99, 15},
                {100, 15}, {104, 15}, {150, 15}, {32767, 15}, {-1, 0}, {-32768, 0}};
    for (const auto& row : rows)
        EXPECT_EQ (LevelMeterFrames::frameFor (LevelMeterFrames::levelFor (row.value)), row.frame) << row.value;
    EXPECT_FLOAT_EQ (LevelMeterFrames::levelFor (50), 0.5f);
    // NaN gives frame 0 and a huge level gives 15, so any float maps to a valid frame.
    EXPECT_EQ (LevelMeterFrames::frameFor (std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ (LevelMeterFrames::frameFor (1.0e9f), 15);
}
