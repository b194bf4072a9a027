// The start of a file the user picked or the program ships: read from the
// one handle that was checked, however long the file, never waiting on a pipe.

#include "constants/RegularFile.h"
#include "support/NamedPipe.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST (RegularFile, TheStartOfARegularFileIsReadFromTheCheckedHandle)
{
    testsupport::TempFolder temp;
    const auto file = temp.folder.getChildFile ("f");
    ASSERT_TRUE (file.replaceWithText ("12345"));
    // Longer than one read of the file, with bytes that differ along it.
    juce::MemoryBlock longBytes (100000);
    for (size_t i = 0; i < longBytes.getSize(); ++i)
        longBytes[i] = (char)(i * 7 + (i >> 9));
    const auto longFile = temp.folder.getChildFile ("long");
    ASSERT_TRUE (longFile.replaceWithData (longBytes.getData(), longBytes.getSize()));
    testsupport::NamedPipe pipe (temp.folder.getChildFile ("pipe"));
    ASSERT_TRUE (pipe.wasMade());
    const auto zero = temp.folder.getChildFile ("zero");
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (zero, true));
    const auto dangling = temp.folder.getChildFile ("dangling");
    ASSERT_TRUE (temp.folder.getChildFile ("gone").createSymbolicLink (dangling, true));

    const struct
    {
        juce::File file;
        juce::int64 count;
        FileRead expected;
        juce::MemoryBlock start;
    } cases[] = {
        {file, 3, FileRead::read, juce::MemoryBlock ("123", 3)},
        {file, 5, FileRead::read, juce::MemoryBlock ("12345", 5)},
        {file, 80, FileRead::read, juce::MemoryBlock ("12345", 5)},
        {file, 0, FileRead::read, {}},
        {longFile, 70001, FileRead::read, juce::MemoryBlock (longBytes.getData(), 70001)},
        {longFile, 100001, FileRead::read, longBytes},
        // Its size says 0; its bytes are there all the same.
        {juce::File ("/proc/self/status"), 5, FileRead::read, juce::MemoryBlock ("Name:", 5)},
        {pipe.file, 80, FileRead::refused, {}},
        {zero, 80, FileRead::refused, {}},
        {temp.folder, 80, FileRead::refused, {}},
        {dangling, 80, FileRead::missing, {}},
        {temp.folder.getChildFile ("none"), 80, FileRead::missing, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file.getFullPathName() + " " + juce::String (c.count));
        juce::MemoryBlock bytes ("stale", 5);
        EXPECT_EQ (readRegularFileStart (c.file, c.count, bytes), c.expected);
        EXPECT_TRUE (bytes == c.start) << bytes.getSize();
    }
    EXPECT_FALSE (pipe.readerWasBlocked());
}
