/*
 * Checks that unusable source files are refused by both the conversion and the upload, and that a
 * source without samples is converted but never sent. Each test builds WAV bytes with the fixture
 * helpers and writes them into a fresh folder. The bytes are then run through convertIRFile and
 * through a LoadIRFile driven by a connected RoadRig. Both tests start the upload job, call
 * sendIRFileToDevice, then conversionsEnded, then two rig ticks, in that order, before checking
 * the alerts and the unit's log. The callback gathers alerts into a string array that is cleared
 * before each case.
 */
#include "ir/IRFixtures.h"
#include "ir/model/IRConversion.h"
#include "ir/model/LoadIRFile.h"
#include "simunit/RoadRig.h"
#include "support/NamedPipe.h"

#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace irtest;

// Files the IR upload cannot use: the conversion says false and leaves an
// earlier converted file alone, the upload stops at the file with its
// alert, and the unit hears nothing. Built under AddressSanitizer too.
TEST (IRBadFiles, AreRefusedWithoutReadingPastThemOrSendingAnything)
{
    juce::TemporaryFile folderName;
    const auto folder = folderName.getFile();
    ASSERT_TRUE (folder.createDirectory());
    const auto converted = folder.getChildFile ("Temporary.wav");

    // Patches a copy of the bytes with four bytes of v at offset at. By the case names, offset 16
    // of good holds the fmt size and offset 40 holds the data size.
    auto withU32At = [] (Bytes b, size_t at, juce::uint32 v)
    {
        std::memcpy (b.data() + at, &v, 4);
        return b;
    };
    // The valid mono 16-bit file that the patched cases start from: 4 samples at 48000 Hz.
    const auto good = wavOf (1, 16, 48000, 1, pcm (16, {1, 2, 3, 4}));
    // A fmt chunk 14 bytes long, under 16, followed by a data chunk of 4 zero bytes.
    Bytes shortFmt;
    putTag (shortFmt, "fmt ");
    putU32 (shortFmt, 14);
    shortFmt.insert (shortFmt.end(), 14, 1);
    putTag (shortFmt, "data");
    putU32 (shortFmt, 4);
    putU32 (shortFmt, 0);

    juce::MemoryBlock aiff;
    {
        // The writer owns its stream; the block outlives both.
        juce::AiffAudioFormat format;
        // The writer is created and destroyed inside this scope, so the AIFF bytes in aiff are
        // complete before the first case copies them.
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format.createWriterFor (new juce::MemoryOutputStream (aiff, false), 44100, 1, 24, {}, 0));
        const int samples[] = {1 << 8, 2 << 8, 3 << 8, 4 << 8};
        // JUCE's writer takes a null-terminated array of channel pointers; this gives it one
        // channel of 4 samples.
        const int* channels[] = {samples, nullptr};
        writer->write (channels, 4);
    }

    struct Case
    {
        const char* what;
        std::function<void (const juce::File&)> make;
        // Set where the case relies on file permissions, which a process allowed to read anything
        // ignores.
        bool unreadable = false;
    };
    // Each maker captures its own copy of the bytes, so the temporaries built in the table stay
    // alive.
    auto bytes = [] (Bytes b) { return [b] (const juce::File& f) { writeBytes (f, b); }; };
    // Kept outside the cases so the pipe made by its maker lives until the checks after the
    // upload.
    std::optional<testsupport::NamedPipe> pipe;
    const Case cases[] = {
        {"AIFF", [&] (const juce::File& f) { f.replaceWithData (aiff.getData(), aiff.getSize()); }},
        {"text", [] (const juce::File& f) { f.replaceWithText ("RIFF? no, just words about cabinets\n"); }},
        {"missing", [] (const juce::File&) {}},
        {"a directory", [] (const juce::File& f) { f.createDirectory(); }},
        {"a named pipe", [&] (const juce::File& f) { ASSERT_TRUE (pipe.emplace (f).wasMade()); }},
        {"a good file that cannot be read",
         [&] (const juce::File& f)
         {
             // Mode 0 removes every permission bit from the good file.
             writeBytes (f, good);
             ::chmod (f.getFullPathName().toRawUTF8(), 0);
         },
         true},
        {"empty", bytes ({})},
        {"header cut at 20 bytes", bytes (Bytes (good.begin(), good.begin() + 20))},
        {"fmt size past the end", bytes (withU32At (good, 16, 1000))},
        {"data size past the end", bytes (withU32At (good, 40, 9000))},
        {"data claiming 4 GB", bytes (withU32At (good, 40, 0xFFFFFFF0u))},
        {"data claiming 4 GB in the unit's form", bytes (withU32At (unitFormatWav ({1, 2}), 40, 0xFFFFFFF0u))},
        {"fmt under 16 bytes", bytes (riff (shortFmt))},
        {"0 Hz", bytes (wavOf (1, 16, 0, 1, pcm (16, {1, 2})))},
        {"0 Hz in the unit's form but for the rate", bytes (wavOf (1, 24, 0, 1, pcm (24, {1, 2})))},
        {"0 channels", bytes (wavOf (1, 16, 48000, 0, pcm (16, {1, 2})))},
        {"28-bit samples",
         bytes (withU32At (withU32At (wavOf (1, 24, 44100, 2, pcm (24, {1, 2})), 32, 0x001C0006u), 28, 44100u * 6u))},
    };

    simunit::RoadRig rig;
    ASSERT_TRUE (rig.connect());
    juce::StringArray alerts;
    LoadIRFile load (
        rig.link.jobs.irUpload(), rig.link.bulk, rig.clock,
        [&] (const juce::String& name, bool sent, IRFileProblem) { alerts.add (name + (sent ? " after a pair" : "")); },
        folder);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Every case uses one path; deleting it first clears whatever the last case left there, a
        // directory included.
        const auto file = folder.getChildFile ("bad.wav");
        file.deleteRecursively();
        c.make (file);
        // Whoever may read any file (root) reads this one too.
        if (c.unreadable && ::access (file.getFullPathName().toRawUTF8(), R_OK) == 0)
            continue;
        // Three marker bytes that a refused conversion must leave as they are.
        writeBytes (converted, {1, 2, 3});

        EXPECT_FALSE (convertIRFile (file, converted));
        EXPECT_EQ (readBytes (converted), (Bytes{1, 2, 3}));

        alerts.clear();
        rig.unit.clearLog();
        rig.link.jobs.irUpload().start ({0}, {file});
        load.sendIRFileToDevice();
        conversionsEnded (load);
        rig.ticks (2);
        // Exactly one alert, for this file, with no suffix.
        EXPECT_EQ (alerts, juce::StringArray ("bad.wav"));
        EXPECT_TRUE (rig.unit.receivedFrames().empty());
        EXPECT_TRUE (rig.link.bulk.getUploadBytes().isEmpty());
        EXPECT_EQ (rig.engine.transmissionState(), TRANSMISSION_IDLE);
        // Only the named-pipe case sets pipe; resetting it destroys that pipe before the next
        // case.
        if (pipe)
        {
            EXPECT_FALSE (pipe->readerWasBlocked());
            pipe.reset();
        }
    }
    folder.deleteRecursively();
}

// A WAV file without samples converts to an empty "data" chunk, which the
// upload refuses as it refuses any file without audio, saying so.
TEST (IRBadFiles, ASourceWithoutSamplesIsConvertedButNotSent)
{
    juce::TemporaryFile folderName;
    const auto folder = folderName.getFile();
    ASSERT_TRUE (folder.createDirectory());
    Bytes noData;
    // A fmt chunk, then a LIST chunk of 4 zero bytes, and no data chunk at all.
    putFmt (noData, 1, 1, 48000, 16);
    putTag (noData, "LIST");
    putU32 (noData, 4);
    putU32 (noData, 0);
    Bytes emptyData;
    // Here a data chunk exists but declares 0 bytes.
    putFmt (emptyData, 1, 1, 44100, 24);
    putTag (emptyData, "data");
    putU32 (emptyData, 0);

    simunit::RoadRig rig;
    ASSERT_TRUE (rig.connect());
    juce::StringArray alerts;
    LoadIRFile load (
        rig.link.jobs.irUpload(), rig.link.bulk, rig.clock,
        [&] (const juce::String& name, bool, IRFileProblem problem)
        { alerts.add (name + (problem == IRFileProblem::noAudio ? ": no audio" : ": unusable")); },
        folder);
    const auto file = folder.getChildFile ("silent.wav");
    for (const auto& bytes : {riff (noData), riff (emptyData)})
    {
        writeBytes (file, bytes);
        alerts.clear();
        rig.unit.clearLog();
        rig.link.jobs.irUpload().start ({0}, {file});
        load.sendIRFileToDevice();
        conversionsEnded (load);
        rig.ticks (2);
        EXPECT_EQ (alerts, juce::StringArray ("silent.wav: no audio"));
        EXPECT_TRUE (rig.unit.receivedFrames().empty());
        // 104 bytes is the header alone: 12 for RIFF and WAVE, 60 for JUNK, 24 for fmt and 8 for
        // the empty data header.
        EXPECT_EQ (readBytes (load.getScratchFolder().convertedFile()).size(), 104u);
    }
    folder.deleteRecursively();
}
