/*
 * Simulates the unit's side of bulk transfers in tests, on top of a SimulatedUnit whose request
 * hooks this class installs in its constructor. A download request becomes a nibble stream of the
 * record bytes plus their CRC-32, announced with its length and then served packet by packet as
 * the host asks for each number. An upload is announced, acknowledged packet by packet and stored
 * once its announced size has arrived. Both directions share the `stalled` flag and one injected
 * fault, which fires at a matching packet number and is used up after its set number of times.
 */
#include "simunit/SimBulkTransfers.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace simunit
{
namespace
{
// Splits the low `count` nibbles of `value` into one byte each, most significant first; for
// example nibblesOf (0x1A2, 4) gives {0, 1, 0xA, 2}.
ByteVector nibblesOf (std::uint32_t value, int count)
{
    ByteVector out;
    for (int shift = 4 * (count - 1); shift >= 0; shift -= 4)
        out.push_back ((std::uint8_t) ((value >> shift) & 0x0F));
    return out;
}

// Reads `count` nibbles from `bytes`, starting at `from`, as one number, most significant first.
// Only the low nibble of each byte counts, and positions past the end read as 0.
std::uint32_t valueOf (const ByteVector& bytes, std::size_t from, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 4) | (from + (std::size_t)i < bytes.size() ? (bytes[from + (std::size_t)i] & 0x0Fu) : 0u);
    return value;
}
} // namespace

// Counts the fault, then reports it either to the test's own handler or as a non-fatal gtest
// failure. The caller decides what the unit does next.
void SimBulkTransfers::complain (const std::string& why)
{
    ++protocolFaults;
    if (onProtocolFault)
        onProtocolFault (why);
    else
        ADD_FAILURE() << why;
}

// Routes each scripted request code to a handler. For codePatchData and codeBulkPacketHost, the
// frame format picks the direction: a RAW frame is the host asking for download data, and any
// other format carries the host's upload.
SimBulkTransfers::SimBulkTransfers (SimulatedUnit& u) : unit (u)
{
    unit.onRequest (codePatchData,
                    [this] (const SimFrame& f)
                    {
                        if (f.format == formatRaw)
                            startDownload (f);
                        else
                            announceUpload (f);
                    });
    unit.onRequest (codeIrData, [this] (const SimFrame& f) { announceUpload (f); });
    for (auto code : {codeGlobalData, codePatchSettingsData, codeDspResourcesData})
        unit.onRequest (code, [this] (const SimFrame& f) { startDownload (f); });
    unit.onRequest (codeUploadTargetPatch,
                    [this] (const SimFrame& f)
                    {
                        // Sent while the upload state is set, so with an inner checksum.
                        auto payload = f.payload;
                        // The target is a big-endian 16-bit number. It is only kept for the next
                        // upload announcement of codePatchData.
                        if (stripInnerChecksum (payload) && payload.size() == 2)
                            pendingTarget = payload[0] << 8 | payload[1];
                        else
                            complain ("simulated unit: a bad upload target");
                    });
    unit.onRequest (codeBulkPacketHost,
                    [this] (const SimFrame& f)
                    {
                        // A RAW packet request names the wanted download packet in its first four
                        // payload bytes, read as nibbles.
                        if (f.format == formatRaw)
                            sendDownloadPacket ((int)valueOf (f.payload, 0, 4));
                        else
                            receiveUploadPacket (f);
                    });
    unit.onRequest (codeBulkEnd, [this] (const SimFrame& f) { receiveEnd (f); });
}

// The check value is the low 8 bits of the sum of each byte plus one, sent as two nibbles. For
// example, {0x00, 0x05, 0x0, 0x7} sums to 1 + 6 = 7, which matches high 0 and low 7, so the
// payload is cut to {0x00, 0x05}. A payload shorter than two bytes, or with a check byte above 15,
// fails and is left as it was.
bool SimBulkTransfers::stripInnerChecksum (ByteVector& payload)
{
    if (payload.size() < 2)
        return false;
    const int high = payload[payload.size() - 2], low = payload[payload.size() - 1];
    unsigned sum = 0;
    for (std::size_t i = 0; i + 2 < payload.size(); ++i)
        sum += payload[i] + 1u;
    if (high > 15 || low > 15 || (int)(sum & 0xFF) != (high << 4 | low))
        return false;
    payload.resize (payload.size() - 2);
    return true;
}

// Replaces any fault set before, so only one fault kind is armed at a time.
void SimBulkTransfers::injectFault (BulkFault f, int atPacket, int times)
{
    fault = f;
    faultPacket = atPacket;
    faultTimes = times;
}

// Fires only for the armed kind, at exactly the armed packet, while times remain. It disarms
// itself when the last time is used.
bool SimBulkTransfers::faultAt (BulkFault kind, int packet)
{
    if (fault != kind || faultTimes <= 0 || packet != faultPacket)
        return false;
    if (--faultTimes == 0)
        fault = BulkFault::none;
    return true;
}

// Value 0 ends the transfer as aborted, 1 as finished and 2 as restarted; it is sent as a 16-bit
// big-endian NIBBLE payload.
void SimBulkTransfers::endWith (int value) { unit.send (formatNibble, codeBulkEnd, SimFrameCodec::u16 (value)); }

//==============================================================================
void SimBulkTransfers::startDownload (const SimFrame& request)
{
    // Without a record source, no stream is built and no announcement is sent, so the host's
    // request goes unanswered.
    if (!recordsFor)
    {
        ADD_FAILURE() << "simulated unit: no record stream for download request " << std::hex << request.command;
        return;
    }
    // Only a request with exactly four payload bytes carries an index, read as four nibbles.
    const int index = request.payload.size() == 4 ? (int)valueOf (request.payload, 0, 4) : -1;
    const auto records = recordsFor (request.command, index);

    // Each record byte becomes two stream nibbles, high first. The CRC-32 is computed over these
    // nibble bytes, not over the records. For example, 3 record bytes give 6 nibbles plus 8 CRC
    // nibbles, so the stream holds 14 nibbles.
    stream.clear();
    for (auto b : records)
    {
        stream.push_back ((std::uint8_t) (b >> 4));
        stream.push_back ((std::uint8_t) (b & 0x0F));
    }
    const auto crc = (std::uint32_t)crc32 (crc32 (0L, Z_NULL, 0), stream.data(), (uInt)stream.size());
    const auto crcNibbles = nibblesOf (crc, 8);
    stream.insert (stream.end(), crcNibbles.begin(), crcNibbles.end());
    downloading = true;
    stalled = false;

    // The announcement gives the stream's length in nibbles as four big-endian bytes, followed by
    // the packet size as two bytes.
    ByteVector announcement{(std::uint8_t) (stream.size() >> 24), (std::uint8_t) (stream.size() >> 16),
                            (std::uint8_t) (stream.size() >> 8), (std::uint8_t)stream.size()};
    const auto size = SimFrameCodec::u16 (downloadPacketNibbles);
    announcement.insert (announcement.end(), size.begin(), size.end());
    unit.send (formatNibble, codeBulkBegin, announcement);
}

void SimBulkTransfers::sendDownloadPacket (int number)
{
    // While stalled, every request is ignored until a new download starts.
    if (!downloading || stalled)
        return;
    if (faultAt (BulkFault::stall, number))
    {
        stalled = true;
        return;
    }
    if (faultAt (BulkFault::dropPacket, number))
        return;
    if (faultAt (BulkFault::endWithAbort, number))
    {
        downloading = false;
        return endWith (0);
    }
    if (faultAt (BulkFault::endWithRestart, number))
        return endWith (2);
    if (faultAt (BulkFault::unplug, number))
    {
        downloading = false;
        return unit.unplug();
    }

    // An empty wire means the number is negative or starts at or past the stream's end.
    auto wire = packetWire (number);
    if (wire.empty())
    {
        return complain ("simulated unit: packet " + std::to_string (number) + " lies past the stream");
    }
    // A wrong CRC for this pass of the stream: its last nibble flipped.
    const bool lastPacket = (std::size_t) (number + 1) * (std::size_t)downloadPacketNibbles >= stream.size();
    // This check always tests packet 0, whatever packet is being sent, so it only matches a badCrc
    // fault armed at packet 0. Each time the last packet goes out, one of its times is used. With
    // 14 nibbles and 512 per packet, packet 0 is itself the last packet.
    if (lastPacket && faultAt (BulkFault::badCrc, 0))
        wire.back() ^= 0x01;
    // Index 4 is the first data nibble, after the four packet-number nibbles. The frame checksum
    // is computed afterwards, so it still matches.
    if (faultAt (BulkFault::corruptPacket, number))
        wire[4] ^= 0x01;
    unit.sendBytes (SimFrameCodec::encodeWire (formatNibble, codeBulkPacketUnit, wire));
}

// Builds four nibbles of the packet number followed by the packet's slice of the stream; the last
// packet may be shorter. For example, with 600 nibbles and 512 per packet, packet 1 takes nibbles
// 512 to 599, which is 88 of them.
ByteVector SimBulkTransfers::packetWire (int number) const
{
    const auto from = (std::size_t)number * (std::size_t)downloadPacketNibbles;
    if (number < 0 || from >= stream.size())
        return {};
    const auto count = std::min ((std::size_t)downloadPacketNibbles, stream.size() - from);
    auto wire = nibblesOf ((std::uint32_t)number, 4);
    wire.insert (wire.end(), stream.begin() + (long)from, stream.begin() + (long)(from + count));
    return wire;
}

ByteVector SimBulkTransfers::packetFrame (int number) const
{
    // Encodes exactly what sendDownloadPacket sends when no fault changes the packet, so tests can
    // compare frames.
    return SimFrameCodec::encodeWire (formatNibble, codeBulkPacketUnit, packetWire (number));
}

//==============================================================================
void SimBulkTransfers::announceUpload (const SimFrame& announcement)
{
    auto payload = announcement.payload;
    // After its inner checksum is removed, the announcement must be four bytes: the upload's size
    // in nibbles, big-endian.
    if (!stripInnerChecksum (payload) || payload.size() != 4)
    {
        complain ("simulated unit: a bad upload announcement");
        return;
    }
    const auto nibbles =
        (std::uint32_t)payload[0] << 24 | (std::uint32_t)payload[1] << 16 | (std::uint32_t)payload[2] << 8 | payload[3];
    // A repeated announcement (its READY was lost) keeps the target named before.
    upload = ReceivedUpload{announcement.command, announcement.command == codePatchData ? pendingTarget : -1, {}};
    // Two nibbles make one byte, so an odd nibble count rounds down.
    expectedBytes = nibbles / 2;
    nextUploadPacket = 0;
    stalled = false;
    // The READY tells the host how many nibbles each upload packet may carry.
    unit.send (formatNibble, codeBulkReady, SimFrameCodec::u16 (uploadPacketNibbles));
}

void SimBulkTransfers::receiveUploadPacket (const SimFrame& packet)
{
    auto payload = packet.payload;
    if (!upload || stalled)
        return;
    // Each packet begins with a zero byte and then the low 8 bits of its expected number, so
    // packet 256 must carry {0, 0}. Any mismatch drops the upload.
    if (!stripInnerChecksum (payload) || payload.size() < 2 || payload[0] != 0 ||
        payload[1] != (nextUploadPacket & 0xFF))
    {
        // The unit refuses the stream.
        complain ("simulated unit: upload packet " + std::to_string (nextUploadPacket) + " malformed or out of order");
        upload.reset();
        return endWith (0);
    }
    const int number = nextUploadPacket;
    if (faultAt (BulkFault::stall, number))
    {
        stalled = true;
        return;
    }
    if (faultAt (BulkFault::endWithAbort, number))
    {
        upload.reset();
        return endWith (0);
    }
    // A restart keeps the upload and its target but starts the bytes and packet numbering over
    // from 0.
    if (faultAt (BulkFault::endWithRestart, number))
    {
        upload->bytes.clear();
        nextUploadPacket = 0;
        return endWith (2);
    }
    if (faultAt (BulkFault::unplug, number))
    {
        upload.reset();
        return unit.unplug();
    }

    // The two number bytes are skipped; the rest is data.
    upload->bytes.insert (upload->bytes.end(), payload.begin() + 2, payload.end());
    ++nextUploadPacket;
    // Once enough bytes have arrived, the upload is stored and closed with value 1, with no
    // acknowledgement for that last packet. Any excess bytes are kept.
    if (upload->bytes.size() >= expectedBytes)
    {
        uploads.push_back (*upload);
        upload.reset();
        if (onUploadStored)
            onUploadStored (uploads.back());
        return endWith (1);
    }
    // This check comes after the completion check, so dropAck only affects packets before the
    // last.
    if (faultAt (BulkFault::dropAck, number))
        return;
    unit.send (formatNibble, codeBulkPacketUnit, SimFrameCodec::u16 (number));
}

void SimBulkTransfers::receiveEnd (const SimFrame& end)
{
    // Always sent while the transfer state is set: with its inner checksum.
    auto payload = end.payload;
    // Accepts only {0, 1}, which finishes the transfer, or {0, 0}, which aborts it.
    if (!stripInnerChecksum (payload) || payload.size() != 2 || payload[0] != 0 || payload[1] > 1)
    {
        complain ("simulated unit: a bad CMD_BULK_END from the host");
        return;
    }
    if (payload[1] == 1)
    {
        // A finish counts only when a download is running, so a finish sent after an upload counts
        // nothing.
        if (downloading)
            ++downloadsCompleted;
    }
    else
    {
        ++abortsReceived;
        upload.reset();
    }
    downloading = false;
}
} // namespace simunit
