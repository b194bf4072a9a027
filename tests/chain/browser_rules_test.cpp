// The effect browser's rules without a view: its sets, search, availability,
// user IR menu rows, the panel grid and knob ranges.
#include "chain/model/BrowserRules.h"
#include "device/stores/ZDIRManager.h"
#include "effects/model/CatalogueXml.h"
#include "effects/model/DataManager.h"
#include "effects/model/EffectModel.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Members are built in declaration order, so the staged resources exist before the catalogue reads
// algorithm.xml. Each test gets a fresh catalogue and an IR store of its own.
struct BrowserRulesTest : ::testing::Test
{
    const testsupport::ScopedSourceResources resources;
    DataManager catalogue{catalogue::dataFile ("algorithm.xml")};
    ZDIRManager irs;

    // Matches the category name exactly. A missing name throws with that name, so the test fails
    // at the lookup and not on a null reference.
    EffectModel& category (const char* name)
    {
        for (auto* c : catalogue.effectModels)
            if (c->name == name)
                return *c;
        throw std::runtime_error (name);
    }
    static juce::StringArray names (const EffectModel& set)
    {
        juce::StringArray out;
        for (auto* a : set.algorithms)
            out.add (a->name);
        return out;
    }
};
} // namespace

// The mixed-case "aLL" and "analog" show that the sub-category name is matched ignoring case. The
// analog set's first entry is the same pointer as the DLY category's first algorithm, not a copy.
TEST_F (BrowserRulesTest, SubCategorySetsKeepCatalogueOrderAndShareTheAlgorithms)
{
    auto& dly = category ("DLY");
    auto all = BrowserRules::subCategorySet (dly, "aLL");
    EXPECT_EQ (all->algorithms.size(), dly.algorithms.size());
    auto analog = BrowserRules::subCategorySet (dly, "analog");
    ASSERT_FALSE (analog->algorithms.isEmpty());
    EXPECT_EQ (analog->algorithms[0], dly.algorithms[0]);
    EXPECT_TRUE (analog->sharesAlgorithms);
    EXPECT_EQ (analog->index, dly.index);
    for (auto* a : analog->algorithms)
        EXPECT_TRUE (a->classify.equalsIgnoreCase ("Analog"));
    analog = nullptr; // frees no catalogue algorithm
    // The catalogue's algorithm is still readable after the analog set is released.
    EXPECT_EQ (dly.algorithms[0]->name, "Analog Delay M");

    auto& ir = category ("IR");
    // The unit has 50 user IR slots, and the User IR sub-category lists each of them.
    EXPECT_EQ (BrowserRules::subCategorySet (ir, "User IR")->algorithms.size(), 50);
    EXPECT_EQ (listKindFor ("user ir"), LIST_KIND_USER_IR);
}

TEST_F (BrowserRulesTest, SearchMatchesAnyLetterCaseAndAnEmptyTextListsEverything)
{
    auto& drv = category ("DRV");
    // The same text in three letter cases must give the same kind of result.
    for (const auto* text : {"dr", "DR", "Dr"})
    {
        const auto found = names (*BrowserRules::searchResult (drv, "All", text, &irs));
        EXPECT_TRUE (found.contains ("Blues Drive")) << text;
        for (const auto& n : found)
            EXPECT_TRUE (n.containsIgnoreCase ("dr")) << n;
    }
    // An empty search text under "All" returns the whole category.
    EXPECT_EQ (BrowserRules::searchResult (drv, "All", "", &irs)->algorithms.size(), drv.algorithms.size());
    // Within a sub-category only its algorithms are searched.
    const auto overdrive = BrowserRules::searchResult (drv, "Overdrive", "", &irs);
    for (auto* a : overdrive->algorithms)
        EXPECT_EQ (a->classify, "Overdrive");
}

TEST_F (BrowserRulesTest, UserIRsAreFoundAndShownByTheirStoredNames)
{
    auto& ir = category ("IR");
    irs.rename (34, "Studio Cab");
    // The search matches the stored name "Studio Cab", not the catalogue name. Slot 34 is user row
    // 4, which is the fifth user IR, so its catalogue name is "User IR 5".
    const auto found = BrowserRules::searchResult (ir, "All", "studio", &irs);
    ASSERT_EQ (found->algorithms.size(), 1);
    EXPECT_EQ (found->algorithms[0]->name, "User IR 5");
    EXPECT_EQ (BrowserRules::displayedName (*found->algorithms[0], ir.index, &irs), "Studio Cab");
    // An empty stored name shows the catalogue name.
    irs.rename (35, "");
    EXPECT_EQ (BrowserRules::displayedName (*ir.getAlgorithm ("User IR 6"), ir.index, &irs), "User IR 6");
}

TEST_F (BrowserRulesTest, ADspValueMarksWhatTheUnitCanRun)
{
    // Nothing is available before a first DSP value.
    for (auto* c : catalogue.effectModels)
        EXPECT_TRUE (c->unavailable);
    // A null category stands for the "None" row, which is never greyed out.
    EXPECT_FALSE (BrowserRules::categoryRowUnavailable (nullptr, 0)); // "None"

    auto& dly = category ("DLY");
    for (auto* c : catalogue.effectModels)
        for (auto* a : c->algorithms)
            a->state = 50;
    // Every state is 50 except one state of 40. A DSP value of 40 makes only that algorithm
    // runnable, so DLY becomes available and MOD stays unavailable.
    dly.algorithms[3]->state = 40; // a "BBD Delay S", sub-category Analog
    BrowserRules::applyDspValue (catalogue, 40);
    EXPECT_FALSE (dly.unavailable);
    EXPECT_TRUE (category ("MOD").unavailable);
    EXPECT_TRUE (BrowserRules::categoryRowUnavailable (&category ("MOD"), 10));
    EXPECT_TRUE (BrowserRules::algorithmRowUnavailable (&dly, 0));
    EXPECT_FALSE (BrowserRules::algorithmRowUnavailable (&dly, 3));
    // A row past the end counts as unavailable.
    EXPECT_TRUE (BrowserRules::algorithmRowUnavailable (&dly, 999));
    // The rows are looked up by name because classifyNames keeps the catalogue's order. Analog
    // holds the state-40 algorithm, and Tape holds none.
    const int analogRow = dly.classifyNames.indexOf ("Analog"), tapeRow = dly.classifyNames.indexOf ("Tape");
    EXPECT_FALSE (BrowserRules::subCategoryRowUnavailable (&dly, 0)); // "All"
    EXPECT_FALSE (BrowserRules::subCategoryRowUnavailable (&dly, analogRow));
    EXPECT_TRUE (BrowserRules::subCategoryRowUnavailable (&dly, tapeRow));
    // At 39 nothing in DLY is runnable, so even its "All" row goes unavailable.
    BrowserRules::applyDspValue (catalogue, 39);
    EXPECT_TRUE (BrowserRules::subCategoryRowUnavailable (&dly, 0));
}

TEST_F (BrowserRulesTest, OnlyUserIRRowsOfTheAllAndUserIRListsGetTheMenu)
{
    auto& ir = category ("IR");
    auto user = BrowserRules::subCategorySet (ir, "User IR");
    auto acoustic = BrowserRules::subCategorySet (ir, "Acoustic IR");
    struct Case
    {
        const EffectModel* set;
        int kind;
        bool search;
        int row;
        int slot; // -1: no menu
    };
    // User slots start at 30: user row 4 is slot 34, and row 49 is slot 79. In the All list the
    // row equals the slot, so row 29 (below 30) and row 80 (past 79) get no menu. Search results
    // get no menu at all.
    const Case cases[] = {
        {user.get(), LIST_KIND_USER_IR, false, 4, 34},
        {user.get(), LIST_KIND_USER_IR, false, 49, 79},
        {user.get(), LIST_KIND_USER_IR, false, 50, -1},
        {user.get(), LIST_KIND_USER_IR, false, -1, -1},
        {user.get(), LIST_KIND_USER_IR, true, 4, -1},
        {&ir, LIST_KIND_ALL, false, 42, 42},
        {&ir, LIST_KIND_ALL, false, 29, -1},
        {&ir, LIST_KIND_ALL, false, 80, -1},
        {acoustic.get(), LIST_KIND_ACOUSTIC_IR, false, 4, -1},
        {&category ("DLY"), LIST_KIND_ALL, false, 4, -1},
        // A user IR list whose rows run past the unit's 50 slots: no menu beyond them.
        {&ir, LIST_KIND_USER_IR, false, 60, -1},
    };
    for (const auto& c : cases)
    {
        const auto slot = BrowserRules::userIRMenuSlot (c.set, c.kind, c.search, c.row);
        EXPECT_EQ (slot.value_or (-1), c.slot) << "kind " << c.kind << " row " << c.row;
    }
    // Slot 42 is user row 12 (42 - 30) in a 50-row user list and row 42 in the All list. Slot 20
    // lies below the user range, so it has no user row.
    EXPECT_EQ (BrowserRules::rowOfIRSlot (LIST_KIND_USER_IR, 42, 50), 12);
    EXPECT_EQ (BrowserRules::rowOfIRSlot (LIST_KIND_ALL, 42, 80), 42);
    EXPECT_EQ (BrowserRules::rowOfIRSlot (LIST_KIND_USER_IR, 20, 50), -1);
}

TEST (ParameterRules, TheGridHasThreeFiveOrSixColumns)
{
    struct Case
    {
        int count, position;
        PanelLayout::Cell cell;
    };
    // The cases give these grids: 5 widgets use 3 columns, so position 4 is column 1, row 1. 7
    // widgets use 5 columns, so position 6 is column 1, row 1. 21 widgets use 6 columns, so
    // position 20 is column 2, row 3, at y 1 + 3 × 60 = 181. No widgets gives an empty cell.
    const Case cases[] = {
        {5, 0, {7, 0, 136, 120}}, {5, 4, {143, 120, 136, 120}}, {7, 0, {7, 0, 82, 120}},     {7, 6, {89, 120, 82, 120}},
        {21, 0, {7, 1, 68, 55}},  {21, 20, {143, 181, 68, 55}}, {2, 1, {205, 52, 136, 136}}, {0, 0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ (ParameterRules::getWidgetCellBounds (c.count, c.position, 1.0f), c.cell)
            << c.count << " widgets, position " << c.position;
    // The column pitch: x of position 1.
    EXPECT_EQ (ParameterRules::getWidgetCellBounds (5, 1, 1.0f).x - 7, 136);
    EXPECT_EQ (ParameterRules::getWidgetCellBounds (7, 1, 1.0f).x - 7, 82);
    EXPECT_EQ (ParameterRules::getWidgetCellBounds (21, 1, 1.0f).x - 7, 68);
}

TEST (ParameterRules, KnobRangesMapLinearlyAndPassThroughWithoutSpan)
{
    // Device 0..10 maps to display 0..100, so 5 shows as 50 and 50 goes back to 5.
    const ParameterRules::KnobRange tenToHundred{0, 10, 0, 100};
    EXPECT_DOUBLE_EQ (tenToHundred.toDisplay (5), 50);
    EXPECT_DOUBLE_EQ (tenToHundred.toDevice (50), 5);
    const ParameterRules::KnobRange same{0, 10, 0, 10};
    EXPECT_DOUBLE_EQ (same.toDisplay (7), 7);
    // No span on either side: the value passes, no division by zero.
    for (const auto& r : {ParameterRules::KnobRange{3, 3, 0, 100}, ParameterRules::KnobRange{0, 10, 5, 5}})
    {
        EXPECT_DOUBLE_EQ (r.toDisplay (4), 4);
        EXPECT_DOUBLE_EQ (r.toDevice (4), 4);
    }
    // Ids 0 to 24 are parameter ids. 25 and -1 are outside that range.
    EXPECT_TRUE (ParameterRules::isParameterId (24));
    EXPECT_FALSE (ParameterRules::isParameterId (25));
    EXPECT_FALSE (ParameterRules::isParameterId (-1));
}
