/*
 * Tests the model-level patch edits without views. PatchBatches clears or restyles groups of
 * patches, and PatchInfoEdits edits the author, note, style choice and style names of the edit
 * buffer. LibraryRig connects a simulated unit, releases the screen lock left by the read-out, and
 * clears the frame log and recorded events so each test sees only its own traffic. Checks compare
 * the frames the unit received, in order, with the unit's model, the preset store and the events
 * heard, then advance the rig with ticks so the unit's answers close the batch window. Rejected
 * input must leave the log empty and the stored values as they were.
 */
#include "patches/model/PatchBatches.h"
#include "patches/model/PatchInfoEdits.h"
#include "simunit/RoadRig.h"
#include "simunit/UnitCodes.h"
#include "support/EventRecorder.h"

namespace
{
using simunit::ByteVector;
namespace code = simunit::code;

// A connected unit with the read-out done and a recorder of the views'
// events: the device's, and the style renames told to the owner of the edits.
struct LibraryRig : simunit::RoadRig
{
    LibraryRig()
    {
        // EXPECT is used because a fatal assertion cannot be used in a constructor; a failed
        // connect still fails the test.
        EXPECT_TRUE (connect());
        // The read-out's last download leaves the unit's screen held; a
        // batch shows its own lock only from a released screen.
        engine.setDeviceScreenLocked (0, true);
        // The log and events are cleared after the unlock, so the frames and events of connecting
        // and unlocking are not counted in any test.
        unit.clearLog();
        heard.events.clear();
    }

    // Returns the payloads of every frame of the given command, in the order they arrived.
    std::vector<ByteVector> sent (std::uint32_t command) const { return unit.receivedPayloads (command); }
    // The commands the unit received, in order, with their payloads.
    std::string log() const
    {
        juce::StringArray out;
        for (const auto& r : unit.receivedFrames())
        {
            // Each frame becomes its command in eight hex digits followed by each payload byte in
            // two, so command 1 with no payload gives "00000001".
            juce::String line = juce::String::toHexString ((int)r.frame.command).paddedLeft ('0', 8);
            for (auto b : r.frame.payload)
                line << " " << juce::String::toHexString ((int)b).paddedLeft ('0', 2);
            out.add (line);
        }
        // Frames are joined with " | ". An empty log gives an empty string, which the tests use to
        // check that nothing was sent.
        return out.joinIntoString (" | ").toStdString();
    }

    // Records each style rename the edits report as "styleNamesChanged" in the same recorder as
    // the engine's events. heard is declared after info, so this callback must not run while info
    // is being constructed.
    PatchInfoEdits info{engine, presets, [this] { heard.add ("styleNamesChanged"); }};
    // Batches send through the link's request queue, which the catalog test reads to check that
    // the next download is quiet.
    PatchBatches batches{engine, presets, link.requests};
    testsupport::EventRecorder heard{engine};
};

ByteVector withText (ByteVector head, const char* text, int width)
{
    const auto t = simunit::makeText (text, width);
    head.insert (head.end(), t.begin(), t.end());
    return head;
}
} // namespace

TEST (PatchBatches, SelectionKeepsEachPatchOnceAndOnlyPatches)
{
    struct Case
    {
        juce::Array<int> rows, patches;
    };
    // Rows outside 0 to 299 are dropped, and repeats keep their first position: {-1, 300, 299, 0,
    // 301} gives {299, 0}, and {12, 3, 12, 7} keeps 12 first.
    const Case cases[] = {
        {{}, {}},
        {{5, 5, 9, 5}, {5, 9}},
        {{-1, 300, 299, 0, 301}, {299, 0}},
        {{12, 3, 12, 7}, {12, 3, 7}},
    };
    for (const auto& c : cases)
        EXPECT_EQ (PatchBatches::patchesOf (c.rows), c.patches);

    // 400 rows of repeats reduce to the patches they name.
    juce::Array<int> many;
    for (int i = 0; i < 400; ++i)
        many.add (i % 4);
    EXPECT_EQ (PatchBatches::patchesOf (many), juce::Array<int> ({0, 1, 2, 3}));

    // A count of 1 uses the singular sentence; 3 is written into the plural one.
    EXPECT_EQ (PatchBatches::clearQuestion (1), "Are you sure to clear the selected patch?");
    EXPECT_EQ (PatchBatches::clearQuestion (3), "Are you sure to clear the selected 3 patches?");
}

TEST (PatchBatches, ClearSendsEveryStyleThenEveryClearThenTheQuery)
{
    LibraryRig rig;
    // Row 400 is out of range and the second 7 is a repeat, so only patches 3, 7 and 12 are
    // cleared.
    const juce::Array<int> rows{3, 7, 12, 7, 400};
    ASSERT_TRUE (rig.batches.clear (rows));

    // A single event opens the shell's window with the "Deleting..." title and the batch message
    // before the unit has answered.
    EXPECT_EQ (rig.heard.events, juce::StringArray ("dataRequestStateChanged 1 [Deleting...] [" +
                                                    juce::String (PatchBatches::batchMessage) + "]"));
    // The order is a frame with payload 00 01, then one style frame per patch setting style 0,
    // then one clear frame per patch, then the query with no payload. Each patch number takes two
    // bytes.
    EXPECT_EQ (rig.log(), juce::StringArray ({"00004800 00 01", "00003700 00 03 00 00", "00003700 00 07 00 00",
                                              "00003700 00 0c 00 00", "00004d00 00 03", "00004d00 00 07",
                                              "00004d00 00 0c", "00000001"})
                              .joinIntoString (" | ")
                              .toStdString());
    // The store and the unit's model both show each cleared patch named "Empty" with style 0, and
    // the store marks its data as not loaded.
    for (int p : {3, 7, 12})
    {
        EXPECT_EQ (rig.presets.getPatch (p).getName(), "Empty");
        EXPECT_EQ (rig.presets.getPatch (p).get (PatchRecord::style), 0);
        EXPECT_EQ (rig.presets.getPatch (p).get (PatchRecord::dataLoaded), 0);
        EXPECT_EQ (rig.model.patches[(size_t)p].name, simunit::makeText ("Empty", 16));
        EXPECT_EQ (rig.model.patches[(size_t)p].style, 0);
    }
    EXPECT_EQ (rig.modelUnit.hostClears, std::vector<int> ({3, 7, 12}));
    EXPECT_TRUE (rig.engine.screenLocked());

    // The unit's answer closes the window and reads the current patch again.
    rig.ticks (20);
    // The second dataRequestStateChanged closes the window, and the re-read announces one
    // currentPresetNumberChanged.
    EXPECT_EQ (rig.heard.count ("dataRequestStateChanged"), 2);
    EXPECT_EQ (rig.heard.count ("currentPresetNumberChanged"), 1);
    EXPECT_EQ (rig.presets.getPatch (3).getName(), "Empty");

    // Nothing left to clear: nothing happens.
    rig.unit.clearLog();
    // No row survives filtering, so clear returns false and sends no frame at all, not even the
    // opening one.
    EXPECT_FALSE (rig.batches.clear ({-4, 300}));
    EXPECT_TRUE (rig.log().empty());
}

TEST (PatchBatches, CatalogStylesEachPatchInRowOrderAndReleasesTheScreen)
{
    LibraryRig rig;
    // The repeated 9 counts once, so only 9 and 2 take style 14, which shows as 0e in the log, in
    // row order.
    ASSERT_TRUE (rig.batches.catalog ({9, 2, 9}, 14));
    EXPECT_EQ (rig.heard.events, juce::StringArray ("dataRequestStateChanged 1 [Updating...] [" +
                                                    juce::String (PatchBatches::batchMessage) + "]"));
    // Unlike clear, the batch has no clear frames and sends a frame with payload 00 00 after the
    // style frames and before the query.
    EXPECT_EQ (rig.log(), juce::StringArray ({"00004800 00 01", "00003700 00 09 00 0e", "00003700 00 02 00 0e",
                                              "00004800 00 00", "00000001"})
                              .joinIntoString (" | ")
                              .toStdString());
    EXPECT_TRUE (rig.link.requests.quietNextPatchDownload());
    // The edit buffer takes the chosen style too, as the empty-rows case below shows on its own.
    EXPECT_EQ (rig.presets.getEditBuffer().get (PatchRecord::style), 14);
    for (int p : {9, 2})
    {
        EXPECT_EQ (rig.presets.getPatch (p).get (PatchRecord::style), 14);
        EXPECT_EQ (rig.model.patches[(size_t)p].style, 14);
    }
    rig.ticks (20);
    EXPECT_EQ (rig.heard.count ("dataRequestStateChanged"), 2);
    EXPECT_EQ (rig.heard.count ("currentPresetNumberChanged"), 1);

    // No matching row: only the edit buffer takes the style.
    rig.unit.clearLog();
    rig.heard.events.clear();
    // An empty selection still returns true and restyles the edit buffer, with no frame and no
    // event.
    EXPECT_TRUE (rig.batches.catalog ({}, 3));
    EXPECT_TRUE (rig.log().empty());
    EXPECT_TRUE (rig.heard.events.isEmpty());
    EXPECT_EQ (rig.presets.getEditBuffer().get (PatchRecord::style), 3);

    // A style that is none of the sixty: nothing at all.
    EXPECT_FALSE (rig.batches.catalog ({1}, 60));
    EXPECT_TRUE (rig.log().empty());
    EXPECT_EQ (rig.presets.getEditBuffer().get (PatchRecord::style), 3);
}

TEST (PatchInfoEdits, AuthorAndNoteFillTheirFieldsAndReachTheUnit)
{
    LibraryRig rig;
    // ok() reports an accepted value. The author goes out as its 20-byte field and lands in both
    // the store and the unit's model.
    EXPECT_TRUE (rig.info.setAuthor ("abc").ok());
    EXPECT_EQ (rig.sent (code::author), std::vector<ByteVector>{withText ({}, "abc", 20)});
    const auto* stored = rig.presets.getEditBuffer().textBytes (PatchRecord::author);
    EXPECT_EQ (ByteVector (stored, stored + 20), withText ({}, "abc", 20));
    EXPECT_EQ (rig.model.editBuffer.author, simunit::makeText ("abc", 20));
    EXPECT_EQ (rig.info.author(), "abc");

    // An empty note clears the field.
    EXPECT_TRUE (rig.info.setNote ("").ok());
    // An empty note is sent as fifty zero bytes.
    EXPECT_EQ (rig.sent (code::note), std::vector<ByteVector>{ByteVector (50, 0)});
    EXPECT_EQ (rig.model.editBuffer.note, ByteVector (50, 0));
    // Each accepted edit adds one presetEdited event, so the author and the note give two.
    EXPECT_EQ (rig.heard.events, juce::StringArray ({"presetEdited 1", "presetEdited 1"}));

    // A character above 126 at position 7: cut there, nothing stored or sent.
    rig.unit.clearLog();
    rig.heard.events.clear();
    const auto typed = juce::String ("Warm le") + juce::String::charToString (0xe9) + "ad";
    // The outcome carries the verdict and the text kept up to the bad character, while the stored
    // note stays at the empty value set before.
    const auto outcome = rig.info.setNote (typed);
    EXPECT_EQ (outcome.verdict, NameRules::Verdict::unsupported);
    EXPECT_EQ (outcome.kept, "Warm le");
    EXPECT_TRUE (rig.log().empty());
    EXPECT_TRUE (rig.heard.events.isEmpty());
    EXPECT_EQ (rig.info.note(), "");
}

TEST (PatchInfoEdits, StyleChoiceAndTheStyleNamesOfTheList)
{
    LibraryRig rig;
    // The payload for patch 4 and style 12 is the patch, then the style, with two bytes each.
    ASSERT_TRUE (rig.info.chooseStyle (4, 12));
    EXPECT_EQ (rig.sent (code::patchStyle), std::vector<ByteVector>{ByteVector ({0, 4, 0, 12})});
    EXPECT_EQ (rig.info.currentStyle(), 12);
    EXPECT_TRUE (PatchInfoEdits::isUserStyle (12));
    EXPECT_FALSE (PatchInfoEdits::isUserStyle (3));
    EXPECT_EQ (rig.heard.events, juce::StringArray ("presetEdited 1"));
    // Both 60 and -1 lie outside the sixty styles and are refused.
    EXPECT_FALSE (rig.info.chooseStyle (4, 60));
    EXPECT_FALSE (rig.info.chooseStyle (4, -1));

    // Entries: factory names bare, user styles numbered from 1; 0xF7 ends a
    // stored name, other bytes outside 32..126 are left out.
    const std::uint8_t odd[10] = {'R', 0x01, 'o', 'c', 'k', 0xF7, 'X', 0, 0, 0};
    rig.presets.findStyle (0)->setTextBytes (StyleNameRecord::text, odd, 10);
    rig.presets.findStyle (59)->setName ("Last");
    // Factory style 0 shows "Rock": the 0x01 byte is left out and 0xF7 ends the name before the
    // "X".
    const auto entries = rig.info.styleEntries();
    ASSERT_EQ (entries.size(), 60);
    EXPECT_EQ (entries[0], "Rock");
    EXPECT_EQ (entries[10], "1 - " + rig.info.styleName (10));
    // Style 59 is user style number 50, so its entry reads "50 - Last".
    EXPECT_EQ (entries[59], "50 - Last");

    // The unit gave an index outside the sixty: no style, nothing written.
    rig.presets.getEditBuffer().set (PatchRecord::style, 77);
    EXPECT_EQ (rig.info.currentStyle(), -1);
    rig.unit.clearLog();
    const auto before = rig.info.styleName (59);
    EXPECT_FALSE (rig.info.renameCurrentStyle ("Over").ok());
    EXPECT_TRUE (rig.log().empty());
    EXPECT_EQ (rig.info.styleName (59), before);
    rig.presets.getEditBuffer().set (PatchRecord::style, -3);
    EXPECT_EQ (rig.info.currentStyle(), -1);
}

TEST (PatchInfoEdits, StyleRenamesFromTheRowAndFromTheManager)
{
    LibraryRig rig;
    // The manager: row 01 is style 10.
    EXPECT_TRUE (rig.info.renameStyle (10, "Clean").ok());
    EXPECT_EQ (rig.sent (code::styleName),
               std::vector<ByteVector>{ByteVector ({0x00, 0x0A, 0x43, 0x6C, 0x65, 0x61, 0x6E, 0, 0, 0, 0, 0})});
    EXPECT_EQ (rig.info.styleName (10), "Clean");
    EXPECT_EQ (rig.model.styleNames[10], simunit::makeText ("Clean", 10));
    EXPECT_EQ (rig.heard.events, juce::StringArray ("styleNamesChanged"));

    // Ten characters fill the record; row 50 is style 59.
    rig.unit.clearLog();
    // Exactly ten characters are accepted, and the payload starts with index 59 in two bytes.
    EXPECT_TRUE (rig.info.renameStyle (59, "ABCDEFGHIJ").ok());
    EXPECT_EQ (rig.sent (code::styleName), std::vector<ByteVector>{withText ({0x00, 0x3B}, "ABCDEFGHIJ", 10)});

    struct Refused
    {
        juce::String text;
        NameRules::Verdict verdict;
        juce::String kept;
    };
    // An empty name, eleven characters and a character above 126 each give their own verdict.
    // tooLong keeps the whole text, while unsupported keeps only the part before the bad
    // character.
    const Refused refused[] = {
        {"", NameRules::Verdict::empty, ""},
        {"ABCDEFGHIJK", NameRules::Verdict::tooLong, "ABCDEFGHIJK"},
        {juce::String ("ab") + juce::String::charToString (0x80) + "c", NameRules::Verdict::unsupported, "ab"},
    };
    for (const auto& r : refused)
    {
        rig.unit.clearLog();
        const auto outcome = rig.info.renameStyle (10, r.text);
        EXPECT_EQ (outcome.verdict, r.verdict) << r.text;
        EXPECT_EQ (outcome.kept, r.kept) << r.text;
        EXPECT_TRUE (rig.log().empty()) << r.text;
        // The name from the first accepted rename stays after every refusal.
        EXPECT_EQ (rig.info.styleName (10), "Clean");
    }
    // Factory styles are not renamed.
    EXPECT_FALSE (rig.info.renameStyle (3, "Mine").ok());

    // The row renames the current patch's style, cut to ten characters.
    rig.presets.getEditBuffer().set (PatchRecord::style, 12);
    rig.unit.clearLog();
    // Unlike renameStyle, which refuses eleven characters as tooLong, the current-style rename
    // cuts the name to ten and succeeds, so "Crunchy Lead" keeps "Crunchy Le".
    const auto outcome = rig.info.renameCurrentStyle ("Crunchy Lead");
    EXPECT_TRUE (outcome.ok());
    EXPECT_EQ (outcome.kept, "Crunchy Le");
    EXPECT_EQ (rig.sent (code::styleName), std::vector<ByteVector>{withText ({0x00, 0x0C}, "Crunchy Le", 10)});
    // Style 2 is a factory style, so the current-style rename is refused without sending a frame.
    rig.presets.getEditBuffer().set (PatchRecord::style, 2);
    rig.unit.clearLog();
    EXPECT_FALSE (rig.info.renameCurrentStyle ("Mine").ok());
    EXPECT_TRUE (rig.log().empty());
}
