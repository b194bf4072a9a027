/*
 * Tests the byte layouts of GlobalRecord and PatchRecord and the typed access built on them.
 * uncoveredRanges marks the bytes each field spans, flags overlaps and fields past the end, and
 * returns the runs left free, which the layout tests compare with the reserved gaps. Further tests
 * check where indexed entries land and that out-of-range indexes give invalid entries. They also
 * check how get and set treat 16-bit, 32-bit and float values, that refused writes change no byte,
 * and how text is read and written in several record types, along with the global EQ word map.
 */
#include "device/records/GlobalRecord.h"
#include "device/records/PatchRecord.h"
#include "device/stores/ZDIRManager.h"
#include "support/TestSupport.h"

#include <vector>

namespace
{
// A field's label and its half-open byte range, from offset up to but not including end; the label
// lets an overlap message name both fields.
struct Span
{
    const char* name;
    int offset, end;
};

// Marks every byte each field covers; fails on an overlap or a field past
// the end, and returns the bytes no field covers.
template <int Size>
std::vector<std::pair<int, int>> uncoveredRanges (const std::vector<Span>& spans)
{
    // Holds the field that claims each byte; null means unclaimed, which is how the gaps are found
    // afterwards.
    std::vector<const char*> owner ((size_t)Size, nullptr);
    for (const auto& s : spans)
    {
        EXPECT_LE (s.end, Size) << s.name;
        // The loop stops at Size even when a field runs past it, so the oversized field is
        // reported by the check above without indexing outside owner.
        for (int i = s.offset; i < juce::jmin (s.end, Size); ++i)
        {
            EXPECT_EQ (owner[(size_t)i], nullptr) << s.name << " overlaps " << owner[(size_t)i] << " at " << i;
            owner[(size_t)i] = s.name;
        }
    }
    std::vector<std::pair<int, int>> gaps;
    for (int i = 0; i < Size; ++i)
        if (owner[(size_t)i] == nullptr)
        {
            // A free byte right after the last run extends it, and any other starts a new run;
            // free bytes 14 to 613 thus become the single run {14, 614}.
            if (gaps.empty() || gaps.back().second != i)
                gaps.push_back ({i, i + 1});
            else
                gaps.back().second = i + 1;
        }
    return gaps;
}

// The label is the member's own name, and offset and end come from the record class's
// declarations, so the test checks the layout the code actually uses.
#define FIELD(cls, f)                                                                                                  \
    Span { #f, cls::f.offset, cls::f.endOffset() }

using Gaps = std::vector<std::pair<int, int>>;
} // namespace

TEST (GlobalRecordLayout, FieldsTileTheRecordAroundTheReservedBytes)
{
    using G = GlobalRecord;
    const std::vector<Span> spans{
        FIELD (G, deviceInfo),      FIELD (G, currentPatch),    FIELD (G, inputAType),      FIELD (G, inputBType),
        FIELD (G, outputLevel),     FIELD (G, out1Mode),        FIELD (G, out2Mode),        FIELD (G, bypassMode),
        FIELD (G, level1),          FIELD (G, level2),          FIELD (G, level3),          FIELD (G, level4),
        FIELD (G, level5),          FIELD (G, usbOut1),         FIELD (G, usbOut2),         FIELD (G, playMode),
        FIELD (G, controlJackMode), FIELD (G, fs1Function),     FIELD (G, globalValue0F00), FIELD (G, fs2Function),
        FIELD (G, globalValue1100), FIELD (G, globalValue1200), FIELD (G, initialWaitMode), FIELD (G, midiInSource),
        FIELD (G, midiChannel1),    FIELD (G, midiChannel2),    FIELD (G, midiChannel3),    FIELD (G, midiChannel4),
        FIELD (G, midiSwitch1),     FIELD (G, midiSwitch2),     FIELD (G, midiSyncSource),  FIELD (G, globalEQParam),
        FIELD (G, globalBlockTail), FIELD (G, globalEQSwitch),  FIELD (G, globalValue1800), FIELD (G, globalValue1900),
        FIELD (G, globalValue1A00), FIELD (G, globalValue1B00), FIELD (G, globalValue1C00), FIELD (G, globalValue1D00),
        FIELD (G, globalValue1E00), FIELD (G, globalValue1F00), FIELD (G, globalValue2000), FIELD (G, globalValue2100),
        FIELD (G, globalValue2200), FIELD (G, globalTable1A00), FIELD (G, globalTable1B00), FIELD (G, globalTable1C00),
        FIELD (G, globalTable1D00), FIELD (G, globalTable1E00), FIELD (G, globalTable1F00), FIELD (G, generalSwitch),
    };
    // Four runs belong to no field: bytes 14 to 613, 826 to 831, 836 to 837 and 946 to 951. A
    // field that moves, grows or is added changes this list.
    EXPECT_EQ (uncoveredRanges<GlobalRecord::numBytes> (spans), (Gaps{{14, 614}, {826, 832}, {836, 838}, {946, 952}}));
}

TEST (PatchRecordLayout, FieldsTileTheRecordAroundTheReservedBytes)
{
    using P = PatchRecord;
    const std::vector<Span> spans{
        FIELD (P, name),
        FIELD (P, volume),
        FIELD (P, tempo),
        FIELD (P, controlAssignModule),
        FIELD (P, controlAssignModuleType),
        FIELD (P, controlAssignAlgorithm),
        FIELD (P, controlAssignParam),
        FIELD (P, controlAssignSwitch),
        FIELD (P, chainOrder),
        FIELD (P, moduleType),
        FIELD (P, algorithmCode),
        FIELD (P, moduleParams),
        FIELD (P, moduleOn),
        FIELD (P, inputSource),
        FIELD (P, inputParams),
        FIELD (P, outputTarget),
        FIELD (P, outputParams),
        FIELD (P, splitPosition),
        FIELD (P, mixerPosition),
        FIELD (P, splitMode),
        FIELD (P, splitParams),
        FIELD (P, mixerParams),
        FIELD (P, patchValue3C00),
        FIELD (P, ctrlExpTargetModule),
        FIELD (P, ctrlExpTargetModuleType),
        FIELD (P, ctrlExpTargetAlgorithm),
        FIELD (P, ctrlExpTargetParam),
        FIELD (P, ctrlExpTargetMin),
        FIELD (P, ctrlExpTargetMax),
        FIELD (P, ctrlExpTargetCurve),
        FIELD (P, patchValue2900),
        FIELD (P, patchValue2B00),
        FIELD (P, ctrlSwitchTargets),
        FIELD (P, author),
        FIELD (P, style),
        FIELD (P, note),
        FIELD (P, dataLoaded),
    };
    // Only two runs are free: bytes 3398 to 3399 and 3790 to 3863, with dataLoaded right after the
    // second at 3864.
    EXPECT_EQ (uncoveredRanges<PatchRecord::numBytes> (spans), (Gaps{{3398, 3400}, {3790, 3864}}));
}

TEST (RecordLayout, IndexedEntriesLandWhereTheUnitKeepsThem)
{
    struct Case
    {
        RecordEntry entry;
        int offset, width;
    };
    // moduleParams.at (11, 24) is 152 + 100 per module + 4 per value: 152 + 1100 + 96 = 1348.
    // inputParams adds 700 per first index, so (0, 1, 0) is 1384 + 100 = 1484, and outputParams
    // (1, 0, 0) is 2792 + 300 = 3092. blockWord (30) and globalEQParam.at (30) name the same word
    // at 796.
    const Case cases[] = {
        // offset formulas of the unit's layout at their last index
        {PatchRecord::moduleParams.at (11, 24), 152 + 100 * 11 + 4 * 24, 4},
        {PatchRecord::inputParams.at (1, 6, 24), 1384 + 700 + 100 * 6 + 4 * 24, 4},
        {PatchRecord::inputParams.at (0, 1, 0), 1484, 4},
        {PatchRecord::outputParams.at (1, 2, 24), 2792 + 300 + 100 * 2 + 4 * 24, 4},
        {PatchRecord::outputParams.at (1, 0, 0), 3092, 4},
        {PatchRecord::ctrlExpTargetCurve.at (3), 3686, 4},
        {PatchRecord::controlAssignSwitch.at (2), 54, 2},
        {PatchRecord::dataLoaded, 3864, 1},
        {GlobalRecord::fs1Function.at (1), 646, 2},
        {GlobalRecord::fs2Function.at (0), 650, 2},
        {GlobalRecord::globalEQParam.at (29), 792, 4},
        {GlobalRecord::globalEQParam.at (30), 796, 4},
        {GlobalRecord::blockWord (30), 796, 4},
        {GlobalRecord::blockWord (31), 800, 4},
        {GlobalRecord::blockWord (34), 812, 4},
        {GlobalRecord::globalTable1F00.at (33), 942, 2},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.entry.offset, c.offset);
        EXPECT_EQ (c.entry.width, c.width);
    }

    // Each case goes one past the last valid index shown above, is negative, or names an array
    // without .at; blockWord is valid from 30 to 34 here but not at 35 or -1.
    const RecordEntry outside[] = {
        PatchRecord::moduleParams.at (12, 0),
        PatchRecord::moduleParams.at (0, 25),
        PatchRecord::moduleParams.at (-1, 0),
        PatchRecord::inputParams.at (0, 7, 0),
        PatchRecord::outputParams.at (2, 0, 0),
        PatchRecord::ctrlExpTargetMin.at (4),
        PatchRecord::controlAssignModule.at (3),
        PatchRecord::moduleType, // an array named without an index
        GlobalRecord::fs1Function.at (2),
        GlobalRecord::globalEQParam.at (31),
        GlobalRecord::blockWord (35),
        GlobalRecord::blockWord (-1),
    };
    for (const auto& e : outside)
        EXPECT_FALSE (e.isValid());
}

TEST (RecordValues, SixteenBitFieldsAreSignedAndThirtyTwoBitFieldsKeepTheirBits)
{
    GlobalRecord g;
    EXPECT_EQ (g.get (GlobalRecord::level3), 0);
    // -61 dB arrives as the 16-bit pattern 0xFFC3.
    EXPECT_TRUE (g.set (GlobalRecord::level3, 0xFFC3));
    EXPECT_EQ (g.get (GlobalRecord::level3), -61);
    // get sign-extends 16-bit fields, so 0xFFFF reads back as -1, not 65535.
    EXPECT_TRUE (g.set (GlobalRecord::level1, 0xFFFF));
    EXPECT_EQ (g.get (GlobalRecord::level1), -1);

    PatchRecord p;
    // A 16-bit value in a 32-bit field is sign-extended by its writer.
    EXPECT_TRUE (p.set (PatchRecord::inputSource.at (1), (std::int16_t)0xFFFF));
    EXPECT_EQ (p.get (PatchRecord::inputSource.at (1)), -1);
    EXPECT_TRUE (p.set (PatchRecord::moduleParams.at (3, 7), (std::int32_t)0x3DCCCCCD));
    // Read as unsigned, the 32-bit field gives back the exact bits written, and getFloat reads
    // those same bits as the float 0.1.
    EXPECT_EQ ((std::uint32_t)p.get (PatchRecord::moduleParams.at (3, 7)), 0x3DCCCCCDu);
    EXPECT_FLOAT_EQ (p.getFloat (PatchRecord::moduleParams.at (3, 7)), 0.1f);
    EXPECT_TRUE (p.setFloat (PatchRecord::ctrlExpTargetMin.at (3), 0.5f));
    // setFloat stores the raw bits of 0.5f, which read back as the integer 0x3F000000.
    EXPECT_EQ ((std::uint32_t)p.get (PatchRecord::ctrlExpTargetMin.at (3)), 0x3F000000u);
    EXPECT_TRUE (p.set (PatchRecord::algorithmCode.at (11), -1));
    EXPECT_EQ (p.get (PatchRecord::algorithmCode.at (11)), -1);
    // A float read of a 16-bit field is refused rather than reading past it.
    EXPECT_FALSE (p.setFloat (PatchRecord::volume, 1.0f));

    EXPECT_FALSE (p.isDataLoaded());
    p.setDataLoaded (true);
    // The loaded flag is the single byte at 3864, and setDataLoaded (true) writes 1 there.
    EXPECT_EQ (p.data()[3864], 1);
    EXPECT_TRUE (p.isDataLoaded());
}

TEST (RecordValues, WritesOutsideAFieldChangeNothing)
{
    PatchRecord p;
    // Giving each byte a value from its position lets the final comparison catch a change to any
    // byte.
    for (int i = 0; i < PatchRecord::numBytes; ++i)
        p.data()[i] = (std::uint8_t) (i * 7);
    const PatchRecord before = p;

    EXPECT_FALSE (p.set (PatchRecord::moduleParams.at (12, 0), 1));
    EXPECT_FALSE (p.set (PatchRecord::inputParams.at (0, 7, 0), 1));
    EXPECT_FALSE (p.set (PatchRecord::ctrlSwitchTargets.at (12), 1));
    EXPECT_FALSE (p.setFloat (PatchRecord::splitParams.at (25), 1.0f));
    // A 4-byte entry starting two bytes before the end would cross the record's end; the write is
    // refused whole, and the two bytes that would fit stay unchanged.
    EXPECT_FALSE (p.set (RecordEntry{PatchRecord::numBytes - 2, 4}, 1));
    EXPECT_FALSE (p.setText (TextField{0, 16, 1}.at (1), "x"));
    EXPECT_FALSE (p.setText (TextEntry{PatchRecord::numBytes - 4, 16}, "x"));
    EXPECT_EQ (p, before);
    // Reads through an invalid entry return 0 or an empty string rather than failing.
    EXPECT_EQ (p.get (PatchRecord::moduleParams.at (0, -1)), 0);
    EXPECT_EQ (p.getText (TextEntry{}), juce::String());
}

TEST (RecordText, ReadersStopAtF7AndKeepPrintableBytes)
{
    struct Case
    {
        std::vector<std::uint8_t> bytes;
        const char* text;
    };
    // Text readers skip zero bytes and bytes outside the printable range (tab, 127, 0x80) and end
    // at 0xF7, so a leading 0xF7 gives an empty name.
    const Case cases[] = {
        {{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L'}, "ABCDEFGHIJKL"},
        {{'R', 'o', 'c', 'k', 0xF7, 'x', 'y'}, "Rock"},
        {{0, 0, 'L', 'e', 'a', 'd'}, "Lead"},
        {{'C', 'l', 0, 'e', 'a', 'n'}, "Clean"},
        {{'a', 9, 'b', 127, 'c', 0x80, '~'}, "abc~"},
        {{0xF7, 'a'}, ""},
    };
    for (const auto& c : cases)
    {
        TemplateNameTable table;
        ASSERT_TRUE (table.setTextBytes (TemplateNameTable::names.at (4), c.bytes.data(), (int)c.bytes.size()));
        EXPECT_EQ (table.getName (4), c.text);
        // Writing entry 4 leaves entry 3 empty, so bytes written to one entry do not reach the
        // next.
        EXPECT_EQ (table.getName (3), "");
    }

    IRNameRecord ir;
    const juce::String full ("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    ir.setText (IRNameRecord::text, full + "6789");
    // The IR text field holds 32 characters, so the four extra ones are dropped and the first 32
    // read back.
    EXPECT_EQ (ir.getName(), full);
}

TEST (RecordText, WritersPadWithZerosAndKeepTheLowByte)
{
    StyleNameRecord style;
    // The field is first filled with X's, so the expected bytes show setName zeroing the whole
    // ten-byte field after "Rock".
    style.setTextBytes (StyleNameRecord::text, reinterpret_cast<const std::uint8_t*> ("XXXXXXXXXX"), 10);
    ASSERT_TRUE (style.setName ("Rock"));
    const std::uint8_t expected[10] = {'R', 'o', 'c', 'k', 0, 0, 0, 0, 0, 0};
    EXPECT_EQ (0, std::memcmp (style.data(), expected, 10));

    TemplateNameTable table;
    table.setName (9, juce::String::fromUTF8 ("A\xc4\x80") + "B"); // U+0100 keeps its low byte 0
    // Entry 9 starts at byte 108. U+0100 is stored as its low byte 0, which the reader then skips,
    // so the name reads back as "AB".
    EXPECT_EQ (table.data()[108], 'A');
    EXPECT_EQ (table.data()[109], 0);
    EXPECT_EQ (table.data()[110], 'B');
    EXPECT_EQ (table.getName (9), "AB");
    // Indexes 10 and -1 are refused while 9 is accepted, so the table takes entries 0 to 9.
    EXPECT_FALSE (table.setName (10, "x"));
    EXPECT_FALSE (table.setName (-1, "x"));
}

TEST (RecordText, FirmwareTextLeavesOutByteZero)
{
    struct Case
    {
        std::vector<std::uint8_t> bytes;
        const char* text;
    };
    const Case cases[] = {
        {{0x00, '1', '.', '2', '.', '3', 0, 0, 0, 0, 0, 0}, "1.2.3"},
        {{0x00, '1', 0xF7, '2', '.', '3', 0, 0, 0, 0, 0, 0}, "1"},
        {{0x41, '1', '.', '2', '.', '3', 0, 0, 0, 0, 0, 0}, "1.2.3"},
    };
    for (const auto& c : cases)
    {
        GlobalRecord g;
        g.setTextBytes (GlobalRecord::deviceInfo, c.bytes.data(), (int)c.bytes.size());
        // getFirmwareVersionText ignores byte 0 of deviceInfo whether it holds 0x00 or 'A', then
        // reads the rest by the same text rules, stopping at 0xF7.
        EXPECT_EQ (g.getFirmwareVersionText(), c.text);
    }
}

TEST (GlobalEQLayout, BandValuesMapToTheirWords)
{
    // Low cut uses words 0 to 2 and has no gain word, so asking for its gain gives -1.
    EXPECT_EQ (globalEQParamIndex (EQ_LOW_CUT, EQValue::on), 0);
    EXPECT_EQ (globalEQParamIndex (EQ_LOW_CUT, EQValue::q), 2);
    EXPECT_EQ (globalEQParamIndex (EQ_LOW_CUT, EQValue::gain), -1);
    EXPECT_EQ (globalEQParamIndex (EQ_LOW_SHELF, EQValue::on), 3);
    EXPECT_EQ (globalEQParamIndex (EQ_BAND1, EQValue::gain), 10);
    EXPECT_EQ (globalEQParamIndex (EQ_HIGH_SHELF, EQValue::gain), 26);
    // High cut ends at word 29; globalEQLevel is 30, the next word, which matches globalEQParam.at
    // (30) as the last valid EQ entry.
    EXPECT_EQ (globalEQParamIndex (EQ_HIGH_CUT, EQValue::on), 27);
    EXPECT_EQ (globalEQParamIndex (EQ_HIGH_CUT, EQValue::q), 29);
    // A band number past the last band gives -1 rather than an index.
    EXPECT_EQ (globalEQParamIndex (8, EQValue::on), -1);
    EXPECT_EQ (globalEQLevel, 30);
}
