/*
 * Checks BulkTransfer's download and upload protocols by driving it through a fake host that turns
 * every frame, callback and timer change into a line of text. Each test builds unit frames from
 * nibble helpers, feeds them to handleFrame or timerExpired through the fixture, and compares the
 * drained log or counts its prefixes. Downloads are announced, sent in numbered packets and closed
 * by a CRC-32 over the nibbles; uploads start from the unit's ready frame and advance on each
 * acknowledgement. The fixture keeps one BulkTransfer and one FakeEngine for a whole test, so
 * cases in a loop run back to back and the earlier ones must leave the transfer able to start
 * again.
 */
#include "device/transfers/BulkTransfer.h"
#include "device/transfers/RecordBytes.h"
#include "support/Hex.h"
#include "support/TestSupport.h"

#include <zlib.h>

#include <map>
#include <string>
#include <vector>

using Bytes = std::vector<juce::uint8>;
using Failure = BulkTransfer::Failure;

namespace
{
// Formats bytes through the shared test helper with a single space between them, giving log text
// such as "B0 B1".
std::string hex (const juce::uint8* data, size_t size) { return testsupport::hexBytes (data, size, " ").toStdString(); }

// Turns a frame code into exactly eight hex digits, so 0x2500 becomes "00002500" and log lines
// line up with the expected strings.
std::string codeText (std::uint32_t code)
{
    return juce::String::toHexString ((juce::int64)code).paddedLeft ('0', 8).toStdString();
}

// Gives the log a readable name for each failure, so expectations can compare text such as "failed
// crcMismatch".
const char* failureName (Failure f)
{
    switch (f)
    {
    case Failure::badAnnouncement:
        return "badAnnouncement";
    case Failure::shortPacket:
        return "shortPacket";
    case Failure::crcMismatch:
        return "crcMismatch";
    case Failure::badRecordStream:
        return "badRecordStream";
    case Failure::noPacket:
        return "noPacket";
    case Failure::noAcknowledgement:
        return "noAcknowledgement";
    case Failure::badAcknowledgement:
        return "badAcknowledgement";
    case Failure::endedEarly:
        return "endedEarly";
    case Failure::abortedByUnit:
        return "abortedByUnit";
    case Failure::tooManyRestarts:
        return "tooManyRestarts";
    }
    // Only reached for a value that matches none of the listed cases.
    return "?";
}

// Stands in for the engine: logs every frame and call as text, holds the
// transmission state and runs the two bulk timers by hand.
struct FakeEngine : BulkTransfer::Host
{
    // Frames sent as they are get the "raw" prefix; frames sent through sendSysEx get "nib", so
    // tests can tell the two paths apart.
    void sendRawSysEx (std::uint32_t code, const juce::Array<juce::uint8>& bytes) override
    {
        log.push_back ("raw " + codeText (code) + " " + hex (bytes.begin(), (size_t)bytes.size()));
    }
    void sendSysEx (std::uint32_t code, juce::Array<juce::uint8>& bytes) override
    {
        log.push_back ("nib " + codeText (code) + " " + hex (bytes.begin(), (size_t)bytes.size()));
    }
    // A timer counts as running while its id is in the map; restarting it only replaces the
    // interval.
    void startTimer (int id, int ms) override { timers[id] = ms; }
    void stopTimer (int id) override { timers.erase (id); }
    TRANSMISSION_STATE getTransmissionState() const override { return state; }
    void setTransmissionStateValue (TRANSMISSION_STATE s) override { state = s; }
    TRANSMISSION_TYPE getTransmissionType() const override { return type; }
    const juce::Array<juce::uint8>& getBulkBuffer() const override { return buffer; }
    void requestAnswered() override { log.push_back ("answered"); }
    // A record with no payload logs only its code, as in "replay 00003800".
    void replayRecord (std::uint32_t code, const juce::uint8* payload, int size) override
    {
        log.push_back ("replay " + codeText (code) + (size > 0 ? " " + hex (payload, (size_t)size) : ""));
    }
    // Downloads and uploads log progress the same way, so one expected string fits both
    // directions.
    void downloadProgress (int current, int total) override
    {
        log.push_back ("progress " + std::to_string (current) + "/" + std::to_string (total));
    }
    void uploadProgress (int current, int total) override
    {
        log.push_back ("progress " + std::to_string (current) + "/" + std::to_string (total));
    }
    // Logs the state the transfer ended from as its enum number; the tests expect 2 after a
    // download and 1 after an upload.
    void transferCompleted (TRANSMISSION_STATE oldState) override
    {
        log.push_back ("complete " + std::to_string (oldState));
    }
    void transmissionFailed (Failure reason) override
    {
        log.push_back (std::string ("failed ") + failureName (reason));
    }

    // Used by expire so that a timer fires only while the transfer has it started, as a real timer
    // would.
    bool running (int id) const { return timers.count (id) != 0; }

    // Hands back everything logged since the last call and clears the log, so each expectation
    // covers only what the last step caused.
    std::vector<std::string> take()
    {
        auto out = log;
        log.clear();
        return out;
    }

    // Set by the tests before each announcement to stand for the engine's state, and changed by
    // the transfer through setTransmissionStateValue.
    TRANSMISSION_STATE state = TRANSMISSION_IDLE;
    TRANSMISSION_TYPE type = TRANSMISSION_NONE;
    // Data that uploads read; a test may shorten it after the upload has started.
    juce::Array<juce::uint8> buffer;
    // Maps each running timer id to its interval in milliseconds.
    std::map<int, int> timers;
    std::vector<std::string> log;
};

// Splits the low 16 bits into four nibbles, most significant first: 0x1234 gives 1, 2, 3, 4.
Bytes nibbles16 (unsigned v)
{
    return {(juce::uint8) (v >> 12 & 15), (juce::uint8) (v >> 8 & 15), (juce::uint8) (v >> 4 & 15),
            (juce::uint8) (v & 15)};
}

// Splits a 32-bit value into eight nibbles, most significant first, by shifting 28, 24, down to 0.
Bytes nibbles32 (std::uint32_t v)
{
    Bytes out;
    for (int shift = 28; shift >= 0; shift -= 4)
        out.push_back ((juce::uint8) (v >> shift & 15));
    return out;
}

// Joins two byte vectors, so a frame can be written as a header plus data.
Bytes operator+ (Bytes a, const Bytes& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

// A download stream as the unit sends it: the records' nibbles, then the
// CRC-32 of those nibbles as 8 nibbles.
Bytes downloadStream (const Bytes& records)
{
    // Each byte becomes its high nibble and then its low nibble, so 0x25 gives 2 and 5, and 16
    // record bytes give 32 nibbles.
    Bytes nibbles;
    for (auto b : records)
        nibbles.insert (nibbles.end(), {(juce::uint8) (b >> 4), (juce::uint8) (b & 15)});
    // zlib's CRC-32 is taken over the nibble values, one byte per nibble, starting from the seed
    // crc32 returns for empty input. It is not taken over the packed record bytes.
    const auto crc = (std::uint32_t)crc32 (crc32 (0L, Z_NULL, 0), nibbles.data(), (uInt)nibbles.size());
    return nibbles + nibbles32 (crc);
}

using transferstest::twoRecords;

// Holds a FakeEngine and a BulkTransfer wired to it, plus helpers that build unit frames and feed
// them in the order the unit would send them.
struct BulkTransferTest : ::testing::Test
{
    FakeEngine engine;
    // Declared after engine so that engine is already built when the transfer takes it as its
    // host.
    BulkTransfer bulk{engine};

    // Passes a frame as if the unit had sent it; everything the transfer does in reply lands in
    // engine.log.
    void unit (std::uint32_t code, const Bytes& payload)
    {
        bulk.handleFrame (code, payload.data(), (int)payload.size());
    }

    // The engine must already be receiving, with the type set, before the announcement arrives, or
    // it is ignored. The announcement carries the total as eight nibbles and the packet size as
    // four, so 40 and 16 make twelve nibbles.
    void startDownload (TRANSMISSION_TYPE type, std::uint32_t total, unsigned packetSize)
    {
        engine.state = TRANSMISSION_RECEIVING;
        engine.type = type;
        unit (CMD_BULK_BEGIN, nibbles32 (total) + nibbles16 (packetSize));
    }

    // A data packet is its four-nibble number followed by a slice of the stream; the number need
    // not match where the slice came from.
    void packet (unsigned number, const Bytes& stream, size_t from, size_t count)
    {
        unit (CMD_BULK_PACKET_UNIT,
              nibbles16 (number) + Bytes (stream.begin() + (long)from, stream.begin() + (long)(from + count)));
    }

    // Sends the whole stream in packets of the given size, in order.
    void sendStream (const Bytes& stream, size_t packetSize)
    {
        // Numbers packets 0, 1, 2… and cuts the last one short. For 40 nibbles in packets of 16
        // that is 16, 16 and 8; for 64 it is one packet of 40.
        for (size_t from = 0, n = 0; from < stream.size(); from += packetSize, ++n)
            packet ((unsigned)n, stream, from, std::min (packetSize, stream.size() - from));
    }

    // Fills the buffer and enters the sending state before the unit's ready frame, which carries
    // the unit's size as four nibbles. In the worked test, 8 gives 4 data bytes per packet.
    void startUpload (TRANSMISSION_TYPE type, const Bytes& data, unsigned unitNibbles)
    {
        engine.buffer.clearQuick();
        for (auto b : data)
            engine.buffer.add (b);
        engine.state = TRANSMISSION_SENDING;
        engine.type = type;
        unit (CMD_BULK_READY, nibbles16 (unitNibbles));
    }

    // An acknowledgement is a packet frame holding only the number.
    void ack (unsigned number) { unit (CMD_BULK_PACKET_UNIT, nibbles16 (number)); }
    // The end value chooses the outcome in these tests: 1 finishes, 2 restarts from packet 0, and
    // 0 or any unknown value aborts.
    void end (unsigned value) { unit (CMD_BULK_END, nibbles16 (value)); }

    // Expires a bulk timer while it runs; returns whether it was running.
    bool expire (int id)
    {
        // A timer the transfer has stopped cannot fire, so such an expiry is skipped and reported
        // as false.
        if (!engine.running (id))
            return false;
        bulk.timerExpired (id);
        return true;
    }

    int count (const std::vector<std::string>& log, const std::string& prefix)
    {
        // Counts lines that start with the prefix; rfind from position 0 matches only at the
        // start.
        return (int)std::count_if (log.begin(), log.end(), [&] (auto& s) { return s.rfind (prefix, 0) == 0; });
    }
};
} // namespace

TEST_F (BulkTransferTest, WorkedDownloadReproducesTheTable)
{
    // The 16 record bytes become 32 nibbles, and the CRC adds 8, for 40 in all.
    const auto stream = downloadStream (twoRecords);
    ASSERT_EQ (stream.size(), 40u);

    // 40 nibbles in packets of 16 make three packets, of 16, 16 and 8, so progress counts out of
    // 3.
    startDownload (TRANSMISSION_PATCH_DATA, 40, 16);
    // The announcement is answered and then acknowledged by asking for packet 0, sent raw with the
    // wanted number in its last nibbles.
    EXPECT_EQ (engine.take(), (std::vector<std::string>{"answered", "raw 04000200 00 00 00 00"}));
    EXPECT_EQ (bulk.packetNumber(), 0);
    EXPECT_TRUE (engine.running (BulkTransfer::TIMER_BULK_DOWNLOAD));

    // Each accepted packet is staged and answered by a request for the next number, followed by
    // progress for the packets received so far.
    packet (0, stream, 0, 16);
    EXPECT_EQ (engine.take(), (std::vector<std::string>{"raw 04000200 00 00 00 01", "progress 1/3"}));
    EXPECT_EQ (bulk.packetNumber(), 1);
    EXPECT_EQ (bulk.getStagedNibbles().size(), 16);

    packet (1, stream, 16, 16);
    EXPECT_EQ (engine.take(), (std::vector<std::string>{"raw 04000200 00 00 00 02", "progress 2/3"}));
    EXPECT_EQ (bulk.getStagedNibbles().size(), 32);

    // The last packet completes the 40 nibbles. After the CRC matches, the records are replayed in
    // stream order, the unit gets the closing frame ending in 01, and completion is reported. The
    // transfer returns to idle with its counters cleared.
    packet (2, stream, 32, 8);
    EXPECT_EQ (engine.take(), (std::vector<std::string>{"replay 00002500 00 64", "replay 00002600 00 78",
                                                        "nib 04000400 00 01", "complete 2"}));
    EXPECT_EQ (engine.state, TRANSMISSION_IDLE);
    EXPECT_FALSE (engine.running (BulkTransfer::TIMER_BULK_DOWNLOAD));
    EXPECT_EQ (bulk.packetNumber(), 0);
    EXPECT_EQ (bulk.retryCount(), 0);
}

TEST_F (BulkTransferTest, WorkedUploadReproducesTheTable)
{
    // Ten bytes in packets of 4 make three packets, of 4, 4 and 2.
    const Bytes data{0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9};
    startUpload (TRANSMISSION_PATCH_DATA, data, 8);
    // Packet 0 goes out at once on the ready frame: a 00 byte, the number byte 00, and the first
    // four data bytes.
    EXPECT_EQ (engine.take(), (std::vector<std::string>{"answered", "nib 04000200 00 00 B0 B1 B2 B3"}));
    EXPECT_EQ (engine.state, TRANSMISSION_SENDING);
    // The total is counted in bytes, and the packet size is half the eight nibbles the unit gave.
    EXPECT_EQ (bulk.bulkTotalSize(), 10u);
    EXPECT_EQ (bulk.bulkPacketSize(), 4);

    ack (0);
    // Each acknowledgement sends the next packet. Progress counts packets sent, so packet 1
    // reports 2/3.
    EXPECT_EQ (engine.take(), (std::vector<std::string>{"nib 04000200 00 01 B4 B5 B6 B7", "progress 2/3"}));
    EXPECT_EQ (bulk.packetNumber(), 1);

    ack (1);
    // The last packet carries only the two bytes left.
    EXPECT_EQ (engine.take(), (std::vector<std::string>{"nib 04000200 00 02 B8 B9", "progress 3/3"}));
    EXPECT_EQ (bulk.packetNumber(), 2);

    // Completion comes only from the unit's end value 1 after the last packet, not from the last
    // send.
    end (1);
    EXPECT_EQ (engine.take(), (std::vector<std::string>{"complete 1"}));
    EXPECT_EQ (engine.state, TRANSMISSION_IDLE);
    EXPECT_FALSE (engine.running (BulkTransfer::TIMER_BULK_UPLOAD));
}

// Each size starts a fresh download on the same fixture after the previous one completed.
TEST_F (BulkTransferTest, DownloadStreamShapes)
{
    // (packet size) for the same 40-nibble stream: a full last packet, a
    // CRC split across two packets, and one packet for everything.
    for (unsigned packetSize : {8u, 20u, 13u, 5u, 40u, 64u})
    {
        // 8 and 20 divide 40 evenly. 13 gives 13, 13, 13 and 1, so the CRC's eight nibbles at
        // 32–39 are split across the last two packets. 5 gives eight packets, 40 gives one full
        // packet, and 64 gives one packet shorter than the announced size.
        SCOPED_TRACE (packetSize);
        startDownload (TRANSMISSION_PATCH_DATA, 40, packetSize);
        sendStream (downloadStream (twoRecords), packetSize);
        auto log = engine.take();
        EXPECT_EQ (count (log, "replay 0000"), 2);
        EXPECT_EQ (count (log, "complete"), 1);
        EXPECT_EQ (count (log, "failed"), 0);
    }
}

// Only the number of the wanted packet matters. Lower numbers are dropped, while a higher number
// within the transfer is taken as the wanted packet.
TEST_F (BulkTransferTest, RepeatedAndSkippedPacketsFollowThePacketWanted)
{
    const auto stream = downloadStream (twoRecords);
    startDownload (TRANSMISSION_PATCH_DATA, 40, 16);
    packet (0, stream, 0, 16);
    engine.take();

    // A repeat is dropped without an answer.
    packet (0, stream, 0, 16);
    EXPECT_TRUE (engine.take().empty());
    EXPECT_EQ (bulk.packetNumber(), 1);

    // A higher number fills the wanted slot; the next request is for 2.
    packet (2, stream, 16, 16);
    // The packet numbered 2 carried nibbles 16–31 and was stored as packet 1, so the next request
    // is for packet 2.
    EXPECT_EQ (engine.take(), (std::vector<std::string>{"raw 04000200 00 00 00 02", "progress 2/3"}));
    packet (2, stream, 32, 8);
    EXPECT_EQ (count (engine.take(), "complete"), 1);
}

TEST_F (BulkTransferTest, CrcMismatchRestartsFromPacketZeroThenGivesUp)
{
    auto stream = downloadStream (twoRecords);
    // Flips the low bit of the last CRC nibble, so every pass over this stream fails its check.
    stream[39] ^= 1;
    startDownload (TRANSMISSION_PATCH_DATA, 40, 16);
    engine.take();

    // Each failed check, up to restartLimit, clears the staged nibbles and asks for packet 0
    // again, still receiving.
    for (int restart = 1; restart <= BulkTransfer::restartLimit; ++restart)
    {
        sendStream (stream, 16);
        auto log = engine.take();
        EXPECT_EQ (log.back(), "raw 04000200 00 00 00 00");
        EXPECT_EQ (bulk.packetNumber(), 0);
        EXPECT_EQ (bulk.getStagedNibbles().size(), 0);
        EXPECT_EQ (engine.state, TRANSMISSION_RECEIVING);
    }
    // One failure more than the limit ends the transfer. The unit is told to stop and nothing is
    // replayed.
    sendStream (stream, 16);
    auto log = engine.take();
    EXPECT_EQ (count (log, "replay"), 0);
    EXPECT_EQ (std::vector<std::string> (log.end() - 2, log.end()),
               (std::vector<std::string>{"nib 04000400 00 00", "failed crcMismatch"}));
    EXPECT_EQ (engine.state, TRANSMISSION_IDLE);

    // A good stream after a restart still completes.
    startDownload (TRANSMISSION_PATCH_DATA, 40, 16);
    sendStream (stream, 16);
    sendStream (downloadStream (twoRecords), 16);
    EXPECT_EQ (count (engine.take(), "complete"), 1);
}

// Each hostile announcement, packet or stream ends in one reported failure,
// with nothing replayed and the transfer over.
TEST_F (BulkTransferTest, HostileDownloadsEndInOneFailure)
{
    const auto stream = downloadStream (twoRecords);
    // Per-type download limit, in nibbles; a total one over it must be refused at the
    // announcement.
    const auto patchLimit = BulkTransfer::maxDownloadNibbles (TRANSMISSION_PATCH_DATA);
    struct Case
    {
        const char* name;
        std::function<void (BulkTransferTest&)> run;
        const char* failure;
    };
    // Totals under 8 cannot hold the CRC. Packet numbers are 16 bits, so 0x10001 packets of one
    // nibble need a number past 0xFFFF.
    const std::vector<Case> cases{
        {"packet size 0", [] (auto& t) { t.startDownload (TRANSMISSION_PATCH_DATA, 40, 0); }, "badAnnouncement"},
        {"total under 8", [] (auto& t) { t.startDownload (TRANSMISSION_PATCH_DATA, 7, 16); }, "badAnnouncement"},
        {"total over the patch limit",
         [=] (auto& t) { t.startDownload (TRANSMISSION_PATCH_DATA, patchLimit + 1, 256); }, "badAnnouncement"},
        {"total over the global limit",
         [] (auto& t)
         {
             t.startDownload (TRANSMISSION_GLOBAL_SETTINGS,
                              BulkTransfer::maxDownloadNibbles (TRANSMISSION_GLOBAL_SETTINGS) + 1, 256);
         },
         "badAnnouncement"},
        {"more packets than numbers", [] (auto& t) { t.startDownload (TRANSMISSION_PATCH_DSP_RESOURCES, 0x10001, 1); },
         "badAnnouncement"},
        {"short announcement",
         [] (auto& t)
         {
             // Sent without startDownload so that the announcement carries only the total and no
             // packet size.
             t.engine.state = TRANSMISSION_RECEIVING;
             t.engine.type = TRANSMISSION_PATCH_DATA;
             t.unit (CMD_BULK_BEGIN, nibbles32 (40));
         },
         "badAnnouncement"},
        {"packet without a number",
         [=] (auto& t)
         {
             t.startDownload (TRANSMISSION_PATCH_DATA, 40, 16);
             // Two nibbles cannot hold the four-nibble packet number.
             t.unit (CMD_BULK_PACKET_UNIT, Bytes{0, 0});
         },
         "shortPacket"},
        {"short packet",
         [=] (auto& t)
         {
             // A packet that is not the last must carry the full announced size; 15 of 16 fails.
             t.startDownload (TRANSMISSION_PATCH_DATA, 40, 16);
             t.packet (0, stream, 0, 15);
         },
         "shortPacket"},
        {"short last packet",
         [=] (auto& t)
         {
             // The last packet must carry exactly what is left, 8 nibbles here, and 7 fails.
             t.startDownload (TRANSMISSION_PATCH_DATA, 40, 16);
             t.packet (0, stream, 0, 16);
             t.packet (1, stream, 16, 16);
             t.packet (2, stream, 32, 7);
         },
         "shortPacket"},
        {"only packets numbered past the end",
         [=] (auto& t)
         {
             // Each is dropped and counted; the time-out ends the download.
             t.startDownload (TRANSMISSION_PATCH_DATA, 40, 16);
             // Three packets exist, numbered 0 to 2, so numbers 3 and up are stray. None of them
             // resets the retry count, and expiry retryLimit+1 gives up.
             for (int i = 0; i <= BulkTransfer::retryLimit; ++i)
             {
                 t.packet (3 + i, stream, 0, 16);
                 t.expire (BulkTransfer::TIMER_BULK_DOWNLOAD);
             }
             EXPECT_EQ (t.bulk.strayPackets(), BulkTransfer::retryLimit + 1);
         },
         "noPacket"},
        {"record length under 4",
         [] (auto& t)
         {
             // Sixteen record nibbles plus the 8 of the CRC. The record's length field is 3, which
             // cannot hold the four-byte code that a length-4 record carries in full.
             t.startDownload (TRANSMISSION_PATCH_DATA, 16 + 8, 16);
             t.sendStream (downloadStream ({0x00, 0x03, 0x00, 0x00, 0x25, 0x00, 0x00, 0x00}), 16);
         },
         "badRecordStream"},
        {"record running past the data",
         [] (auto& t)
         {
             // The length field is 7, but only six bytes follow it.
             t.startDownload (TRANSMISSION_PATCH_DATA, 16 + 8, 16);
             t.sendStream (downloadStream ({0x00, 0x07, 0x00, 0x00, 0x25, 0x00, 0x00, 0x64}), 16);
         },
         "badRecordStream"},
        {"odd nibble count",
         [] (auto& t)
         {
             // 32 record nibbles plus one extra make 33, which is not a whole number of bytes. A
             // CRC computed over exactly those 33 nibbles keeps the checksum passing, so only the
             // record decoding can fail.
             auto s = downloadStream (twoRecords);
             Bytes odd (s.begin(), s.begin() + 32);
             odd.push_back (0);
             const auto crc = (std::uint32_t)crc32 (crc32 (0L, Z_NULL, 0), odd.data(), (uInt)odd.size());
             odd = odd + nibbles32 (crc);
             // 41 nibbles in one packet of up to 64.
             t.startDownload (TRANSMISSION_PATCH_DATA, (std::uint32_t)odd.size(), 64);
             t.sendStream (odd, 64);
         },
         "badRecordStream"},
        {"unit ends before the last packet",
         [=] (auto& t)
         {
             t.startDownload (TRANSMISSION_PATCH_DATA, 40, 16);
             t.packet (0, stream, 0, 16);
             // An end value of 1 after only one of three packets.
             t.end (1);
         },
         "endedEarly"},
        {"unit aborts",
         [=] (auto& t)
         {
             t.startDownload (TRANSMISSION_PATCH_DATA, 40, 16);
             t.end (0);
         },
         "abortedByUnit"},
        {"unit ends with an unknown value",
         [=] (auto& t)
         {
             t.startDownload (TRANSMISSION_PATCH_DATA, 40, 16);
             // Values other than 1 and 2 are treated like 0.
             t.end (7);
         },
         "abortedByUnit"},
        {"unit restarts without end",
         [=] (auto& t)
         {
             t.startDownload (TRANSMISSION_PATCH_DATA, 40, 16);
             // restartLimit+1 restarts, with no end between them, exceed the limit.
             for (int i = 0; i <= BulkTransfer::restartLimit; ++i)
                 t.end (2);
         },
         "tooManyRestarts"},
    };

    // The cases share the fixture, so each one also checks that the failure before it left the
    // transfer able to start again.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        engine.take();
        c.run (*this);
        auto log = engine.take();
        EXPECT_EQ (count (log, "failed"), 1);
        EXPECT_EQ (log.back(), std::string ("failed ") + c.failure);
        EXPECT_EQ (count (log, "replay"), 0);
        EXPECT_EQ (count (log, "complete"), 0);
        EXPECT_EQ (engine.state, TRANSMISSION_IDLE);
        EXPECT_TRUE (engine.timers.empty());
        EXPECT_FALSE (bulk.isDownloading());

        // The unit is told to stop unless it ended the transfer itself.
        const bool unitEnded = c.failure == std::string ("endedEarly") || c.failure == std::string ("abortedByUnit");
        // The stop frame, ending in 00, goes out only when this side ends the transfer.
        EXPECT_EQ (count (log, "nib 04000400 00 00"), unitEnded ? 0 : 1);

        // Nothing that arrives afterwards revives it.
        packet (1, stream, 16, 16);
        packet (2, stream, 32, 8);
        end (1);
        // A packet and an end after the failure produce no answer, no replay and no second report.
        EXPECT_TRUE (engine.take().empty());
    }
}

// An announcement is ignored unless the engine is receiving a type that a download answers. The
// same holds for the packet and end that follow, and the state is left as it was.
TEST_F (BulkTransferTest, AnnouncementsOutsideADownloadAreIgnored)
{
    // Not receiving, or receiving a read-out that no download answers.
    for (auto [state, type] : {std::pair{TRANSMISSION_IDLE, TRANSMISSION_PATCH_DATA},
                               std::pair{TRANSMISSION_RECEIVING, TRANSMISSION_PATCH_NAMES}})
    {
        engine.state = state;
        engine.type = type;
        unit (CMD_BULK_BEGIN, nibbles32 (40) + nibbles16 (16));
        unit (CMD_BULK_PACKET_UNIT, nibbles16 (0) + Bytes (16, 0));
        end (1);
        EXPECT_TRUE (engine.take().empty());
        EXPECT_EQ (engine.state, state);
    }
}

TEST_F (BulkTransferTest, DownloadTimerAsksAgainThenGivesUpOnce)
{
    const auto stream = downloadStream (twoRecords);
    startDownload (TRANSMISSION_PATCH_DATA, 40, 16);
    packet (0, stream, 0, 16);
    engine.take();

    // Lost answers: each expiry asks for packet 1 again; an accepted packet
    // restores the budget.
    for (int i = 0; i < 5; ++i)
        expire (BulkTransfer::TIMER_BULK_DOWNLOAD);
    // Each expiry asks again for the wanted packet, 1, with the same raw frame.
    EXPECT_EQ (engine.take(), std::vector<std::string> (5, "raw 04000200 00 00 00 01"));
    packet (1, stream, 16, 16);
    // Accepting packet 1 sets the retry count back to 0, so the next packet gets the full budget.
    EXPECT_EQ (bulk.retryCount(), 0);
    engine.take();

    for (int i = 0; i < BulkTransfer::retryLimit; ++i)
        expire (BulkTransfer::TIMER_BULK_DOWNLOAD);
    // retryLimit expiries each repeat the request for packet 2.
    EXPECT_EQ (engine.take(), std::vector<std::string> (BulkTransfer::retryLimit, "raw 04000200 00 00 00 02"));
    // The next expiry stops the unit and reports noPacket; the timer is gone, so a further expiry
    // cannot run.
    expire (BulkTransfer::TIMER_BULK_DOWNLOAD);
    EXPECT_EQ (engine.take(), (std::vector<std::string>{"nib 04000400 00 00", "failed noPacket"}));
    EXPECT_EQ (engine.state, TRANSMISSION_IDLE);
    EXPECT_FALSE (expire (BulkTransfer::TIMER_BULK_DOWNLOAD));
}

TEST_F (BulkTransferTest, LostAcknowledgementEndsInOneFailureWithoutResending)
{
    // After ack 0 packet 1 is in flight. Upload expiries resend nothing, and only the failure
    // after retryLimit+1 expiries is logged.
    startUpload (TRANSMISSION_PATCH_DATA, Bytes (10, 0x11), 8);
    ack (0);
    engine.take();
    for (int i = 0; i < BulkTransfer::retryLimit; ++i)
        expire (BulkTransfer::TIMER_BULK_UPLOAD);
    EXPECT_TRUE (engine.take().empty());
    expire (BulkTransfer::TIMER_BULK_UPLOAD);
    EXPECT_EQ (engine.take(), (std::vector<std::string>{"nib 04000400 00 00", "failed noAcknowledgement"}));
    EXPECT_EQ (engine.state, TRANSMISSION_IDLE);
    EXPECT_FALSE (expire (BulkTransfer::TIMER_BULK_UPLOAD));
}

TEST_F (BulkTransferTest, UploadAcknowledgementRules)
{
    // A repeat is ignored; an acknowledgement of the last packet sends
    // nothing and waits for the end; one for a packet never sent fails.
    startUpload (TRANSMISSION_PATCH_DATA, Bytes (10, 0x22), 8);
    ack (0);
    engine.take();
    ack (0);
    EXPECT_TRUE (engine.take().empty());
    // The acknowledgement of packet 1 sends packet 2, the last of three. The acknowledgement of
    // packet 2 sends nothing but keeps the timer running until the end arrives.
    ack (1);
    ack (2);
    auto log = engine.take();
    EXPECT_EQ (log.size(), 2u); // packet 2 and its progress, nothing for the ack of 2
    EXPECT_TRUE (engine.running (BulkTransfer::TIMER_BULK_UPLOAD));
    end (1);
    EXPECT_EQ (engine.take(), (std::vector<std::string>{"complete 1"}));

    // After ack 0 only packets 0 and 1 have gone out. Number 3 lies beyond the three packets, and
    // 2 has not been sent yet; both fail.
    for (unsigned bad : {3u, 2u})
    {
        startUpload (TRANSMISSION_PATCH_DATA, Bytes (10, 0x22), 8);
        ack (0);
        engine.take();
        ack (bad); // past the end, or ahead of what was sent
        EXPECT_EQ (engine.take(), (std::vector<std::string>{"nib 04000400 00 00", "failed badAcknowledgement"}));
    }

    // An empty buffer sends packet 0 with no data; its acknowledgement ends it.
    startUpload (TRANSMISSION_IR_DATA, {}, 8);
    EXPECT_EQ (engine.take(), (std::vector<std::string>{"answered", "nib 04000200 00 00"}));
    ack (0);
    EXPECT_TRUE (engine.take().empty());

    // Packet size 0 from the unit, for the next upload (its announcement
    // drops the one still waiting for its end).
    bulk.abandon();
    startUpload (TRANSMISSION_IR_DATA, Bytes (4, 1), 0);
    EXPECT_EQ (engine.take(), (std::vector<std::string>{"answered", "nib 04000400 00 00", "failed badAnnouncement"}));
}

TEST_F (BulkTransferTest, UploadPastTwoHundredFiftySixPacketsWrapsTheNumberByte)
{
    // Each byte's value is its index, so the data byte in each packet equals its number mod 256.
    Bytes data (300);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = (juce::uint8)i;
    startUpload (TRANSMISSION_IR_DATA, data, 1); // one byte per packet
    engine.take();
    // Acknowledgements 0–298 send packets 1–299, and each send logs a packet and its progress, so
    // 598 lines.
    for (unsigned n = 0; n < 299; ++n)
        ack (n);
    auto log = engine.take();
    // Packets 1..299 with their progress: packet 256 carries number byte 00.
    ASSERT_EQ (log.size(), 2u * 299);
    // log[2k] is packet k+1. Packet 255 carries number byte FF, packet 256 wraps to 00 with data
    // 00, and packet 257 carries 01 01.
    EXPECT_EQ (log[2 * 254], "nib 04000200 00 FF FF");
    EXPECT_EQ (log[2 * 255], "nib 04000200 00 00 00");
    EXPECT_EQ (log[2 * 256], "nib 04000200 00 01 01");
    // The progress after packet 256 is the 257th of 300 packets.
    EXPECT_EQ (log[2 * 255 + 1], "progress 257/300");
    // The acknowledgement of the last packet, 299, sends nothing; the end completes the upload.
    ack (299);
    end (1);
    EXPECT_EQ (engine.take(), (std::vector<std::string>{"complete 1"}));
}

TEST_F (BulkTransferTest, UnitRestartsAndAborts)
{
    const auto stream = downloadStream (twoRecords);

    // Value 2 in a download: from packet 0 again, still receiving.
    startDownload (TRANSMISSION_PATCH_DATA, 40, 16);
    packet (0, stream, 0, 16);
    engine.take();
    // Restarting in a download clears what was staged and asks for packet 0 again, and the whole
    // stream must then be sent again.
    end (2);
    EXPECT_EQ (engine.take(), (std::vector<std::string>{"raw 04000200 00 00 00 00"}));
    EXPECT_EQ (engine.state, TRANSMISSION_RECEIVING);
    sendStream (stream, 16);
    EXPECT_EQ (count (engine.take(), "complete"), 1);

    // Value 2 in an upload: packet 0 again.
    startUpload (TRANSMISSION_PATCH_DATA, {1, 2, 3, 4, 5, 6}, 8);
    ack (0);
    engine.take();
    // Restarting in an upload resends packet 0 with the first four bytes.
    end (2);
    EXPECT_EQ (engine.take(), (std::vector<std::string>{"nib 04000200 00 00 01 02 03 04"}));
    ack (0);
    ack (1);
    end (1);
    EXPECT_EQ (engine.take().back(), "complete 1");

    // Value 0 in an upload: one failure, nothing sent back.
    startUpload (TRANSMISSION_PATCH_DATA, {1, 2, 3, 4, 5, 6}, 8);
    engine.take();
    // When the unit aborts, no stop frame goes back; only the failure is reported.
    end (0);
    EXPECT_EQ (engine.take(), (std::vector<std::string>{"failed abortedByUnit"}));
    EXPECT_EQ (engine.state, TRANSMISSION_IDLE);

    // An end with nothing running is no second completion.
    end (1);
    end (0);
    EXPECT_TRUE (engine.take().empty());
}

// The transfer reports its packets whatever it carries; which progress is
// shown is the jobs' choice (transfer_jobs_test).
TEST_F (BulkTransferTest, ProgressCountsPacketsOfEveryTransfer)
{
    const auto stream = downloadStream (twoRecords);
    struct Case
    {
        const char* name;
        bool download;
        TRANSMISSION_TYPE type;
        const char* expected; // after the first packet
    };
    // Downloads count packets received, so 1/3 after packet 0; uploads count packets sent, so 2/3
    // once packet 1 goes out after ack 0.
    const std::vector<Case> cases{
        {"patch download", true, TRANSMISSION_PATCH_DATA, "progress 1/3"},
        {"DSP resources", true, TRANSMISSION_PATCH_DSP_RESOURCES, "progress 1/3"},
        {"global settings", true, TRANSMISSION_GLOBAL_SETTINGS, "progress 1/3"},
        {"patch upload", false, TRANSMISSION_PATCH_DATA, "progress 2/3"},
        {"IR upload", false, TRANSMISSION_IR_DATA, "progress 2/3"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        if (c.download)
        {
            startDownload (c.type, 40, 16);
            engine.take();
            packet (0, stream, 0, 16);
        }
        else
        {
            startUpload (c.type, Bytes (10, 0), 8);
            engine.take();
            ack (0);
        }
        auto log = engine.take();
        EXPECT_EQ (log.size() == 2 ? log[1] : std::string(), c.expected);
        // Between cases the engine is reset by hand, and connectionClosed drops the transfer
        // silently.
        engine.state = TRANSMISSION_IDLE;
        bulk.connectionClosed();
    }
}

// A closed connection neither reports a failure nor sends a stop frame; it only stops the timers
// and ends the download.
TEST_F (BulkTransferTest, DisconnectionDropsTheTransferSilently)
{
    startDownload (TRANSMISSION_PATCH_DATA, 40, 16);
    engine.take();
    bulk.connectionClosed();
    EXPECT_TRUE (engine.take().empty());
    EXPECT_TRUE (engine.timers.empty());
    EXPECT_FALSE (bulk.isDownloading());
}

TEST_F (BulkTransferTest, StreamOfTheCrcAloneCompletesWithNoRecord)
{
    // A total of 8 is the smallest accepted, since the stream holds only the CRC, and it completes
    // with no records.
    startDownload (TRANSMISSION_PATCH_DSP_RESOURCES, 8, 16);
    sendStream (downloadStream ({}), 16);
    auto log = engine.take();
    EXPECT_EQ (count (log, "replay"), 0);
    EXPECT_EQ (log.back(), "complete 2");
}

TEST_F (BulkTransferTest, RecordOfLengthFourIsReplayedWithoutPayload)
{
    // The first record's length is 4, exactly its code, so it replays with no payload. The
    // second's length is 6, which adds two payload bytes, 01 2C.
    const Bytes records{0x00, 0x04, 0x00, 0x00, 0x38, 0x00, 0x00, 0x06, 0x00, 0x00, 0x25, 0x00, 0x01, 0x2C};
    const auto stream = downloadStream (records);
    startDownload (TRANSMISSION_PATCH_SETTINGS, (std::uint32_t)stream.size(), 16);
    sendStream (stream, 16);
    auto log = engine.take();
    EXPECT_EQ (
        std::vector<std::string> (log.end() - 4, log.end()),
        (std::vector<std::string>{"replay 00003800", "replay 00002500 01 2C", "nib 04000400 00 01", "complete 2"}));
}

TEST_F (BulkTransferTest, AbandonedDownloadIgnoresItsLatePackets)
{
    const auto first = downloadStream (twoRecords);
    const Bytes other{0x00, 0x06, 0x00, 0x00, 0x25, 0x00, 0x00, 0x01};
    const auto second = downloadStream (other);
    startDownload (TRANSMISSION_PATCH_DATA, 40, 16);
    packet (0, first, 0, 16);
    packet (1, first, 16, 16);
    // Dropping the download stops its timer; packet 2 of the first stream arrives afterwards and
    // must not be replayed.
    bulk.abandon();
    EXPECT_TRUE (engine.timers.empty());

    // The rest of the first stream comes late; then the second download.
    packet (2, first, 32, 8);
    EXPECT_EQ (count (engine.take(), "replay"), 0);
    startDownload (TRANSMISSION_PATCH_DATA, (std::uint32_t)second.size(), 16);
    sendStream (second, 16);
    auto log = engine.take();
    // Only the second stream's one record comes out, so nothing from the first stream leaked into
    // the second download.
    EXPECT_EQ (count (log, "replay 00002500 00 01"), 1);
    EXPECT_EQ (count (log, "replay 0000"), 1);
    EXPECT_EQ (count (log, "complete"), 1);
}

TEST_F (BulkTransferTest, UploadPacketsReadOnlyWhatTheBufferHolds)
{
    // Packet 0 has taken bytes 0–3. After the buffer shrinks to 6 bytes, packet 1 gets bytes 4–5
    // and packet 2 gets none.
    startUpload (TRANSMISSION_PATCH_DATA, Bytes (10, 0x33), 8);
    engine.buffer.removeRange (6, 4); // someone shortened the engine's buffer
    engine.take();
    ack (0);
    ack (1);
    auto log = engine.take();
    EXPECT_EQ (log[0], "nib 04000200 00 01 33 33");
    EXPECT_EQ (log[2], "nib 04000200 00 02");
}

TEST_F (BulkTransferTest, ALatePacketOfAnEarlierDownloadLeavesTheRunningOneGoing)
{
    const auto stream = downloadStream (twoRecords);
    startDownload (TRANSMISSION_PATCH_DATA, 40, 16);
    packet (0, stream, 0, 16);
    engine.take();
    // With three packets, number 7 is stray. It is counted and ignored, without an answer or a
    // failure.
    packet (7, stream, 0, 16); // past the end of this one
    EXPECT_TRUE (engine.take().empty());
    EXPECT_EQ (bulk.strayPackets(), 1);
    packet (1, stream, 16, 16);
    packet (2, stream, 32, 8);
    auto log = engine.take();
    EXPECT_EQ (count (log, "complete"), 1);
    EXPECT_EQ (count (log, "failed"), 0);
}

// The host dropped the upload (the user closed its window, or the link
// gave its announcement up) before the unit's READY came: nothing goes out
// for it, and a download started since, the read-back of the patch among
// them, goes on.
TEST_F (BulkTransferTest, AReadyAfterTheUploadWasDroppedSendsNothing)
{
    const auto stream = downloadStream (twoRecords);
    // Runs with the engine idle, and again with a download under way, when the unit's ready frame
    // arrives.
    for (const bool downloadRunning : {false, true})
    {
        SCOPED_TRACE (downloadRunning ? "a download running" : "nothing running");
        engine.buffer.clearQuick();
        for (int i = 0; i < 10; ++i)
            engine.buffer.add (0x22);
        engine.state = TRANSMISSION_IDLE;
        engine.type = TRANSMISSION_IR_DATA;
        if (downloadRunning)
        {
            startDownload (TRANSMISSION_PATCH_DATA, (std::uint32_t)stream.size(), 16);
            packet (0, stream, 0, 16);
        }
        const auto timersBefore = engine.timers;
        engine.take();
        // A ready frame while not sending leaves the log, the timers and the running download as
        // they were.
        unit (CMD_BULK_READY, nibbles16 (8));
        EXPECT_TRUE (engine.take().empty());
        EXPECT_FALSE (bulk.isUploading());
        EXPECT_EQ (engine.timers, timersBefore);
        if (downloadRunning)
        {
            EXPECT_EQ (engine.state, TRANSMISSION_RECEIVING);
            packet (1, stream, 16, 16);
            // The last packet carries whatever is left of this stream.
            packet (2, stream, 32, stream.size() - 32);
            EXPECT_EQ (count (engine.take(), "complete"), 1);
        }
    }
}

// A second ready frame during an upload neither resends packet 0 nor resets the packet number.
TEST_F (BulkTransferTest, ARepeatedReadyDoesNotRestartARunningUpload)
{
    startUpload (TRANSMISSION_PATCH_DATA, Bytes (10, 0x11), 8);
    ack (0);
    engine.take();
    unit (CMD_BULK_READY, nibbles16 (8));
    EXPECT_TRUE (engine.take().empty()); // packet 0 is not sent again
    EXPECT_EQ (bulk.packetNumber(), 1);
    EXPECT_TRUE (bulk.isUploading());
}
