#include "constants/RegularFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
juce::String readWholeStream (juce::InputStream& in)
{
    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes);
    return bytes.toString();
}
} // namespace

// Only a regular file, or a link to one, opens; a pipe is refused without
// waiting for a writer.
TEST (OpenedRegularFile, OnlyARegularFileOrALinkToOneOpens)
{
    testsupport::TempFolder temp;
    const auto file = temp.folder.getChildFile ("f.wav");
    ASSERT_TRUE (file.replaceWithText ("12345"));
    const auto link = temp.folder.getChildFile ("link.wav");
    ASSERT_TRUE (file.createSymbolicLink (link, true));
    const auto pipe = temp.folder.getChildFile ("pipe.wav");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    const auto zero = temp.folder.getChildFile ("zero.wav");
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (zero, true));
    const auto dangling = temp.folder.getChildFile ("dangling.wav");
    ASSERT_TRUE (temp.folder.getChildFile ("gone").createSymbolicLink (dangling, true));

    const struct
    {
        juce::File file;
        bool opens;
    } cases[] = {
        {file, true},
        {link, true},
        {pipe, false},
        {zero, false},
        {temp.folder, false},
        {dangling, false},
        {temp.folder.getChildFile ("none"), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file.getFileName());
        const auto opened = OpenedRegularFile::open (c.file);
        ASSERT_EQ (opened != nullptr, c.opens);
        if (opened != nullptr)
        {
            EXPECT_EQ (opened->getSize(), 5);
            EXPECT_EQ (readWholeStream (*opened->createInputStream()), "12345");
        }
    }
}

// The file is read through the handle opened once: what is put at its path
// afterwards, or written past its size then, is not read. Each stream keeps
// its own position, and the handle lives as long as a stream does.
TEST (OpenedRegularFile, StreamsReadTheOpenedFileAsItWasWithPositionsOfTheirOwn)
{
    testsupport::TempFolder temp;
    const auto file = temp.folder.getChildFile ("f.wav");
    ASSERT_TRUE (file.replaceWithText ("0123456789"));
    auto opened = OpenedRegularFile::open (file);
    ASSERT_NE (opened, nullptr);

    // Grown in place, then replaced at its path by another file.
    ASSERT_TRUE (file.appendText ("abc"));
    const auto other = temp.folder.getChildFile ("other.wav");
    ASSERT_TRUE (other.replaceWithText ("XXXXXXXXXXXXXXXXXXXX"));
    ASSERT_TRUE (other.moveFileTo (file));

    auto first = opened->createInputStream();
    auto second = opened->createInputStream();
    opened.reset();
    EXPECT_EQ (first->getTotalLength(), 10);
    EXPECT_TRUE (first->setPosition (7));
    EXPECT_EQ (readWholeStream (*second), "0123456789");
    // Asked for more than is left, it gets only what was there at opening.
    char tail[16] = {};
    EXPECT_EQ (first->read (tail, (int)sizeof (tail)), 3);
    EXPECT_EQ (juce::String (tail, 3), "789");
    EXPECT_EQ (tail[3], 0);
    EXPECT_TRUE (first->isExhausted());
    EXPECT_TRUE (first->setPosition (7));
    EXPECT_EQ (readWholeStream (*first), "789");

    EXPECT_TRUE (second->setPosition (100));
    EXPECT_EQ (second->getPosition(), 10);
    char byte = 0;
    EXPECT_EQ (second->read (&byte, 1), 0);
    EXPECT_TRUE (second->setPosition (-3));
    EXPECT_EQ (second->readByte(), '0');
}
