/*
 * Checks that each host command builder and the matching report decoder agree on layout. The host
 * builds a Request, RoundTripRig has the simulated unit send the same command and payload back as
 * its own report, and the test reads the record field the decoder wrote. Cases cover numeric patch
 * edits, padded texts, patch list styles and names, the current patch, and patch moves and swaps.
 * Each case gets a new rig, so no case sees another's state.
 */
#include "device/reports/GlobalReports.h"
#include "device/reports/PatchReports.h"
#include "device/reports/ReadOutReports.h"
#include "device/reports/UnitEventReports.h"
#include "simunit/DataLinkRig.h"
#include "simunit/SimFrameCodec.h"

#include <gtest/gtest.h>

#include <cstring>

using P = PatchRecord;

// Each command the host and the unit share, built by the host's builder and
// reported back by the unit in the same bytes (framed by the unit's own
// encoder), must change the same record field to the value the host meant:
// a builder and its decoder that disagree on a layout fail here.
namespace
{
struct RoundTripRig : simunit::DataLinkRig
{
    RoundTripRig() { connectQuietly(); }

    // Only nibble-format requests can be echoed this way; the payload is copied unchanged into a
    // nibble-format unit frame and delivered before returning.
    void reportBack (const Request& request)
    {
        ASSERT_EQ (request.format, SysEx::FORMAT_NIBBLE);
        simunit::ByteVector payload (request.payload.begin(), request.payload.end());
        unit.send (simunit::formatNibble, request.command, payload);
        deliver();
    }
};

// Float parameters are compared as their raw 32-bit pattern, since the record's get returns an
// int32; memcpy copies the bits without any numeric conversion.
std::int32_t bitsOf (float value)
{
    std::int32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

// Builds a zero-padded field of exactly width bytes. Copying stops at the text's terminator or at
// width, so "Blues" in a wider field ends in zeros and longer text is cut.
std::vector<std::uint8_t> bytesOf (const char* text, int width)
{
    std::vector<std::uint8_t> bytes ((size_t)width, 0);
    for (int i = 0; i < width && text[i] != 0; ++i)
        bytes[(size_t)i] = (std::uint8_t)text[i];
    return bytes;
}
} // namespace

TEST (CommandRoundTrip, EditsOfTheCurrentPatchComeBackIntoTheSameField)
{
    // A reversed order, 11 down to 0, so the first and last places hold different values and a
    // decoder that reads from the wrong end fails.
    std::array<int, 12> order{};
    for (int k = 0; k < 12; ++k)
        order[(size_t)k] = 11 - k;

    struct Case
    {
        const char* name;
        Request request;
        RecordEntry entry;
        std::int32_t value;
    };
    const Case cases[] = {
        {"volume", PatchCommands::volume (80), P::volume, 80},
        {"tempo", PatchCommands::tempo (240), P::tempo, 240},
        {"split position", PatchCommands::splitPosition (3), P::splitPosition, 3},
        {"no split", PatchCommands::splitPosition (-1), P::splitPosition, -1},
        {"mixer position", PatchCommands::mixerPosition (5), P::mixerPosition, 5},
        {"split mode", PatchCommands::splitMode (1), P::splitMode, 1},
        {"split parameter", PatchCommands::splitParameter (2, 0.75f), P::splitParams.at (2), bitsOf (0.75f)},
        {"mixer parameter", PatchCommands::mixerParameter (6, -12.5f), P::mixerParams.at (6), bitsOf (-12.5f)},
        {"module type", PatchCommands::selectModule (4, 7), P::moduleType.at (4), 7},
        {"module emptied", PatchCommands::selectModule (11, -1), P::moduleType.at (11), -1},
        {"module on", PatchCommands::moduleSwitch (9, true), P::moduleOn.at (9), 1},
        {"module parameter", PatchCommands::moduleParameter (10, 24, 3.5f), P::moduleParams.at (10, 24), bitsOf (3.5f)},
        {"chain order", PatchCommands::chainOrder (order), P::chainOrder.at (0), 11},
        {"chain order, last place", PatchCommands::chainOrder (order), P::chainOrder.at (11), 0},
        {"input source", PatchCommands::inputSource (1, 5), P::inputSource.at (1), 5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RoundTripRig rig;
        auto& buffer = rig.presets.getEditBuffer();
        // The field is first set to something other than the expected value (1 when 0 is expected,
        // otherwise 0), so an untouched field can't pass. For "no split" it starts at 0 and must
        // become -1.
        buffer.set (c.entry, c.value == 0 ? 1 : 0);
        rig.reportBack (c.request);
        EXPECT_EQ (buffer.get (c.entry), c.value);
    }
}

TEST (CommandRoundTrip, TextsComeBackWhole)
{
    struct Case
    {
        const char* name;
        Request request;
        TextEntry entry;
        std::vector<std::uint8_t> bytes;
    };
    const auto name = bytesOf ("Lead Tone", P::name.length);
    const auto author = bytesOf ("Somebody", P::author.length);
    const auto note = bytesOf ("Bridge pickup, amp clean", P::note.length);
    const Case cases[] = {
        {"author", PatchCommands::author (author), P::author, author},
        {"note", PatchCommands::note (note), P::note, note},
        {"name", PatchCommands::patchName (0, name), P::name, name},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RoundTripRig rig;
        // Patch 0 is made current so the name report for patch 0 reaches the edit buffer, which is
        // where all three texts are read back.
        rig.presets.makeCurrent (0);
        rig.reportBack (c.request);
        const auto* stored = rig.presets.getEditBuffer().textBytes (c.entry);
        ASSERT_NE (stored, nullptr);
        // The whole field width is compared, padding included, so stray bytes after the text fail.
        EXPECT_EQ (std::vector<std::uint8_t> (stored, stored + c.entry.length), c.bytes);
    }
}

TEST (CommandRoundTrip, PatchListStylesAndNamesComeBackIntoTheirStores)
{
    {
        RoundTripRig rig;
        rig.reportBack (ReadOutCommands::patchStyle (299, 59));
        EXPECT_EQ (rig.presets.getPatch (299).get (P::style), 59);
    }
    {
        RoundTripRig rig;
        const auto stored = bytesOf ("Blues", StyleNameRecord::text.length);
        rig.reportBack (ReadOutCommands::styleName (12, stored));
        const auto* style = rig.presets.findStyle (12);
        ASSERT_NE (style, nullptr);
        EXPECT_EQ (style->getName(), "Blues");
    }
    {
        RoundTripRig rig;
        rig.reportBack (ReadOutCommands::irName (79, "Cabinet 4x12"));
        const auto* slot = rig.irs.findSlot (79);
        ASSERT_NE (slot, nullptr);
        EXPECT_EQ (slot->getName(), "Cabinet 4x12");
    }
    {
        RoundTripRig rig;
        // The current patch must land both in the global record and in the preset store.
        rig.reportBack (GlobalCommands::currentPatch (42));
        EXPECT_EQ (rig.globals.getGlobalRecord().get (GlobalRecord::currentPatch), 42);
        EXPECT_EQ (rig.presets.getCurrentPatch(), 42);
    }
}

TEST (CommandRoundTrip, MovesAndSwapsOfPatchesComeBackAsTheSameReorder)
{
    struct Case
    {
        const char* name;
        Request request;
        int from, to;
        // The place of the patch that was at `from`, and of the one that was at `to`.
        int fromEndsAt, toEndsAt;
    };
    // Moving 2 to 6 puts patch 2 at place 6 and shifts the old patch 6 up to place 5; swapping 1
    // and 7 just exchanges them.
    const Case cases[] = {
        {"move down", UnitEventCommands::movePatch (2, 6), 2, 6, 6, 5},
        {"swap", UnitEventCommands::swapPatches (1, 7), 1, 7, 7, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RoundTripRig rig;
        // Distinct names on the first ten patches show where each one ended up after the reorder.
        for (int p = 0; p < 10; ++p)
            rig.presets.getPatch (p).setText (P::name, "Patch " + juce::String (p));
        rig.reportBack (c.request);
        EXPECT_EQ (rig.presets.getPatch (c.fromEndsAt).getName(), "Patch " + juce::String (c.from));
        EXPECT_EQ (rig.presets.getPatch (c.toEndsAt).getName(), "Patch " + juce::String (c.to));
    }
}
