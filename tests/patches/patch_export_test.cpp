#include "patches/model/PatchExport.h"
#include "support/TestSupport.h"

#include <vector>

namespace
{
using Step = PatchExport::OverwriteRule::Step;
using Toggle = PatchExport::OverwriteRule::Toggle;

PatchRecord named (std::vector<std::uint8_t> bytes)
{
    PatchRecord record;
    record.setTextBytes (PatchRecord::name, bytes.data(), (int)bytes.size());
    return record;
}
} // namespace

TEST (PatchExport, FileNamesAreTheSlotNameAndTheReadableNameBytes)
{
    const struct
    {
        int patch;
        std::vector<std::uint8_t> name;
        const char* base;
    } cases[] = {
        {0, {'C', 'l', 'e', 'a', 'n'}, "P00-1 Clean"},
        {29, {'L', 'e', 'a', 'd'}, "P09-3 Lead"},
        {30, {'L', 'e', 'a', 'd'}, "P10-1 Lead"},
        {299, {'L', 'a', 's', 't'}, "P99-3 Last"},
        // 0xF7 ends the name, zero bytes are skipped.
        {1, {'A', 'b', 0xF7, 'c', 'd'}, "P00-2 Ab"},
        {2, {'A', 0, 'b'}, "P00-3 Ab"},
        // Control bytes and bytes over 126 are dropped.
        {3, {'A', 0x09, 'b', 0x7F, 'c', 0x80, 0xFE, 'd', 0x0A}, "P01-1 Abcd"},
        {4, {}, "P01-2 "},
        // The whole field, no terminator.
        {5, {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'}, "P01-3 0123456789abcdef"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (PatchExport::baseName (c.patch, named (c.name)), c.base) << c.patch;
}

TEST (PatchExport, OnlyANameWithASlashIsRefusedAndEveryFileStaysInTheFolder)
{
    testsupport::TempFolder temp;
    const auto& folder = temp.folder;
    EXPECT_EQ (PatchExport::disallowedCharacters ("AC/DC"), "/ ");
    EXPECT_EQ (PatchExport::disallowedCharacters ("a//b"), "/ ");
    EXPECT_EQ (PatchExport::disallowedCharacters ("Back\\slash: *?"), "");

    EXPECT_EQ (PatchExport::targetFile (folder, "P00-1 Clean"), folder.getChildFile ("P00-1 Clean.prst"));
    EXPECT_EQ (PatchExport::targetFile (folder, "P00-1 ..").getParentDirectory(), folder);
    EXPECT_EQ (PatchExport::targetFile (folder, ".."), folder.getChildFile ("...prst"));
    for (const auto* leading : {"P00-1 /../../x", "../x", "x/y", ""})
        EXPECT_EQ (PatchExport::targetFile (folder, leading), juce::File()) << leading;
    // No slash, yet JUCE reads a leading "~" as the home folder: only the
    // check of the file's parent keeps these in the folder.
    for (const auto* home : {"~", "~x", "~P00-1 Clean"})
        EXPECT_EQ (PatchExport::targetFile (folder, home), juce::File()) << home;
}

TEST (PatchExport, OverwriteAnswersDecideThisAndTheLaterFiles)
{
    // One question's answer, then what the next existing file meets.
    const struct
    {
        int result;
        Toggle toggle;
        bool replaceThis;
        Step next;
    } cases[] = {
        {1, Toggle::none, true, Step::ask},
        {0, Toggle::none, false, Step::ask},
        {1, Toggle::allCovered, true, Step::replace},
        {1, Toggle::allSkip, false, Step::skip},
        // Skip with a toggle on leaves out only this file.
        {0, Toggle::allCovered, false, Step::ask},
        {0, Toggle::allSkip, false, Step::ask},
    };
    for (const auto& c : cases)
    {
        PatchExport::OverwriteRule rule;
        EXPECT_EQ (rule.before (false), Step::write);
        ASSERT_EQ (rule.before (true), Step::ask);
        EXPECT_EQ (rule.answer (c.result, c.toggle), c.replaceThis) << c.result << " " << (int)c.toggle;
        EXPECT_EQ (rule.before (true), c.next) << c.result << " " << (int)c.toggle;
        EXPECT_EQ (rule.before (false), Step::write);
    }
}
