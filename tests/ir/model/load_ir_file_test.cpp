#include "ir/IRFixtures.h"
#include "ir/model/LoadIRFile.h"
#include "simunit/IRUploadDecoder.h"
#include "simunit/RoadRig.h"
#include "support/EventRecorder.h"

#include <gtest/gtest.h>

using namespace irtest;
using namespace simunit;

namespace
{
// An IR upload job against the simulated unit, carried on the way the
// editor view carries it: the next pair as the job's own step, the names
// read back as its ending, and an unusable file ending the job through the
// road.
struct IRJob : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE (folder.createDirectory());
        storeUploadsInModel (rig.unitBulk, rig.model);
        ASSERT_TRUE (rig.connect());
        rig.unit.clearLog();
        rig.shell.events.clear();
    }
    void TearDown() override { folder.deleteRecursively(); }

    juce::File file (const juce::String& name, const Bytes& bytes)
    {
        const auto f = folder.getChildFile (name);
        writeBytes (f, bytes);
        return f;
    }

    void start (const juce::Array<short>& slots, const juce::Array<juce::File>& files)
    {
        rig.link.jobs.irUpload().start (
            slots, files,
            [this]
            {
                rig.link.jobs.irUpload().advance();
                load.sendIRFileToDevice();
            },
            [this]
            {
                rig.link.readOut.startIRNamesOnly();
                rig.shell.add ("IR windows closed");
            });
        rig.link.jobs.beginUploadBatch();
        load.sendIRFileToDevice();
        // Until the names are read back and the screen is free again.
        for (int i = 0; i < 3000 && (rig.unit.countReceived (CMD_IR_NAME) < 50 || rig.unit.screenLocked); ++i)
        {
            // A file that is converted comes back once its thread has ended.
            if (conversionsEnded (load) == OffThreadWork::Waited::running)
                break;
            rig.ticks (1);
        }
        rig.ticks (5);
    }

    juce::TemporaryFile folderName;
    juce::File folder = folderName.getFile();
    RoadRig rig;
    juce::StringArray unusable;
    LoadIRFile load{rig.link.jobs.irUpload(), rig.link.bulk, rig.clock,
                    [this] (const juce::String& name, bool pairSent, IRFileProblem)
                    {
                        rig.road.irFileUnusable (pairSent);
                        unusable.add (name);
                    },
                    folder};
};

std::vector<std::int32_t> ints (const std::vector<int>& v) { return {v.begin(), v.end()}; }
} // namespace

TEST_F (IRJob, ThreePairsLandInTheirSlotsInOrderAndTheNamesAreReadBack)
{
    const std::vector<int> direct{100, -100, 8388607, -8388608, 0x123456};
    const std::vector<int> junkFirst{7, -7, 70000};
    const auto files = juce::Array<juce::File>{
        file ("Alpha Cab.wav", unitFormatWav (direct)),
        file ("Bright 48k.wav", wavOf (1, 16, 48000, 1, pcm (16, std::vector<int> (4800, 8192)))),
        file ("Closed Back.wav", wavOf (1, 24, 44100, 1, pcm (24, junkFirst), true))};
    start ({3, 17, 49}, files);

    ASSERT_EQ (rig.unitBulk.uploads.size(), 3u);
    const int wireSlots[] = {33, 47, 79};
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (i);
        const auto ir = decodeIRUpload (rig.unitBulk.uploads[i].bytes);
        ASSERT_TRUE (ir.has_value());
        EXPECT_EQ (ir->wireSlot, wireSlots[i]);
        EXPECT_TRUE (ir->crcHolds);
        EXPECT_TRUE (ir->signsHold);
        EXPECT_EQ (rig.irs.getName (wireSlots[i]), files[(int)i].getFileNameWithoutExtension());
    }
    EXPECT_EQ (rig.model.irSamples[3], ints (direct));
    EXPECT_EQ (rig.model.irSamples[49], ints (junkFirst));
    // 4800 samples at 48 kHz are 4410 at 44.1 kHz: the record keeps 2048.
    ASSERT_EQ (rig.model.irSamples[17].size(), 2048u);
    EXPECT_NEAR (rig.model.irSamples[17][1000], 8192 * 256, 16);

    for (auto payload : rig.unit.receivedPayloads (CMD_IR_DATA))
    {
        if (payload.size() > 4)
        {
            ASSERT_TRUE (SimBulkTransfers::stripInnerChecksum (payload));
        }
        EXPECT_EQ (payload, (ByteVector{0x00, 0x00, 0x40, 0x4C}));
    }
    EXPECT_EQ (rig.unit.countReceived (CMD_IR_NAME), 50);
    EXPECT_FALSE (rig.unit.screenLocked);
    EXPECT_FALSE (rig.link.jobs.uploadBatchActive());
    EXPECT_TRUE (rig.link.jobs.irUpload().files().isEmpty());
    EXPECT_EQ (rig.shell.events, juce::StringArray ("IR windows closed"));
}

TEST_F (IRJob, AnUnusableFileStopsTheJobThereWithTheAlert)
{
    struct Case
    {
        const char* what;
        int badPair;
        int uploads;
        int nameReads;
    };
    // Before any pair went, nothing was locked and no name changed: none are read.
    const Case cases[] = {{"bad second file", 1, 1, 50}, {"bad first file", 0, 0, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        rig.unitBulk.uploads.clear();
        rig.unit.clearLog();
        rig.shell.events.clear();
        unusable.clear();
        juce::Array<juce::File> files{file ("One.wav", unitFormatWav ({1, 2, 3})),
                                      file ("Two.wav", unitFormatWav ({4, 5, 6})),
                                      file ("Three.wav", unitFormatWav ({7, 8, 9}))};
        files.set (c.badPair, file ("bad.wav", Bytes{'R', 'I', 'F', 'F', 1, 2}));
        start ({0, 1, 2}, files);

        EXPECT_EQ ((int)rig.unitBulk.uploads.size(), c.uploads);
        EXPECT_EQ (rig.unit.countReceived (CMD_IR_DATA), c.uploads);
        if (c.uploads > 0)
        {
            EXPECT_EQ (rig.model.irSamples[0], ints ({1, 2, 3}));
            EXPECT_EQ (rig.irs.getName (30), "One");
        }
        EXPECT_EQ (unusable, juce::StringArray ("bad.wav"));
        EXPECT_TRUE (rig.shell.events.contains ("closeOpenWindows"));
        // A job stopped short has no ending of its own.
        EXPECT_FALSE (rig.shell.events.contains ("IR windows closed"));
        EXPECT_EQ (rig.unit.countReceived (CMD_IR_NAME), c.nameReads);
        EXPECT_FALSE (rig.unit.screenLocked);
        EXPECT_FALSE (rig.link.jobs.uploadBatchActive());
        EXPECT_TRUE (rig.link.jobs.irUpload().files().isEmpty());
        EXPECT_EQ (rig.engine.transmissionState(), TRANSMISSION_IDLE);
    }
}

// A file is sent as it stands only when it really is mono 24-bit integer
// audio at 44100 Hz with "fmt " first; everything else goes through the
// conversion, so a stereo file gives its left channel, not its interleaved
// bytes.
TEST_F (IRJob, OnlyAFileInTheUnitsFormStandsAsItIs)
{
    struct Case
    {
        const char* what;
        Bytes file;
        std::vector<int> samples;
    };
    const Case cases[] = {
        {"mono 24-bit 44100 Hz", unitFormatWav ({1, -2, 0x7FFFFF}), {1, -2, 0x7FFFFF}},
        // Converted: JUCE's writer takes a step off the largest sample.
        {"the same with JUNK first", wavOf (1, 24, 44100, 1, pcm (24, {1, -2, 0x7FFFFF}), true), {1, -2, 0x7FFFFE}},
        {"stereo 24-bit 44100 Hz", unitFormatWav ({5, 6, 7, 8}, 44100, 2), {5, 7}},
        {"a stray byte after the last sample",
         wavOf (1, 24, 44100, 1,
                []
                {
                    auto b = pcm (24, {9, 10});
                    b.push_back (0x55);
                    return b;
                }()),
         {9, 10}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        rig.unit.clearLog();
        rig.model.irSamples[5].clear();
        start ({5}, {file ("case.wav", c.file)});
        EXPECT_TRUE (unusable.isEmpty());
        EXPECT_EQ (rig.model.irSamples[5], ints (c.samples));
    }
}

// The user closes the IR windows while a pair is in flight: nothing more of
// the job goes out, not even when the unit's late answers arrive, and the
// names are read back once an IR has reached the unit.
TEST_F (IRJob, ACancelledJobSendsNothingMore)
{
    const auto files =
        juce::Array<juce::File>{file ("A.wav", unitFormatWav ({1, 2})), file ("B.wav", unitFormatWav ({3, 4})),
                                file ("C.wav", unitFormatWav ({5, 6}))};
    for (const bool pairSent : {false, true})
    {
        SCOPED_TRACE (pairSent ? "after a pair" : "at the first pair");
        rig.unit.clearLog();
        rig.link.jobs.irUpload().start ({10, 11, 12}, files);
        rig.link.jobs.beginUploadBatch();
        rig.faults.holdHostward = true;
        load.sendIRFileToDevice();
        rig.ticks (1);
        if (pairSent)
            rig.link.jobs.irUpload().advance();
        // The announcement, perhaps repeated while its answer is held.
        const int announced = rig.unit.countReceived (CMD_IR_DATA);
        ASSERT_GE (announced, 1);

        rig.road.irUploadCancelled (pairSent);
        if (!pairSent)
            rig.engine.setDeviceScreenLocked (0, true);
        EXPECT_FALSE (rig.link.jobs.uploadBatchActive());
        rig.faults.holdHostward = false;
        rig.faults.releaseHeld();
        for (int i = 0; i < 3000 && (rig.unit.screenLocked || (pairSent && rig.unit.countReceived (CMD_IR_NAME) < 50));
             ++i)
            rig.ticks (1);
        rig.ticks (20);
        EXPECT_EQ (rig.unit.countReceived (CMD_IR_DATA), announced);
        EXPECT_EQ (rig.unit.countReceived (CMD_BULK_PACKET_HOST), 0);
        EXPECT_EQ (rig.unit.countReceived (CMD_IR_NAME), pairSent ? 50 : 0);
        EXPECT_FALSE (rig.unit.screenLocked);
        EXPECT_EQ (rig.link.jobs.irUpload().files().size(), 0);
    }
}

// A file not in the unit's form is converted on a thread of its own behind
// the upload's progress window: the call returns before the file is read,
// and the record goes out once the result is back on the owning thread.
// Only the latest call's result counts, and a sender that has gone, or a
// job that has ended, uses none.
TEST_F (IRJob, AConversionRunsOffTheOwningThreadAndOnlyTheLatestResultIsUsed)
{
    const auto converted = file ("Bright 48k.wav", wavOf (1, 16, 48000, 1, pcm (16, std::vector<int> (4800, 8192))));
    const struct
    {
        const char* what;
        int calls;
        bool senderGoes, jobCleared;
        size_t uploads;
    } cases[] = {{"one call", 1, false, false, 1},
                 {"a second call before the first is back", 2, false, false, 1},
                 {"the sender gone before it is back", 1, true, false, 0},
                 {"the job cleared before it is back", 1, false, true, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        rig.unitBulk.uploads.clear();
        rig.unit.clearLog();
        unusable.clear();
        testsupport::EventRecorder heard (rig.engine);
        rig.link.jobs.irUpload().start ({5}, {converted});
        auto sender = std::make_unique<LoadIRFile> (
            rig.link.jobs.irUpload(), rig.link.bulk, rig.clock,
            [this] (const juce::String& name, bool, IRFileProblem) { unusable.add (name); }, folder);
        for (int i = 0; i < c.calls; ++i)
            sender->sendIRFileToDevice();
        EXPECT_TRUE (sender->isConverting());
        conversionsEnded (*sender);
        EXPECT_EQ (rig.unit.countReceived (CMD_IR_DATA), 0);
        if (c.senderGoes)
            sender = nullptr;
        if (c.jobCleared)
            rig.engine.clearPendingTransfers();
        for (int i = 0; i < 300 && rig.unitBulk.uploads.size() < c.uploads; ++i)
            rig.ticks (1);
        rig.ticks (20);
        EXPECT_EQ (rig.unitBulk.uploads.size(), c.uploads);
        // The window opens with each conversion, and hears the text again as
        // the upload starts.
        EXPECT_EQ (heard.count ("progressTextChanged"), c.calls + (int)c.uploads);
        EXPECT_TRUE (unusable.isEmpty());
        rig.road.irUploadCancelled (c.uploads > 0);
        rig.ticks (300);
    }
}
