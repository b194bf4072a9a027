/*
 * Drives BulkTransferLink against a simulated unit over a DeviceLinkRig. It checks the exact
 * frames of a worked download and upload, a table of injected faults and their outcomes, batches
 * of patch and IR uploads, the wrap of the packet-number byte, and cancelling. A download starts
 * when the unit answers a host request with a bulk begin, and the host then asks for packets by
 * number and replays the received records through the engine's command handlers. An upload goes
 * out in packets sized by the unit's ready frame, each answered before the next. Listener
 * subclasses record progress, next-transfer and completion events as strings. SimBulkTransfers
 * plays the unit's side unless a test plays it by hand.
 */
#include "device/transfers/BulkTransferLink.h"
#include "device/transfers/RecordBytes.h"
#include "patches/model/PresetFile.h"
#include "simunit/DeviceLinkRig.h"
#include "simunit/SimBulkTransfers.h"
#include "support/EventRecorder.h"
#include "support/Hex.h"

#include <gtest/gtest.h>
#include <zlib.h>

using simunit::BulkFault;
using simunit::ByteVector;
using simunit::DeviceLinkRig;
using simunit::FrameFault;
using simunit::SimBulkTransfers;
using simunit::SimFrameCodec;

namespace
{
juce::String hex (const ByteVector& bytes) { return testsupport::hexBytes (bytes, " "); }

// Splits the low 16 bits into four nibbles, most significant first; for example, 0x1234 gives 1,
// 2, 3, 4 and 2 gives 0, 0, 0, 2.
ByteVector nibbles16 (int v)
{
    return {(std::uint8_t) (v >> 12 & 15), (std::uint8_t) (v >> 8 & 15), (std::uint8_t) (v >> 4 & 15),
            (std::uint8_t) (v & 15)};
}

// Hears what a transfer tells the listeners.
struct TransferListener : testsupport::EventRecorder
{
    using testsupport::EventRecorder::EventRecorder;
    void transferProgress (short current, short total) override
    {
        add ("transferProgress " + juce::String (current) + "/" + juce::String (total));
    }
    void bigData_transmission_next() override { add ("next"); }
    void bigData_transmission_complete (TRANSMISSION_TYPE type, TRANSMISSION_STATE state) override
    {
        add ("complete " + juce::String ((int)type) + " " + juce::String ((int)state));
    }
};

// Stands in for the stores: the values the replayed volume and tempo
// records carry, as the dispatcher hands them on.
struct ReplayedValues
{
    explicit ReplayedValues (MIDIMSGProcess& engine)
    {
        // Registers one handler for both commands. Each replayed record is logged as its command
        // in hex and the first 16-bit value of its payload, such as "2500=100".
        engine.setCommandHandler ({CMD_PATCH_VOLUME, CMD_PATCH_TEMPO}, MIDIMSGProcess::HandlerGate::always,
                                  [this] (const MIDIMSGProcess::ReceivedFrame& f) {
                                      lines.add (juce::String::toHexString ((int)f.frame.command()) + "=" +
                                                 juce::String (f.frame.u16At (0)));
                                  });
    }
    juce::StringArray lines;
};

using transferstest::twoRecords;

// Builds count records of 8 bytes each, shaped like those in twoRecords. Even records use 0x25 and
// odd ones 0x26, and i is the last byte. For example, 12 records give 96 bytes, 192 nibbles.
ByteVector manyRecords (int count)
{
    ByteVector out;
    for (int i = 0; i < count; ++i)
    {
        const ByteVector record{0x00, 0x06, 0x00,           0x00, (std::uint8_t) (i % 2 == 0 ? 0x25 : 0x26),
                                0x00, 0x00, (std::uint8_t)i};
        out.insert (out.end(), record.begin(), record.end());
    }
    return out;
}

juce::MemoryBlock blockOf (const ByteVector& bytes) { return juce::MemoryBlock (bytes.data(), bytes.size()); }

// Plays the view that starts the next transfer of a batch.
struct NextStarter : MIDIListener
{
    // Adds itself to the engine's listeners on construction and removes itself in the destructor,
    // so the engine keeps no pointer to it after it goes.
    NextStarter (MIDIMSGProcess& e, std::function<void()> next) : engine (e), startNext (std::move (next))
    {
        engine.addListener (this);
    }
    ~NextStarter() override { engine.removeListener (this); }
    void bigData_transmission_next() override { startNext(); }
    MIDIMSGProcess& engine;
    std::function<void()> startNext;
};

struct BulkLinkTest : ::testing::Test
{
    BulkLinkTest() { rig.connect(); }

    // Encodes the payload as a nibble-format wire frame from the unit, then runs the pending clock
    // work, so the host's answer has already been sent when this returns and lastSent() can read
    // it.
    void fromUnit (std::uint32_t command, const ByteVector& wirePayload)
    {
        rig.unit.sendBytes (SimFrameCodec::encodeWire (simunit::formatNibble, command, wirePayload));
        rig.clock.runPending();
    }

    // Hex of the newest frame the unit received from the host, with bytes separated by spaces.
    juce::String lastSent() const { return hex (rig.unit.receivedFrames().back().frame.bytes); }

    // Runs the clock for long enough that any transfer has ended one way or
    // another (the slowest give-up takes ten periods).
    void runOut()
    {
        // 50 ticks.
        for (int i = 0; i < 50; ++i)
            rig.ticks (1);
    }

    bool bulkTimersRunning() const
    {
        return rig.engine.isTimerRunning (MIDIMSGProcess::TIMER_BULK_DOWNLOAD) ||
               rig.engine.isTimerRunning (MIDIMSGProcess::TIMER_BULK_UPLOAD);
    }

    // Members are built in declaration order: the rig first, because the link and the listener
    // take its engine, and the jobs before the link that holds them.
    DeviceLinkRig rig;
    TransferJobs jobs;
    BulkTransferLink link{rig.engine, BulkTransferLink::servedProductId, jobs};
    TransferListener heard{rig.engine};
};
} // namespace

// The worked download and upload, frame by frame as they go on the wire,
// frame and inner checksums included.
TEST_F (BulkLinkTest, WorkedTablesOnTheWire)
{
    // The simulated unit must not answer the host's packets or end frames, because this test plays
    // the unit's side by hand.
    for (auto code : {CMD_BULK_PACKET_HOST, CMD_BULK_END})
        rig.unit.ignoreRequest (code);
    ReplayedValues replayed (rig.engine);

    // Download: 32 data nibbles and the CRC in packets of 16.
    ByteVector stream;
    // Each record byte becomes its high nibble, then its low nibble. The CRC-32 from zlib is
    // computed over those 32 nibbles, not over the bytes, and is appended as 8 nibbles, most
    // significant first, for 40 in all.
    for (auto b : twoRecords)
        stream.insert (stream.end(), {(std::uint8_t) (b >> 4), (std::uint8_t) (b & 15)});
    const auto crc = (std::uint32_t)crc32 (crc32 (0L, Z_NULL, 0), stream.data(), (uInt)stream.size());
    for (int shift = 28; shift >= 0; shift -= 4)
        stream.push_back ((std::uint8_t) (crc >> shift & 15));

    // The engine must already be receiving patch data before the begin arrives.
    rig.engine.setTransmissionState (TRANSMISSION_RECEIVING, TRANSMISSION_PATCH_DATA, true);
    rig.clock.runPending();
    heard.events.clear();
    // The begin carries 40 and 16, the stream length and the packet size, and the host answers at
    // once by asking for packet 0.
    rig.unit.send (simunit::formatNibble, CMD_BULK_BEGIN, {0, 0, 0, 40, 0, 16});
    rig.clock.runPending();
    EXPECT_EQ (lastSent(), "F0 21 25 7F 4B 52 02 58 11 04 00 02 00 00 00 00 00 0E 03 F7");

    const char* requests[] = {"F0 21 25 7F 4B 52 02 58 11 04 00 02 00 00 00 00 01 0E 04 F7",
                              "F0 21 25 7F 4B 52 02 58 11 04 00 02 00 00 00 00 02 0E 05 F7"};
    // Each packet starts with its number as four nibbles, followed by 16 stream nibbles; each one
    // is answered by a request for the next number.
    for (int n = 0; n < 2; ++n)
    {
        auto wire = nibbles16 (n);
        wire.insert (wire.end(), stream.begin() + 16 * n, stream.begin() + 16 * (n + 1));
        fromUnit (CMD_BULK_PACKET_UNIT, wire);
        EXPECT_EQ (lastSent(), requests[n]);
    }
    // Packet 2 holds only the 8 CRC nibbles. After it, the host sends its end frame, replays
    // volume 100 and tempo 120, and goes idle.
    auto last = nibbles16 (2);
    last.insert (last.end(), stream.begin() + 32, stream.end());
    fromUnit (CMD_BULK_PACKET_UNIT, last);
    EXPECT_EQ (lastSent(), "F0 21 25 7F 4B 52 02 58 12 04 00 04 00 00 00 00 01 00 00 00 03 0E 0E F7");
    EXPECT_EQ (replayed.lines, juce::StringArray ({"2500=100", "2600=120"}));
    EXPECT_EQ (heard.events, juce::StringArray ({"transferProgress 1/3", "transferProgress 2/3", "complete 1 2"}));
    EXPECT_EQ (rig.engine.transmissionState(), TRANSMISSION_IDLE);

    // Upload: ten bytes B0..B9, four per packet.
    heard.events.clear();
    juce::MemoryBlock upload (10);
    for (int i = 0; i < 10; ++i)
        upload[i] = (char)(0xB0 + i);
    link.setUploadBytes (upload);
    rig.engine.setTransmissionState (TRANSMISSION_SENDING, TRANSMISSION_PATCH_DATA, false);
    // The ready frame sets 8 nibbles per packet, so the ten bytes go out in three packets of 4, 4
    // and 2. On the wire, each byte appears as two nibbles: 0B 00 for B0.
    rig.unit.send (simunit::formatNibble, CMD_BULK_READY, SimFrameCodec::u16 (8));
    rig.clock.runPending();
    EXPECT_EQ (lastSent(), "F0 21 25 7F 4B 52 02 58 12 04 00 02 00 00 00 00 00 0B 00 0B 01 0B 02 0B 03 00 0C 00 "
                           "0C 03 0A F7");
    // Each acknowledgement from the unit carries the number of the packet it answers and releases
    // the next packet.
    fromUnit (CMD_BULK_PACKET_UNIT, nibbles16 (0));
    EXPECT_EQ (lastSent(), "F0 21 25 7F 4B 52 02 58 12 04 00 02 00 00 00 00 01 0B 04 0B 05 0B 06 0B 07 00 0D 00 "
                           "0D 04 0D F7");
    fromUnit (CMD_BULK_PACKET_UNIT, nibbles16 (1));
    EXPECT_EQ (lastSent(), "F0 21 25 7F 4B 52 02 58 12 04 00 02 00 00 00 00 02 0B 08 0B 09 00 07 00 07 02 03 F7");
    // After the end from the unit, progress reaches 3/3 and the transfer completes with its own
    // state value, which differs from the download's.
    fromUnit (CMD_BULK_END, nibbles16 (1));
    EXPECT_EQ (heard.events, juce::StringArray ({"transferProgress 2/3", "transferProgress 3/3", "complete 1 1"}));
    EXPECT_EQ (rig.engine.transmissionState(), TRANSMISSION_IDLE);
}

// Each fault the unit can inject ends in the recovery the protocol has, or
// in one reported failure: never a hang, and a failed download replays
// nothing.
TEST (BulkLink, FaultTable)
{
    struct Case
    {
        const char* name;
        bool upload;
        BulkFault fault;
        int atPacket;
        int times;
        bool dropFirstUnitFrame; // the announcement's answer (BEGIN or READY) is lost
        const char* outcome;     // "complete", "failed" or "disconnected"
    };
    const std::vector<Case> cases{
        {"download, no fault", false, BulkFault::none, 0, 0, false, "complete"},
        {"download, lost BEGIN", false, BulkFault::none, 0, 0, true, "complete"},
        {"download, dropped packet", false, BulkFault::dropPacket, 2, 1, false, "complete"},
        {"download, packet dropped ten times", false, BulkFault::dropPacket, 2, 10, false, "failed"},
        {"download, corrupt packet", false, BulkFault::corruptPacket, 1, 1, false, "complete"},
        {"download, bad CRC once", false, BulkFault::badCrc, 0, 1, false, "complete"},
        {"download, bad CRC always", false, BulkFault::badCrc, 0, 100, false, "failed"},
        {"download, stall", false, BulkFault::stall, 2, 1, false, "failed"},
        {"download, end 0", false, BulkFault::endWithAbort, 1, 1, false, "failed"},
        {"download, end 2", false, BulkFault::endWithRestart, 2, 1, false, "complete"},
        {"download, end 2 without end", false, BulkFault::endWithRestart, 0, 100, false, "failed"},
        {"download, unplug", false, BulkFault::unplug, 1, 1, false, "disconnected"},
        {"upload, no fault", true, BulkFault::none, 0, 0, false, "complete"},
        {"upload, lost READY", true, BulkFault::none, 0, 0, true, "complete"},
        {"upload, lost acknowledgement", true, BulkFault::dropAck, 1, 1, false, "failed"},
        {"upload, stall", true, BulkFault::stall, 2, 1, false, "failed"},
        {"upload, end 0", true, BulkFault::endWithAbort, 1, 1, false, "failed"},
        {"upload, end 2", true, BulkFault::endWithRestart, 2, 1, false, "complete"},
        {"upload, unplug", true, BulkFault::unplug, 1, 1, false, "disconnected"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DeviceLinkRig rig;
        rig.connect();
        TransferJobs jobs;
        BulkTransferLink link (rig.engine, BulkTransferLink::servedProductId, jobs);
        TransferListener heard (rig.engine);
        ReplayedValues replayed (rig.engine);
        SimBulkTransfers unitBulk (rig.unit);
        // 64 nibbles per packet. The unit sends 12 records, which with the CRC make 200 nibbles,
        // or 4 packets; the host's upload of 160 bytes needs 5.
        unitBulk.downloadPacketNibbles = 64;
        unitBulk.uploadPacketNibbles = 64;
        unitBulk.recordsFor = [] (std::uint32_t, int) { return manyRecords (12); }; // 200 nibbles, 4 packets
        unitBulk.injectFault (c.fault, c.atPacket, c.times);
        if (c.dropFirstUnitFrame)
            rig.unit.scheduleFaults ({FrameFault::drop});

        const auto data = manyRecords (20); // 160 bytes, 5 packets of 32
        if (c.upload)
        {
            // Starts an upload of the 20 records to patch 7.
            link.startPatchUpload (blockOf (data), 7);
        }
        else
        {
            // A download is started the way a patch request starts one: mark receiving, then ask
            // for patch 5.
            rig.engine.setTransmissionState (TRANSMISSION_RECEIVING, TRANSMISSION_PATCH_DATA, true);
            rig.engine.sendRequest (CMD_PATCH_DATA, SysEx::idx4 (5));
        }
        // Fifty ticks is well past the slowest give-up, so every case has ended by the checks.
        for (int i = 0; i < 50; ++i)
            rig.ticks (1);

        const juce::String outcome = c.outcome;
        // Each case has exactly one of the three ends. In every case the engine is idle and no
        // bulk or resend timer is left running.
        EXPECT_EQ (heard.count ("complete"), outcome == "complete" ? 1 : 0);
        EXPECT_EQ (heard.count ("requestGivenUp"), outcome == "failed" ? 1 : 0);
        EXPECT_EQ (heard.count ("deviceDisconnected"), outcome == "disconnected" ? 1 : 0);
        EXPECT_EQ (rig.engine.transmissionState(), TRANSMISSION_IDLE);
        EXPECT_FALSE (rig.engine.isTimerRunning (MIDIMSGProcess::TIMER_BULK_DOWNLOAD));
        EXPECT_FALSE (rig.engine.isTimerRunning (MIDIMSGProcess::TIMER_BULK_UPLOAD));
        EXPECT_FALSE (rig.engine.isTimerRunning (MIDIMSGProcess::TIMER_REQUEST_RESEND));

        if (c.upload)
        {
            // A completed upload reaches the unit once, with target 7 and the exact bytes; any
            // other end leaves the unit with no upload.
            ASSERT_EQ (unitBulk.uploads.size(), outcome == "complete" ? 1u : 0u);
            if (outcome == "complete")
            {
                EXPECT_EQ (unitBulk.uploads[0].targetPatch, 7);
                EXPECT_EQ (unitBulk.uploads[0].bytes, data);
            }
        }
        else
        {
            // A completed download replays all 12 records; a failed or disconnected one replays
            // none.
            EXPECT_EQ (replayed.lines.size(), outcome == "complete" ? 12 : 0);
            EXPECT_EQ (unitBulk.downloadsCompleted, outcome == "complete" ? 1 : 0);
        }
        // The host tells the unit when it gives up, unless the unit ended it.
        EXPECT_EQ (unitBulk.abortsReceived, outcome == "failed" && c.fault != BulkFault::endWithAbort ? 1 : 0);
    }
}

TEST_F (BulkLinkTest, UploadBatchOfThreePatchesAdvancesAndCompletes)
{
    SimBulkTransfers unitBulk (rig.unit);
    // 1024 nibbles per packet, which is 512 bytes.
    unitBulk.uploadPacketNibbles = 1024;

    // The patch library's part: files for patches 10, 11, 12, the next one
    // started when the engine says so.
    std::vector<juce::MemoryBlock> bodies;
    for (int i = 0; i < 3; ++i)
    {
        PatchRecord patch;
        patch.set (PatchRecord::volume, 40 + i);
        bodies.push_back (PresetFile::fromPatch (patch, 200 + i).makeUploadBody (10 + i));
    }
    auto& engine = rig.engine;
    auto& import = jobs.import();
    import.start ({10, 11, 12}, {juce::File ("/a.prst"), juce::File ("/b.prst"), juce::File ("/c.prst")});
    jobs.beginUploadBatch();

    // On each next event, the library step advances the import job and starts the body at the new
    // index, sent to that index's target.
    NextStarter library (engine,
                         [&]
                         {
                             import.advance();
                             link.startPatchUpload (bodies[(size_t)import.index()], import.targets()[import.index()]);
                         });

    // Only the first upload is started here; the other two come from the next events.
    link.startPatchUpload (bodies[0], 10);
    runOut();

    ASSERT_EQ (unitBulk.uploads.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (unitBulk.uploads[(size_t)i].targetPatch, 10 + i);
        EXPECT_EQ (blockOf (unitBulk.uploads[(size_t)i].bytes), bodies[(size_t)i]);
    }
    // Three uploads give two next events between them and a single completion at the end of the
    // batch.
    EXPECT_EQ (heard.count ("next"), 2);
    EXPECT_EQ (heard.count ("complete"), 1);
    EXPECT_TRUE (heard.events.contains ("complete 1 1"));
    // Progress counts patches: 2726 bytes in packets of 512 are 6 packets.
    EXPECT_TRUE (heard.events.contains ("transferProgress 1/3"));
    EXPECT_TRUE (heard.events.contains ("transferProgress 3/3"));
    EXPECT_EQ (heard.count ("requestGivenUp"), 0);
}

TEST_F (BulkLinkTest, IrUploadBatchAdvancesAndCompletes)
{
    SimBulkTransfers unitBulk (rig.unit);
    // Two IRs of 1000 bytes each, filled with different byte values so their order can be checked.
    const std::vector<juce::MemoryBlock> irs{blockOf (ByteVector (1000, 0x11)), blockOf (ByteVector (1000, 0x22))};
    auto& irUpload = jobs.irUpload();
    // The IR view's part: the job's own step sends the next pair, after the
    // listeners have heard of the end of the one before; its progress is
    // shown where the view says.
    irUpload.start (
        {3, 4}, {juce::File ("/a.wav"), juce::File ("/b.wav")},
        [&]
        {
            heard.add ("step");
            irUpload.advance();
            link.startIrUpload (irs[(size_t)irUpload.nextIndex()]);
        },
        nullptr,
        [&] (int current, int total) { heard.add ("shown " + juce::String (current) + "/" + juce::String (total)); });
    // Begins the batch after the job is set up and before the first upload.
    jobs.beginUploadBatch();

    link.startIrUpload (irs[0]);
    runOut();

    ASSERT_EQ (unitBulk.uploads.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ (unitBulk.uploads[i].announcement, SimBulkTransfers::codeIrData);
        EXPECT_EQ (blockOf (unitBulk.uploads[i].bytes), irs[i]);
    }
    EXPECT_EQ (heard.count ("next"), 1);
    EXPECT_EQ (heard.count ("step"), 1);
    // Together with the next check, these show the order: the step runs right after the next
    // event, and the batch completion is the very last event.
    EXPECT_EQ (heard.events.indexOf ("step"), heard.events.indexOf ("next") + 1);
    EXPECT_EQ (heard.events.indexOf ("complete 3 1"), heard.events.size() - 1);
    // Progress counts IRs once the batch holds two or more, shown by the
    // job's starter alone.
    EXPECT_TRUE (heard.events.contains ("shown 1/2"));
    EXPECT_TRUE (heard.events.contains ("shown 2/2"));
    // The link's own progress event is never raised for this batch.
    EXPECT_EQ (heard.count ("transferProgress"), 0);
}

TEST_F (BulkLinkTest, UploadOfMoreThan256PacketsWrapsTheNumberByte)
{
    SimBulkTransfers unitBulk (rig.unit);
    // 2 nibbles per packet means one byte per packet, so 300 bytes need 300 packets, and the
    // packet numbers pass 255.
    unitBulk.uploadPacketNibbles = 2; // one byte per packet
    ByteVector data (300);
    // Bytes are i * 7 truncated to 8 bits, so the data wraps as well and the comparison shows that
    // no byte was lost or repeated.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = (std::uint8_t) (i * 7);

    rig.unit.clearLog();
    link.startIrUpload (blockOf (data));
    runOut();

    ASSERT_EQ (unitBulk.uploads.size(), 1u);
    EXPECT_EQ (unitBulk.uploads[0].announcement, SimBulkTransfers::codeIrData);
    EXPECT_EQ (unitBulk.uploads[0].bytes, data);
    EXPECT_EQ (heard.count ("complete"), 1);

    // The unit checked every number byte; here packets 255 to 257 as sent.
    std::vector<ByteVector> packets;
    for (const auto& f : rig.unit.receivedFrames())
        if (f.frame.command == CMD_BULK_PACKET_HOST)
            packets.push_back (f.frame.payload);
    ASSERT_EQ (packets.size(), 300u);
    // Byte 1 of each host packet holds the packet number's low byte: 255 is 0xFF, then 256 wraps
    // to 0x00 and 257 to 0x01, while byte 0 of packet 256 stays 0.
    EXPECT_EQ (packets[255][1], 0xFF);
    EXPECT_EQ (packets[256][1], 0x00);
    EXPECT_EQ (packets[257][1], 0x01);
    EXPECT_EQ (packets[256][0], 0x00);
}

// Clearing the pending transfers (a cancel) ends a running download at once:
// no further request, no failure reported later.
TEST_F (BulkLinkTest, ClearingPendingTransfersDropsTheRunningDownload)
{
    SimBulkTransfers unitBulk (rig.unit);
    ReplayedValues replayed (rig.engine);
    unitBulk.downloadPacketNibbles = 64;
    unitBulk.recordsFor = [] (std::uint32_t, int) { return manyRecords (12); };
    // A stall at packet 2 keeps the download running, so the cancel below meets it mid-transfer.
    unitBulk.injectFault (BulkFault::stall, 2);
    rig.engine.setTransmissionState (TRANSMISSION_RECEIVING, TRANSMISSION_PATCH_DATA, true);
    rig.engine.sendRequest (CMD_PATCH_DATA, SysEx::idx4 (5));
    // One tick is enough for the request to be answered and the download to begin.
    rig.ticks (1);
    ASSERT_TRUE (link.getTransfer().isDownloading());

    rig.engine.clearPendingTransfers();
    // The log is cleared after the cancel, so the count below covers only what the host sends
    // afterwards.
    rig.unit.clearLog();
    runOut();
    // Timers, packet requests, a later give-up, a completion and replayed records must all be
    // absent once the transfers are cleared.
    EXPECT_FALSE (bulkTimersRunning());
    EXPECT_EQ (rig.unit.countReceived (CMD_BULK_PACKET_HOST), 0);
    EXPECT_EQ (heard.count ("requestGivenUp"), 0);
    EXPECT_EQ (heard.count ("complete"), 0);
    EXPECT_TRUE (replayed.lines.isEmpty());
}
