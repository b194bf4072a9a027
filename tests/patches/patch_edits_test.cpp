/*
 * Runs PatchEdits against a simulated unit that is connected and already read out. For each edit
 * it checks four things: the payloads the unit received, the host's stored records, the unit
 * model's state, and the events the views heard. EditRig clears the unit's log and the recorder
 * after connecting, so each test compares only its own frames and events. Work that an edit posts
 * takes effect only once the rig's clock runs what is pending, so most checks come after
 * runPending or ticks.
 */
#include "patches/EditorStandIn.h"
#include "patches/model/PatchEdits.h"
#include "simunit/RoadRig.h"
#include "simunit/UnitCodes.h"
#include "support/EventRecorder.h"

namespace
{
using simunit::ByteVector;

// A connected unit with the read-out done, the editor screen's save
// handling and a recorder of the views' events.
struct EditRig : simunit::RoadRig
{
    // Connecting comes first because the read-out's frames and events would otherwise stay in the
    // log and the recorder, which the tests compare whole.
    EditRig()
    {
        EXPECT_TRUE (connect());
        unit.clearLog();
        heard.events.clear();
    }

    // The decoded payloads of what the unit received with this code.
    std::vector<ByteVector> sent (std::uint32_t command) const { return unit.receivedPayloads (command); }

    // Appends the name, as fixed-width unit text, to a head of slot bytes. For example, head
    // {0x01, 0x2B} with width 16 gives 18 bytes.
    ByteVector withName (ByteVector head, const char* name, int width)
    {
        const auto text = simunit::makeText (name, width);
        head.insert (head.end(), text.begin(), text.end());
        return head;
    }

    PatchEdits edits{engine, presets, globals, link.requests};
    patchestest::EditorStandIn editor{engine, presets};
    testsupport::EventRecorder heard{engine};
};
} // namespace

TEST (PatchEdits, TempoIsClampedStoredSentAndAnnounced)
{
    EditRig rig;
    struct Case
    {
        int typed, stored;
        ByteVector payload;
    };
    // Each case gives the typed value, the value kept after clamping, and the two-byte payload
    // with the high byte first. For example, 500 is kept as 300 = 0x012C, and 0 is kept as 40 =
    // 0x0028.
    const Case cases[] = {
        {500, 300, {0x01, 0x2C}}, {0, 40, {0x00, 0x28}}, {90, 90, {0x00, 0x5A}}, {121, 121, {0x00, 0x79}}};
    for (const auto& c : cases)
    {
        rig.unit.clearLog();
        rig.heard.events.clear();
        // setTempo returns the clamped value at once, but the frame to the unit is only seen after
        // runPending.
        EXPECT_EQ (rig.edits.setTempo (c.typed), c.stored);
        rig.clock.runPending();
        EXPECT_EQ (rig.presets.getEditBuffer().get (PatchRecord::tempo), c.stored);
        EXPECT_EQ (rig.sent (simunit::code::patchTempo), std::vector<ByteVector>{c.payload});
        EXPECT_EQ (rig.model.editBuffer.tempo, c.stored);
        // An edit announces the buffer as edited (1); a later save announces 0.
        EXPECT_EQ (rig.heard.events, juce::StringArray ("presetEdited 1"));
    }
    // Only the edit buffer changed: the stored current patch does not hold 121, the last tempo
    // set.
    EXPECT_NE (rig.presets.getPatch (rig.presets.getCurrentPatch()).get (PatchRecord::tempo), 121);

    struct Text
    {
        const char* text;
        int number;
    };
    // leadingNumber reads the digits at the start and stops at the first non-digit. It gives 0
    // when there are none, and the over-long run comes out as 100000.
    for (auto t : {Text{"120BPM", 120}, Text{"abc", 0}, Text{"90BPM", 90}, Text{"", 0}, Text{"99999999999", 100000}})
        EXPECT_EQ (PatchEdits::leadingNumber (t.text), t.number) << t.text;

    // A typed tempo: clamped, or nothing for a text that says no number.
    struct Typed
    {
        const char* text;
        std::optional<int> tempo;
    };
    // typedTempo clamps to 40..300 as setTempo does. It reads "90.9" as 90, and it gives no tempo
    // at all, rather than 40, for text without leading digits, a lone minus included.
    for (auto t :
         {Typed{"120BPM", 120}, Typed{"500", 300}, Typed{"12", 40}, Typed{"99999999999", 300}, Typed{"90.9", 90},
          Typed{"abc", std::nullopt}, Typed{"", std::nullopt}, Typed{"-", std::nullopt}, Typed{"BPM", std::nullopt}})
        EXPECT_EQ (PatchEdits::typedTempo (t.text), t.tempo) << t.text;
}

TEST (PatchEdits, RenamingTheCurrentPatchWritesBothRecordsAndTellsTheListLater)
{
    EditRig rig;
    // The host and the unit model are both set to play patch 299, so the rename has the same slot
    // on both sides.
    rig.presets.makeCurrent (299);
    rig.model.currentPatch = 299;
    rig.model.editBuffer = rig.model.patches[299];

    // With Notice::posted, the list is told on the next pending run, not during the call.
    rig.edits.renameCurrent ("Lead", PatchEdits::Notice::posted);
    EXPECT_TRUE (rig.heard.events.isEmpty()); // posted, not yet
    rig.clock.runPending();

    // Slot 299 goes out as 0x01 0x2B, followed by the name padded to 16.
    EXPECT_EQ (rig.sent (simunit::code::patchName), std::vector<ByteVector>{rig.withName ({0x01, 0x2B}, "Lead", 16)});
    EXPECT_EQ (rig.presets.getEditBuffer().getName(), "Lead");
    EXPECT_EQ (rig.presets.getPatch (299).getName(), "Lead");
    EXPECT_EQ (rig.model.patches[299].name, simunit::makeText ("Lead", 16));
    EXPECT_EQ (rig.heard.events, juce::StringArray ("presetListItemChanged 0 299"));
    // A rename writes the name into both records but never asks the unit to store the patch.
    EXPECT_TRUE (rig.sent (simunit::code::savePatch).empty());
}

TEST (PatchEdits, SavingStoresTheEditBufferInThePlaceAndNamesIt)
{
    EditRig rig;
    rig.edits.setTempo (133);
    rig.heard.events.clear();

    ASSERT_TRUE (rig.edits.saveCurrentAs (299, "Saved sixteen ch"));
    rig.clock.runPending();

    // The store request and the name both carry slot 299, 0x01 0x2B.
    EXPECT_EQ (rig.sent (simunit::code::savePatch), (std::vector<ByteVector>{{0x01, 0x2B}}));
    EXPECT_EQ (rig.sent (simunit::code::patchName),
               std::vector<ByteVector>{rig.withName ({0x01, 0x2B}, "Saved sixteen ch", 16)});
    // The events come in a fixed order: the save, the current patch's refresh, the list row, then
    // the edited flag cleared to 0.
    EXPECT_EQ (rig.heard.events, juce::StringArray ({"presetSaved 299", "currentPresetUpdated",
                                                     "presetListItemChanged 0 299", "presetEdited 0"}));
    EXPECT_EQ (rig.presets.getCurrentPatch(), 299);
    EXPECT_EQ (rig.presets.getPatch (299), rig.presets.getEditBuffer());
    EXPECT_EQ (rig.presets.getPatch (299).get (PatchRecord::tempo), 133);

    // The unit's patch 299 is what the host holds.
    EXPECT_EQ (rig.model.currentPatch, 299);
    EXPECT_EQ (rig.model.patches[299].tempo, 133);
    EXPECT_EQ (rig.model.patches[299].name, simunit::makeText ("Saved sixteen ch", 16));
    EXPECT_EQ (rig.model.patches[299].chainOrder, rig.model.patches[0].chainOrder);

    // Slots outside 0..299 are refused.
    EXPECT_FALSE (rig.edits.saveCurrentAs (300, "x"));
    EXPECT_FALSE (rig.edits.saveCurrentAs (-1, "x"));
}

TEST (PatchEdits, ATemplateLoadIsAnsweredWithTheCurrentPatchHoldingTheTemplate)
{
    EditRig rig;
    // The count of finished preset loads is taken first, since the unit answers a template load by
    // reloading the current patch.
    const int loads = rig.shell.presetsLoaded;
    ASSERT_TRUE (rig.edits.loadTemplate (7));
    // Until that reload arrives, the link's requests hold a template as applied.
    EXPECT_TRUE (rig.link.requests.templateApplied());
    EXPECT_EQ (rig.heard.events, juce::StringArray ("presetEdited 1"));
    // The reload request carries the template entry, 7 as 0x00 0x07.
    EXPECT_EQ (rig.sent (simunit::code::reloadCurrentPatch), (std::vector<ByteVector>{{0x00, 0x07}}));

    // The test waits for exactly one more load. After it, the applied mark is cleared and the edit
    // buffer holds template 7's chain, position by position.
    ASSERT_TRUE (rig.runUntilPresetsLoaded (loads + 1));
    EXPECT_EQ (rig.modelUnit.templateLoads, std::vector<int>{7});
    EXPECT_FALSE (rig.link.requests.templateApplied());
    for (int p = 0; p < PatchRecord::numChainPositions; ++p)
        EXPECT_EQ (rig.presets.getEditBuffer().get (PatchRecord::chainOrder.at (p)),
                   rig.model.templateChains[7].chainOrder[(size_t)p]);
    // The template is not a saved patch: the stored place keeps its own chain
    // until it is saved, and the pending load is no saved state.
    EXPECT_EQ (rig.heard.count ("presetEdited"), 1);

    // Entry 10 and -1 are refused.
    EXPECT_FALSE (rig.edits.loadTemplate (10));
    EXPECT_FALSE (rig.edits.loadTemplate (-1));
}

TEST (PatchEdits, SavingAUserTemplateSendsItsNameAndWritesTheEntry)
{
    EditRig rig;
    // User template 2 is written to template entry 7 with a 12-wide name; the payload head carries
    // 7 and then 12, two bytes each.
    ASSERT_TRUE (rig.edits.saveUserTemplate (2, "Eleven char"));
    rig.clock.runPending();
    EXPECT_EQ (rig.sent (simunit::code::templateName),
               std::vector<ByteVector>{rig.withName ({0x00, 0x07, 0x00, 0x0C}, "Eleven char", 12)});
    EXPECT_EQ (rig.globals.getTemplateNames().getName (7), "Eleven char");
    EXPECT_EQ (rig.model.templateNames[7], simunit::makeText ("Eleven char", 12));
    // The template takes the chain of the unit's edit buffer.
    EXPECT_EQ (rig.model.templateChains[7].chainOrder, rig.model.editBuffer.chainOrder);
    EXPECT_TRUE (rig.heard.events.isEmpty());

    // 5 and -1 are refused as user template numbers.
    EXPECT_FALSE (rig.edits.saveUserTemplate (5, "x"));
    EXPECT_FALSE (rig.edits.saveUserTemplate (-1, "x"));
}

TEST (PatchEdits, ACopyMakesTheTargetCurrentNotTheSource)
{
    EditRig rig;
    const int source = 3, target = 7;
    ASSERT_NE (rig.model.patches[source].name, rig.model.patches[target].name);
    ASSERT_TRUE (rig.edits.copyPatch (source, target));
    // Ticks give the unit time to take the copy and then the switch to the target.
    rig.ticks (20);
    // The copy payload is the source then the target, two bytes each; the switch names the target
    // alone.
    const std::vector<ByteVector> copy{{0x00, 0x03, 0x00, 0x07}}, current{{0x00, 0x07}};
    EXPECT_EQ (rig.sent (simunit::code::patchCopy), copy);
    EXPECT_EQ (rig.sent (simunit::code::currentPatch), current);
    // The unit holds the copy in the target and plays the target.
    EXPECT_EQ (rig.model.patches[target].name, rig.model.patches[source].name);
    EXPECT_EQ (rig.model.currentPatch, target);
    EXPECT_EQ (rig.model.editBuffer.name, rig.model.patches[source].name);

    // Nothing to copy onto itself or outside the 300.
    rig.unit.clearLog();
    // A copy onto the same slot, a negative source and target 300 are each refused.
    for (auto [from, to] : {std::pair{5, 5}, {-1, 4}, {4, 300}})
        EXPECT_FALSE (rig.edits.copyPatch (from, to));
    rig.ticks (5);
    // The log was cleared just before, so an empty log shows that none of the refused copies sent
    // a frame.
    EXPECT_TRUE (rig.unit.receivedFrames().empty());
}
