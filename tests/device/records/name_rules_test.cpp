/*
 * Checks the rules NameRules applies to typed names. It covers each kind's character limit and
 * accepted code range, the verdict check returns, the index firstUnsupported reports and the
 * prefix cutAtUnsupported keeps. It also checks that storedForm pads a name to its kind's stored
 * width and that readStored turns those bytes back into the same name. NameRules is used only
 * through static functions, so the tests need no setup or call order; the last test also holds
 * PatchRecord's name reading to readStored.
 */
#include "device/records/NameRules.h"
#include "device/records/PatchRecord.h"

#include <gtest/gtest.h>

namespace
{
using Kind = NameRules::Kind;
using Verdict = NameRules::Verdict;

// Decodes the bytes as UTF-8, so each accented letter in the cases counts as one character, which
// the index and length expectations depend on.
juce::String fromUtf8 (const char* s) { return juce::String::fromUTF8 (s); }
} // namespace

TEST (NameRules, EachKindHasItsLimitAndTheRangeThatReadsBack)
{
    EXPECT_EQ (NameRules::rule (Kind::patch).limit, 16);
    EXPECT_EQ (NameRules::rule (Kind::templateName).limit, 12);
    EXPECT_EQ (NameRules::rule (Kind::style).limit, 10);
    EXPECT_EQ (NameRules::rule (Kind::irName).limit, 16);
    // An IR name is stored in 32 bytes, twice its typed limit of 16; a patch name's stored width
    // equals its limit.
    EXPECT_EQ (NameRules::storedWidth (Kind::irName), 32);
    EXPECT_EQ (NameRules::storedWidth (Kind::patch), 16);
    for (auto kind : {Kind::patch, Kind::templateName, Kind::style, Kind::irName})
    {
        EXPECT_EQ (NameRules::rule (kind).lowest, 32);
        EXPECT_EQ (NameRules::rule (kind).highest, 126);
        // The hint must state the kind's own limit in this exact phrase, e.g. "(up to 16
        // characters)." for a patch.
        EXPECT_TRUE (juce::String (NameRules::rule (kind).hint)
                         .contains ("(up to " + juce::String (NameRules::rule (kind).limit) + " characters)."));
    }
    // The information row's free texts: the widths of the patch's fields.
    EXPECT_EQ (NameRules::rule (Kind::author).limit, 20);
    EXPECT_EQ (NameRules::rule (Kind::note).limit, 50);
    for (auto kind : {Kind::author, Kind::note})
    {
        EXPECT_EQ (NameRules::rule (kind).lowest, 32);
        EXPECT_EQ (NameRules::rule (kind).highest, 126);
        // Code 0x7f is one above the highest accepted code 126, so after the seven letters of
        // "abcdefg" the first unsupported index is 7.
        EXPECT_EQ (NameRules::firstUnsupported (kind, juce::String ("abcdefg") + juce::String::charToString (0x7f)), 7);
    }
}

TEST (NameRules, Verdicts)
{
    struct Case
    {
        Kind kind;
        juce::String name;
        Verdict verdict;
        int firstUnsupported;
    };
    // -1 means no rejected character; a too-long name also reports -1, since length and range are
    // judged apart. Blank-only names and names with leading or trailing blanks are ok, so nothing
    // is trimmed. The eight accented letters are 8 characters, under the limit, yet rejected at
    // index 0 for their range.
    const Case cases[] = {
        {Kind::patch, "", Verdict::empty, -1},
        {Kind::patch, "ABCDEFGHIJKLMNOP", Verdict::ok, -1},
        {Kind::patch, "ABCDEFGHIJKLMNOPQ", Verdict::tooLong, -1},
        {Kind::patch, juce::String::repeatedString (" ", 16), Verdict::ok, -1},
        {Kind::patch, " lead ", Verdict::ok, -1},
        // Counted in characters: the accented letter is one, not two bytes.
        {Kind::patch,
         fromUtf8 ("Abc\xc3\xa9"
                   "def"),
         Verdict::unsupported, 3},
        {Kind::patch, fromUtf8 ("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"),
         Verdict::unsupported, 0},
        {Kind::patch, juce::String::charToString (127) + "x", Verdict::unsupported, 0},
        {Kind::patch, "tab\there", Verdict::unsupported, 3},
        {Kind::patch, "~}", Verdict::ok, -1},
        {Kind::templateName, "TwelveChars!", Verdict::ok, -1},
        {Kind::templateName, "ThirteenChars", Verdict::tooLong, -1},
        {Kind::templateName, "Ok" + juce::String::charToString (127), Verdict::unsupported, 2},
        {Kind::style, "Ten chars.", Verdict::ok, -1},
        {Kind::style, "Eleven char", Verdict::tooLong, -1},
        {Kind::style, "", Verdict::empty, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (NameRules::check (c.kind, c.name), c.verdict);
        EXPECT_EQ (NameRules::firstUnsupported (c.kind, c.name), c.firstUnsupported);
        // cutAtUnsupported keeps the text before the first rejected character, e.g. "tab\there"
        // becomes "tab"; with none it returns the whole name, even one that is too long.
        if (c.firstUnsupported >= 0)
            EXPECT_EQ (NameRules::cutAtUnsupported (c.kind, c.name), c.name.substring (0, c.firstUnsupported));
        else
            EXPECT_EQ (NameRules::cutAtUnsupported (c.kind, c.name), c.name);
    }
}

TEST (NameRules, StoredFormFillsTheFieldAndReadsBackUnchanged)
{
    struct Case
    {
        Kind kind;
        juce::String name;
        std::vector<std::uint8_t> stored;
    };
    // Sixteen blanks fill the patch field exactly, so blanks are stored as 0x20 and are not taken
    // as padding.
    const std::vector<std::uint8_t> sixteenBlanks (16, 0x20);
    // Shorter names are padded with zero bytes up to the stored width; a name at its limit fills
    // the field with no terminator, and an IR name of 9 characters still takes 32 bytes.
    const Case cases[] = {
        {Kind::patch, "Lead", {'L', 'e', 'a', 'd', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {Kind::patch,
         "ABCDEFGHIJKLMNOP",
         {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P'}},
        {Kind::patch, juce::String::repeatedString (" ", 16), sixteenBlanks},
        {Kind::templateName, "Eleven char", {'E', 'l', 'e', 'v', 'e', 'n', ' ', 'c', 'h', 'a', 'r', 0}},
        {Kind::templateName, "TwelveChars!", {'T', 'w', 'e', 'l', 'v', 'e', 'C', 'h', 'a', 'r', 's', '!'}},
        {Kind::style, "Rock", {'R', 'o', 'c', 'k', 0, 0, 0, 0, 0, 0}},
        {Kind::irName, "Clean Amp", {'C', 'l', 'e', 'a', 'n', ' ', 'A', 'm', 'p', 0, 0, 0, 0, 0, 0, 0,
                                     0,   0,   0,   0,   0,   0,   0,   0,   0,   0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto stored = NameRules::storedForm (c.kind, c.name);
        EXPECT_EQ (stored, c.stored);
        ASSERT_EQ (NameRules::check (c.kind, c.name), Verdict::ok);
        EXPECT_EQ (NameRules::readStored (stored.data(), (int)stored.size()), c.name);
    }
    // Whatever the rules accept reads back as it was typed: every accepted
    // character, in every kind.
    for (auto kind : {Kind::patch, Kind::templateName, Kind::style, Kind::irName})
        for (juce::juce_wchar ch = 0; ch < 256; ++ch)
        {
            const auto name = juce::String::charToString (ch);
            // Codes 0 to 255 are tried one at a time; check filters them, so each kind's round
            // trip covers exactly the characters it accepts.
            if (NameRules::check (kind, name) != Verdict::ok)
                continue;
            const auto stored = NameRules::storedForm (kind, name);
            EXPECT_EQ (NameRules::readStored (stored.data(), (int)stored.size()), name) << (int)ch;
        }
}

TEST (NameRules, ReadingAStoredName)
{
    struct Case
    {
        std::vector<std::uint8_t> bytes;
        juce::String text;
    };
    // readStored skips zero bytes rather than stopping at them ("AB", 0, "C" gives "ABC"), ends at
    // 0xF7, drops bytes outside 32..126, and reads all twelve bytes when nothing ends it.
    const Case cases[] = {
        {{0x41, 0x42, 0x00, 0x43, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "ABC"},
        {{0x41, 0x42, 0xF7, 0x43, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "AB"},
        {{0x7F, 'x', 0x80, 'y', 0x1F, 'z', 0xFF, 0, 0, 0, 0, 0}, "xyz"},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, ""},
        {{'F', 'u', 'l', 'l', 'T', 'w', 'e', 'l', 'v', 'e', '!', '!'}, "FullTwelve!!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (NameRules::readStored (c.bytes.data(), (int)c.bytes.size()), c.text);
    // A null pointer reads as the empty string whatever length is passed.
    EXPECT_EQ (NameRules::readStored (nullptr, 16), "");

    // The records read their names by the same rule.
    PatchRecord record;
    const std::uint8_t withGap[] = {'A', 'B', 0x00, 'C'};
    record.setTextBytes (PatchRecord::name, withGap, 4);
    // The zero byte between "AB" and "C" is skipped by both readers, so getName and readStored
    // over 16 bytes agree on "ABC".
    EXPECT_EQ (record.getName(), NameRules::readStored (record.textBytes (PatchRecord::name), 16));
}
