// The CTRL/EXP page's lists, box set-ups and edits, headless, the edits
// against the simulated unit.
#include "ctrlexp/CtrlExpFixtures.h"

#include <cmath>

using namespace CtrlExpRules;
using namespace ctrlexptest;
using R = PatchRecord;

// The default patch lays out the lists: the target list has one leading entry before the twelve
// positions, so position k is item k + 1, followed by Patch Volume and Patch Tempo for 15 items in
// all. A4's chain entry is -1, so its item reads "None" and cannot be chosen, and its toggle shows
// "-".
TEST (CtrlExpLists, PositionItemsAndTogglesNameTheModuleThere)
{
    PatchRecord r;
    write (Patch{}, r);
    const auto items = targetModuleItems (r);
    ASSERT_EQ (items.size(), 15u);
    EXPECT_EQ (items[1].text, "A1-DLY");
    EXPECT_EQ (items[2].text, "A2-AMP");
    EXPECT_EQ (items[4].text, "A4-None");
    EXPECT_FALSE (items[4].enabled);
    EXPECT_EQ (items[13].text, "Patch Volume");
    EXPECT_EQ (items[14].text, "Patch Tempo");
    EXPECT_EQ (toggleText (r, 1), "AMP");
    EXPECT_EQ (toggleText (r, 3), "-");

    // The assignment list puts Patch Tempo before Patch Volume, the reverse of the target list,
    // and its last two items are the input levels, with index 16 being input level B.
    const auto assign = assignModuleItems (r);
    ASSERT_EQ (assign.size(), 17u);
    EXPECT_EQ (assign[13].text, "Patch Tempo");
    EXPECT_EQ (assign[14].text, "Patch Volume");
    EXPECT_TRUE (assign[16].enabled);
    // Sixteen switch items; index 14 is the tap tempo entry, the value the default patch stores
    // for assignment 2's switch.
    EXPECT_EQ (switchItems().size(), 16);
    EXPECT_EQ (switchItems()[14], "TAP TEMPO");
}

// In Chinese the page's own words of its lists are Chinese; the positions
// and the catalogue's category names stay as they are.
TEST (CtrlExpLists, ThePagesOwnWordsAreTranslated)
{
    // Loads the Simplified Chinese mappings for this test only; the destructor clears them with
    // nullptr so tests that run later compare against untranslated text.
    struct ScopedChinese
    {
        ScopedChinese()
        {
            juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (
                testsupport::sourceResources().getChildFile ("File/SimplifiedChinese.lng"), false));
        }
        ~ScopedChinese() { juce::LocalisedStrings::setCurrentMappings (nullptr); }
    } chinese;
    PatchRecord r;
    write (Patch{}, r);
    // Builds each expected string from UTF-8 bytes, so the comparison does not depend on how a
    // plain const char* would be converted.
    const auto u = [] (const char* text) { return juce::String::fromUTF8 (text); };

    const auto switches = switchItems();
    EXPECT_EQ (switches[0], u (u8"关闭"));
    EXPECT_EQ (switches[1], u (u8"A1 开/关"));
    EXPECT_EQ (switches[12], u (u8"B6 开/关"));
    EXPECT_EQ (switches[14], u (u8"拍速"));
    EXPECT_EQ (switches[15], u (u8"EXP 开/关"));

    const auto targets = targetModuleItems (r);
    EXPECT_EQ (targets[0].text, u (u8"关闭"));
    // Position texts are built from the catalogue's category names, so they stay the same while
    // the words around them are translated.
    EXPECT_EQ (targets[1].text, "A1-DLY");
    EXPECT_EQ (targets[4].text, u (u8"A4-无"));
    EXPECT_EQ (targets[13].text, u (u8"音色音量"));
    EXPECT_EQ (targets[14].text, u (u8"音色速度"));

    const auto assigns = assignModuleItems (r);
    EXPECT_EQ (assigns[13].text, u (u8"音色速度"));
    EXPECT_EQ (assigns[15].text, u (u8"输入电平 A"));
    EXPECT_EQ (assigns[16].text, u (u8"输入电平 B"));
    // The toggle shows the catalogue category only, so it is unchanged in Chinese.
    EXPECT_EQ (toggleText (r, 1), "AMP");
}

TEST (CtrlExpLists, InputLevelBNeedsChainBsOwnInput)
{
    struct Case
    {
        int source, split;
        bool enabled;
    };
    // Input level B can be chosen with source 0 or 5 and no split; source 6 or a split at position
    // 3 turns it off.
    for (const auto& c : {Case{0, -1, true}, Case{6, -1, false}, Case{0, 3, false}, Case{5, -1, true}})
    {
        Patch p;
        p.inputSourceB = c.source;
        p.splitPosition = c.split;
        PatchRecord r;
        write (p, r);
        // The streamed source and split name the failing case.
        EXPECT_EQ (assignModuleItems (r)[16].enabled, c.enabled) << c.source << " " << c.split;
    }
}

// Chain entries out of range in both directions, plus a category code the catalogue lacks, must
// all read as no module.
TEST (CtrlExpLists, AModuleTheCatalogueCannotNameIsNoModule)
{
    PatchRecord r;
    Patch p;
    // For entries like this one, write() stores type and algorithm 0 for every assignment and
    // target that names position 0, so the record never indexes past its twelve modules.
    p.chainOrder[0] = 40; // no such module
    p.moduleType[1] = 99; // no such category
    p.chainOrder[2] = -7;
    write (p, r);
    for (int position : {0, 1, 2})
    {
        EXPECT_FALSE (moduleAt (r, position).has_value());
        EXPECT_EQ (toggleText (r, position), "-");
        EXPECT_FALSE (targetModuleItems (r)[(size_t)position + 1].enabled);
    }
    // Position 1 still holds a module number, but its category 99 is unknown, so the text falls
    // back to "None".
    EXPECT_EQ (positionItemText (r, 1), "A2-None");
    EXPECT_FALSE (moduleAt (r, 12).has_value());
    EXPECT_FALSE (moduleAt (r, -1).has_value());

    // No sync test reads past the record, whatever the chain names.
    const auto widgets = collectParamWidgets (*findAlgorithm (shippedCatalogue(), MODULE_DLY, dualDelay).algorithm);
    const int knob4 = lastWithParam (widgets, 4);
    // Sync is off in this record, so every position gets the knob's plain code, including -5, 12
    // and 400, which lie outside 0 to 11 and must not be used to index the module parameters.
    for (int position : {0, -5, 11, 12, 400})
        EXPECT_EQ (setupForChosen (r, knob4, widgets, "A1-DLY", "Dual Delay", position)->valueCode, "ValToStr_025");
    // A widget index of 400 lies past the widget list and the stored id is 99, yet the builder
    // still returns a range setup and does not fail.
    EXPECT_EQ (setupForBuild (r, MODULE_DLY, "Dual Delay", widgets, 400, 99).kind, BoxSetup::Kind::range);
}

// The edits refuse to target a position whose chain entry or category is unknown: both calls
// return an empty optional, and the stored target type keeps its value from before.
TEST (CtrlExpEdits, AHostileChainTargetsNoModule)
{
    Patch p;
    p.chainOrder[0] = 40;
    p.moduleType[1] = 99;
    CtrlExpRig rig (p);
    CtrlExpEdits edits (rig.engine, rig.presets);
    const auto typeBefore = rig.edit().get (R::ctrlExpTargetModuleType.at (0));
    EXPECT_FALSE (edits.setTargetModule (0, 0).has_value());
    EXPECT_FALSE (edits.setTargetModule (0, 1).has_value());
    EXPECT_EQ (rig.edit().get (R::ctrlExpTargetModuleType.at (0)), typeBefore);
    // One rig tick after the refused edits; no assertion follows it.
    rig.ticks (1);
}

TEST (CtrlExpLists, CurveIdsTruncateAndMissOutsideTheList)
{
    // Ids are the truncated curve plus one while the curve lies in 0 to under 3: 2.9 truncates to
    // 2 and gives id 3. A negative value, 3.0 or NaN yields 0, which matches no item; -0.5 gives 0
    // even though truncating it alone would give 0 and thus id 1.
    const std::pair<float, int> cases[] = {{0.0f, 1},  {1.0f, 2}, {2.0f, 3},  {2.9f, 3},
                                           {-0.5f, 0}, {3.0f, 0}, {-2.0f, 0}, {std::nanf (""), 0}};
    for (auto [curve, id] : cases)
        EXPECT_EQ (curveIdOf (curve), id) << curve;
}

// The catalogue's file order is knob 0, 1, 2, combox 3, knob 4, switch 5, yet the collected list
// starts with all four knobs, so widgets are grouped by kind before file order.
TEST (CtrlExpCatalogue, WidgetsAreListedByKindThenFileOrder)
{
    // "Crier G": knobs 0 1 2, a combox 3, knob 4, a switch 5, ...
    const auto choice = findAlgorithm (shippedCatalogue(), MODULE_FREQ, 131073);
    ASSERT_NE (choice.algorithm, nullptr);
    const auto widgets = collectParamWidgets (*choice.algorithm);
    ASSERT_GE (widgets.size(), 6u);
    juce::StringArray kinds;
    for (auto* w : widgets)
        kinds.add (w->tag.toLowerCase() + juce::String (w->paramId));
    EXPECT_TRUE (kinds.joinIntoString (" ").startsWith ("knob0 knob1 knob2 knob4")) << kinds.joinIntoString (" ");
    // lastWithParam returns the widget's index in the collected list, so it matches the index of
    // the "switch5" entry; a parameter no widget carries gives -1.
    EXPECT_EQ (lastWithParam (widgets, 5), kinds.indexOf ("switch5"));
    EXPECT_EQ (lastWithParam (widgets, 300), -1);

    // A category code past the catalogue's range, a negative one, or an algorithm code the
    // category lacks all give a null algorithm.
    EXPECT_EQ (findAlgorithm (shippedCatalogue(), 16, dualDelay).algorithm, nullptr);
    EXPECT_EQ (findAlgorithm (shippedCatalogue(), -1, dualDelay).algorithm, nullptr);
    EXPECT_EQ (findAlgorithm (shippedCatalogue(), MODULE_DLY, 12345).algorithm, nullptr);
}

TEST (CtrlExpCatalogue, UserIRAlgorithmsShowTheSlotsName)
{
    ZDIRManager irs;
    // The name holds a control byte and a 0xF7 byte; the expected "My Cab" shows that the control
    // byte is dropped and the text ends at 0xF7, so the trailing 'x' is lost.
    const std::uint8_t name[] = {'M', 'y', 0x01, ' ', 'C', 'a', 'b', 0xF7, 'x'};
    irs.findSlot (ZDIRManager::firstUserSlot + 2)->setTextBytes (IRNameRecord::text, name, (int)sizeof (name));
    const auto& ir = *shippedCatalogue().getModel (MODULE_IR);
    const auto first = findAlgorithm (shippedCatalogue(), MODULE_IR, ir.algorithms[0]->code);
    EXPECT_EQ (algorithmText (first, irs), ir.algorithms[0]->name);
    // Catalogue entry 32 is two past the first user entry (30, per the next test), so it shows
    // user slot firstUserSlot + 2.
    const auto user = findAlgorithm (shippedCatalogue(), MODULE_IR, ir.algorithms[32]->code);
    EXPECT_EQ (algorithmText (user, irs), "My Cab");
}

TEST (CtrlExpCatalogue, TheUserSlotsBeginRightAfterTheCataloguesIRs)
{
    ZDIRManager irs;
    irs.rename (ZDIRManager::firstUserSlot, "First Mine");
    irs.rename (ZDIRManager::firstUserSlot + 1, "Second Mine");
    irs.rename (ZDIRManager::lastUserSlot, "Last Mine");
    const auto& ir = *shippedCatalogue().getModel (MODULE_IR);
    // The IR category must hold exactly 80 algorithms for the places below to mean what they do.
    ASSERT_EQ (ir.algorithms.size(), 80);
    struct Case
    {
        int place;
        juce::String text;
    };
    // Entries 28 and 29 keep their catalogue names; entries 30 to 79 map in order to the user
    // slots, so 30 is firstUserSlot and 79 is lastUserSlot.
    const Case cases[] = {
        {28, ir.algorithms[28]->name},
        {29, ir.algorithms[29]->name},
        {30, "First Mine"},
        {31, "Second Mine"},
        {79, "Last Mine"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.place);
        const auto choice = findAlgorithm (shippedCatalogue(), MODULE_IR, ir.algorithms[c.place]->code);
        // The returned position is the algorithm's index in the category, which is what chooses
        // the user slot.
        ASSERT_EQ (choice.position, c.place);
        EXPECT_EQ (algorithmText (choice, irs), c.text);
    }
}

TEST (CtrlExpBoxes, ChoicesWithoutParametersHaveTheirOwnRanges)
{
    // setupForChoice takes a list id, which is the stored target value plus two: id 1 is stored -1
    // and gives a dash, id 14 is stored 12 (Patch Volume) and id 15 is stored 13 (Patch Tempo).
    // Volume fills minimum and maximum, tempo fills minValue and maxValue, and a module position
    // such as id 5 keeps the boxes as they were.
    EXPECT_EQ (setupForChoice (1).kind, BoxSetup::Kind::dash);
    const auto volume = setupForChoice (14);
    EXPECT_EQ (volume.kind, BoxSetup::Kind::range);
    EXPECT_EQ (volume.minimum, 0);
    EXPECT_EQ (volume.maximum, 100);
    EXPECT_EQ (volume.valueCode, "");
    const auto tempo = setupForChoice (15);
    EXPECT_EQ (tempo.minValue, 40);
    EXPECT_EQ (tempo.maxValue, 300);
    EXPECT_EQ (setupForChoice (5).kind, BoxSetup::Kind::keep);
    // fixedRangeOf takes the stored value directly: 12 gives 0 to 100 and 13 gives 40 to 300,
    // while any module position has no fixed range.
    EXPECT_EQ (fixedRangeOf (12), juce::Range<double> (0, 100));
    EXPECT_EQ (fixedRangeOf (13), juce::Range<double> (40, 300));
    EXPECT_FALSE (fixedRangeOf (3).has_value());
}

TEST (CtrlExpBoxes, ADualDelayKnobFollowsTheTempoWhileItsStoredSwitchIsOn)
{
    PatchRecord r;
    write (Patch{}, r);
    // Parameter 11 of module 0 is Dual Delay's stored sync switch for knob 4; parameter 10 is
    // cleared so that only this switch decides.
    r.setFloat (R::moduleParams.at (0, 11), 1.0f);
    r.setFloat (R::moduleParams.at (0, 10), 0.0f);
    const auto widgets = collectParamWidgets (*findAlgorithm (shippedCatalogue(), MODULE_DLY, dualDelay).algorithm);
    const int knob4 = lastWithParam (widgets, 4), knob1 = lastWithParam (widgets, 1);

    // With sync on, knob 4 turns into a note-division list: code "0x99999999", step 1, and both
    // the box range and the values run from 0 to 10.
    const auto synced = setupForChosen (r, knob4, widgets, "A1-DLY", "Dual Delay", 0);
    ASSERT_TRUE (synced.has_value());
    EXPECT_EQ (synced->valueCode, "0x99999999");
    EXPECT_EQ (synced->step, 1);
    EXPECT_EQ (synced->minimum, 0);
    EXPECT_EQ (synced->maximum, 10);
    EXPECT_EQ (synced->minValue, 0);
    EXPECT_EQ (synced->maxValue, 10);

    // Knob 1 has no sync switch, so it keeps its own code and its 1 to 2000 range.
    const auto generic = setupForChosen (r, knob1, widgets, "A1-DLY", "Dual Delay", 0);
    ASSERT_TRUE (generic.has_value());
    EXPECT_EQ (generic->valueCode, "ValToStr_025");
    EXPECT_EQ (generic->minimum, 1);
    EXPECT_EQ (generic->maximum, 2000);

    // The rows go by the exact algorithm and category names.
    EXPECT_EQ (setupForChosen (r, knob4, widgets, "A1-DLY", "dual delay", 0)->valueCode, "ValToStr_025");
    EXPECT_EQ (setupForChosen (r, knob4, widgets, "A1-AMP", "Dual Delay", 0)->valueCode, "ValToStr_025");
    // A target on the patch tempo has no module to ask.
    EXPECT_EQ (setupForChosen (r, knob4, widgets, "A1-DLY", "Dual Delay", 13)->valueCode, "ValToStr_025");
    // A widget index before the list or one past its end gives no setup at all.
    EXPECT_FALSE (setupForChosen (r, -1, widgets, "A1-DLY", "Dual Delay", 0).has_value());
    EXPECT_FALSE (setupForChosen (r, (int)widgets.size(), widgets, "A1-DLY", "Dual Delay", 0).has_value());

    // The builder keeps the knob's own code and display range ends as values.
    const auto built = setupForBuild (r, MODULE_DLY, "Dual Delay", widgets, knob4, 2);
    EXPECT_EQ (built.valueCode, "ValToStr_025");
    EXPECT_EQ (built.maximum, 10);
    EXPECT_EQ (built.maxValue, 2000);
    // A switch widget builds as a 0 to 1 range with its own code.
    const auto sw = setupForBuild (r, MODULE_DLY, "Dual Delay", widgets, lastWithParam (widgets, 12), 2);
    EXPECT_EQ (sw.minimum, 0);
    EXPECT_EQ (sw.maximum, 1);
    EXPECT_EQ (sw.valueCode, "ValToStr_000");
}

// Each case puts its algorithm at A3 and flips the switch in that category that marks its knob as
// synced, checking the chosen and the built setups with sync on and sync off.
TEST (CtrlExpBoxes, TempoSyncedKnobsOfEveryCategoryWithRowsTurnToNoteDivisions)
{
    // A3 holds the case's algorithm; its "Sync" switch decides.
    struct Case
    {
        const char* what;
        int moduleType;
        int algorithm;
        const char* moduleText;
        const char* name;
        int syncSwitch, knob;
        const char* plainCode;
    };
    const Case cases[] = {
        {"MOD Flanger Rate", MODULE_MOD, flanger, "A3-MOD", "Flanger", 4, 1, "ValToStr_033"},
        {"FREQ Crier G Rate", MODULE_FREQ, 131073, "A3-FREQ", "Crier G", 5, 1, "ValToStr_033"},
        {"DLY Dual Delay Time", MODULE_DLY, dualDelay, "A3-DLY", "Dual Delay", 11, 4, "ValToStr_025"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Patch p;
        p.moduleType[2] = c.moduleType;
        p.algorithm[2] = c.algorithm;
        PatchRecord r;
        write (p, r);
        const auto widgets =
            collectParamWidgets (*findAlgorithm (shippedCatalogue(), c.moduleType, c.algorithm).algorithm);
        const int knob = lastWithParam (widgets, c.knob);
        ASSERT_GE (knob, 0);
        const int a3 = 2;
        for (const bool on : {true, false})
        {
            SCOPED_TRACE (on ? "sync on" : "sync off");
            // Module index 2 is position A3 only because the default chain order is the identity
            // there.
            r.setFloat (R::moduleParams.at (2, c.syncSwitch), on ? 1.0f : 0.0f);
            const auto chosen = setupForChosen (r, knob, widgets, c.moduleText, c.name, a3);
            ASSERT_TRUE (chosen.has_value());
            EXPECT_EQ (chosen->valueCode, on ? tempoNoteCode : juce::String (c.plainCode));
            if (on)
            {
                EXPECT_EQ (chosen->minimum, 0);
                EXPECT_EQ (chosen->maximum, 10);
                EXPECT_EQ (chosen->maxValue, 10);
            }
            const auto built = setupForBuild (r, c.moduleType, c.name, widgets, knob, idOfStored (a3));
            // With sync off, the built maximum falls back to the widget's own display maximum.
            EXPECT_EQ (built.maximum, on ? 10 : widgets[(size_t)knob]->displayMax);
        }
    }
}

//==============================================================================
namespace
{
// One edit with what it must put on the wire: the report code, the exact payload bytes, and a
// check over both the unit's edit buffer and the host record.
struct EditCase
{
    const char* what;
    std::function<void (CtrlExpEdits&)> edit;
    std::uint32_t code;
    simunit::ByteVector payload;
    std::function<bool (const simunit::UnitPatch&, const PatchRecord&)> applied;
};
} // namespace

TEST (CtrlExpEdits, EachEditSendsOnePayloadTheUnitApplies)
{
    namespace code = simunit::code;
    // The switch-target payload is a 16-bit count of 12, then twelve 16-bit flags, high byte
    // first. The expected flags are the default patch's with entry 7 (B2) turned on.
    simunit::ByteVector flags{0x00, 0x0C};
    const int expected[12] = {1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int k : expected)
        flags.insert (flags.end(), {0x00, (std::uint8_t)k});

    // Payloads begin with the 16-bit index. Module values use a 0x00 high byte, so OFF goes out as
    // 0x00FF and parameter 300 as 0x2C (300 - 256 = 44), while the host keeps 300. Switch OFF is
    // 0xFFFF. Floats are sent as their IEEE-754 bits: 120 is 0x42F00000, 0.5 is 0x3F000000 and 1
    // is 0x3F800000.
    const EditCase cases[] = {
        {"module OFF on assignment 1",
         [] (CtrlExpEdits& e) { e.setAssignModule (1, -1); },
         code::assignModule,
         {0x00, 0x01, 0x00, 0xFF},
         [] (const simunit::UnitPatch& u, const PatchRecord& r)
         {
             return u.assignModule[1] == -1 && r.get (R::controlAssignModule.at (1)) == -1 &&
                    r.get (R::controlAssignParam.at (1)) == 0;
         }},
        {"module A3 on assignment 0",
         [] (CtrlExpEdits& e) { e.setAssignModule (0, 2); },
         code::assignModule,
         {0x00, 0x00, 0x00, 0x02},
         [] (const simunit::UnitPatch& u, const PatchRecord& r)
         {
             // Choosing a module also copies the chain's type and algorithm into the assignment
             // and resets its parameter to 0.
             return u.assignModule[0] == 2 && u.assignAlgorithm[0] == (std::uint32_t)flanger &&
                    r.get (R::controlAssignAlgorithm.at (0)) == flanger &&
                    r.get (R::controlAssignModuleType.at (0)) == MODULE_MOD &&
                    r.get (R::controlAssignParam.at (0)) == 0;
         }},
        {"switch OFF on assignment 2",
         [] (CtrlExpEdits& e) { e.setAssignSwitch (2, -1); },
         code::assignSwitch,
         {0x00, 0x02, 0xFF, 0xFF},
         [] (const simunit::UnitPatch& u, const PatchRecord& r)
         { return u.assignSwitch[2] == -1 && r.get (R::controlAssignSwitch.at (2)) == -1; }},
        {"EXP On/Off on assignment 2",
         [] (CtrlExpEdits& e) { e.setAssignSwitch (2, 14); },
         code::assignSwitch,
         {0x00, 0x02, 0x00, 0x0E},
         [] (const simunit::UnitPatch& u, const PatchRecord& r)
         { return u.assignSwitch[2] == 14 && r.get (R::controlAssignSwitch.at (2)) == 14; }},
        {"parameter 300 on assignment 1",
         [] (CtrlExpEdits& e) { e.setAssignParam (1, 300); },
         code::assignParam,
         {0x00, 0x01, 0x00, 0x2C},
         [] (const simunit::UnitPatch& u, const PatchRecord& r)
         { return u.assignParam[1] == 0x2C && r.get (R::controlAssignParam.at (1)) == 300; }},
        {"target 0 maximum 120",
         [] (CtrlExpEdits& e) { e.setTargetMax (0, 120.0); },
         code::expMax,
         {0x00, 0x00, 0x42, 0xF0, 0x00, 0x00},
         [] (const simunit::UnitPatch& u, const PatchRecord& r)
         { return u.expMax[0] == 0x42F00000u && r.getFloat (R::ctrlExpTargetMax.at (0)) == 120.0f; }},
        {"target 3 minimum 0.5",
         [] (CtrlExpEdits& e) { e.setTargetMin (3, 0.5); },
         code::expMin,
         {0x00, 0x03, 0x3F, 0x00, 0x00, 0x00},
         [] (const simunit::UnitPatch& u, const PatchRecord& r)
         { return u.expMin[3] == 0x3F000000u && r.getFloat (R::ctrlExpTargetMin.at (3)) == 0.5f; }},
        {"target 1 curve Exp",
         [] (CtrlExpEdits& e) { e.setTargetCurve (1, 1); },
         code::expCurve,
         {0x00, 0x01, 0x3F, 0x80, 0x00, 0x00},
         [] (const simunit::UnitPatch& u, const PatchRecord& r)
         { return u.expCurve[1] == 0x3F800000u && r.getFloat (R::ctrlExpTargetCurve.at (1)) == 1.0f; }},
        {"target 2 module OFF",
         [] (CtrlExpEdits& e) { e.setTargetModule (2, -1); },
         code::expModule,
         {0x00, 0x02, 0x00, 0xFF},
         [] (const simunit::UnitPatch& u, const PatchRecord& r)
         { return u.expModule[2] == -1 && r.get (R::ctrlExpTargetModule.at (2)) == -1; }},
        {"target 1 module A1",
         [] (CtrlExpEdits& e) { e.setTargetModule (1, 0); },
         code::expModule,
         {0x00, 0x01, 0x00, 0x00},
         [] (const simunit::UnitPatch& u, const PatchRecord& r)
         {
             return u.expModule[1] == 0 && u.expAlgorithm[1] == (std::uint32_t)dualDelay &&
                    r.get (R::ctrlExpTargetAlgorithm.at (1)) == dualDelay && r.get (R::ctrlExpTargetParam.at (1)) == 0;
         }},
        {"target 3 parameter 4",
         [] (CtrlExpEdits& e) { e.setTargetParam (3, 4); },
         code::expParam,
         {0x00, 0x03, 0x00, 0x04},
         [] (const simunit::UnitPatch& u, const PatchRecord& r)
         { return u.expParam[3] == 4 && r.get (R::ctrlExpTargetParam.at (3)) == 4; }},
        {"flag B2 on", [] (CtrlExpEdits& e) { e.setSwitchTarget (7, true); }, code::switchTargets, flags,
         [] (const simunit::UnitPatch& u, const PatchRecord& r)
         { return u.switchTargets[7] == 1 && u.switchTargets[0] == 1 && r.get (R::ctrlSwitchTargets.at (7)) == 1; }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        CtrlExpRig rig;
        testsupport::EventRecorder events (rig.engine);
        CtrlExpEdits edits (rig.engine, rig.presets);
        c.edit (edits);
        // Each edit must send exactly one payload under its code, one frame in all, and one
        // presetEdited event, and the unit and host must agree afterwards.
        const auto payloads = rig.received (c.code);
        ASSERT_EQ (payloads.size(), 1u);
        EXPECT_EQ (payloads[0], c.payload);
        EXPECT_EQ (rig.unit.receivedFrames().size(), 1u);
        EXPECT_EQ (events.count ("presetEdited"), 1);
        EXPECT_TRUE (c.applied (rig.model.editBuffer, rig.edit()));
    }
}

TEST (CtrlExpEdits, IndexesOutsideTheRecordSendNothing)
{
    CtrlExpRig rig;
    testsupport::EventRecorder events (rig.engine);
    CtrlExpEdits edits (rig.engine, rig.presets);
    const auto before = rig.edit();
    // Assignments run 0 to 2, targets 0 to 3 and switch flags 0 to 11; each call here is just
    // outside those ranges.
    edits.setAssignModule (3, 1);
    edits.setAssignSwitch (-1, 1);
    edits.setTargetMax (4, 1.0);
    edits.setTargetModule (40, 1);
    edits.setSwitchTarget (12, true);
    rig.ticks (1);
    EXPECT_TRUE (rig.unit.receivedFrames().empty());
    EXPECT_TRUE (events.events.isEmpty());
    // Compared against the copy taken before the edits, so a partial write would also fail.
    EXPECT_TRUE (rig.edit() == before);
}

TEST (CtrlExpEdits, TheUnitReportsWhatItHolds)
{
    CtrlExpRig rig;
    testsupport::EventRecorder events (rig.engine);
    // Changed directly in the unit's buffer, so only the reports can bring the values to the host.
    rig.model.editBuffer.assignSwitch[1] = 13;
    rig.model.editBuffer.expCurve[2] = simunit::floatBits (2.9f);
    rig.model.editBuffer.switchTargets[5] = 1;
    rig.modelUnit.sendCtrlExpReport (simunit::code::assignSwitch, 1);
    rig.modelUnit.sendCtrlExpReport (simunit::code::expCurve, 2);
    // The report sent with index 0 still carries entry 5, and the curve arrives as 2.9 exactly,
    // with no truncation.
    rig.modelUnit.sendCtrlExpReport (simunit::code::switchTargets, 0);
    rig.deliver();
    EXPECT_EQ (rig.edit().get (R::controlAssignSwitch.at (1)), 13);
    EXPECT_EQ (rig.edit().getFloat (R::ctrlExpTargetCurve.at (2)), 2.9f);
    EXPECT_EQ (rig.edit().get (R::ctrlSwitchTargets.at (5)), 1);
    // One view-update event for each of the three reports.
    EXPECT_EQ (events.count ("updateExpViewDataListener"), 3);
}
