#pragma once

#include "simunit/SimulatedUnit.h"

#include <functional>
#include <optional>

namespace simunit
{
// Something that goes wrong in a bulk transfer, at a packet.
enum class BulkFault
{
    none,
    dropPacket,     // download: the packet is not sent (the host asks again)
    corruptPacket,  // download: one data nibble changed, frame checksum still right
    badCrc,         // download: the stream's CRC is wrong every time it is sent
    stall,          // download or upload: the unit stops answering
    endWithAbort,   // the unit sends CMD_BULK_END with value 0 instead
    endWithRestart, // the unit sends CMD_BULK_END with value 2 instead
    unplug,         // the unit is unplugged instead of answering
    dropAck         // upload: the acknowledgement is not sent
};

// What the unit took from one finished upload.
struct ReceivedUpload
{
    std::uint32_t announcement = 0; // CMD_PATCH_DATA or CMD_IR_DATA
    int targetPatch = -1;           // from CMD_UPLOAD_TARGET_PATCH, -1 if none came
    ByteVector bytes;
};

// The bulk side of the simulated unit, from the protocol tables: it answers
// download requests with a record stream and its CRC-32 in packets, accepts
// uploads packet by packet with acknowledgements and keeps what arrived, and
// injects faults at a chosen packet. It plugs into the unit's scripted
// requests, so the unit's own handling of everything else stays.
class SimBulkTransfers
{
public:
    static constexpr std::uint32_t codePatchData = 0x03000300;
    static constexpr std::uint32_t codeGlobalData = 0x03000400;
    static constexpr std::uint32_t codeIrData = 0x03000700;
    static constexpr std::uint32_t codePatchSettingsData = 0x03000800;
    static constexpr std::uint32_t codeDspResourcesData = 0x03000900;
    static constexpr std::uint32_t codeUploadTargetPatch = 0x00000002;
    static constexpr std::uint32_t codeBulkBegin = 0x04000000;
    static constexpr std::uint32_t codeBulkReady = 0x04000100;
    static constexpr std::uint32_t codeBulkPacketHost = 0x04000200;
    static constexpr std::uint32_t codeBulkPacketUnit = 0x04000300;
    static constexpr std::uint32_t codeBulkEnd = 0x04000400;

    explicit SimBulkTransfers (SimulatedUnit& unit);

    // The record bytes a download request is answered with: the request's
    // code and its patch index (-1 for requests without one). The unit adds
    // the CRC. Unset: the request fails the test.
    std::function<ByteVector (std::uint32_t request, int index)> recordsFor;

    // Nibbles per download packet, and nibbles the unit takes per upload packet.
    int downloadPacketNibbles = 512;
    int uploadPacketNibbles = 512;

    // The next transfer meets `fault` at packet `atPacket` (for badCrc: on
    // every pass of the stream). Faults of one kind that recur: `times`.
    void injectFault (BulkFault fault, int atPacket = 0, int times = 1);

    // Finished uploads, in order.
    std::vector<ReceivedUpload> uploads;
    // Downloads the host closed with CMD_BULK_END {0, 1}, and transfers it
    // aborted with {0, 0}.
    int downloadsCompleted = 0;
    int abortsReceived = 0;
    // Called with each upload as the unit stores it.
    std::function<void (const ReceivedUpload&)> onUploadStored;
    // Frames of the host's the unit cannot take (it refuses the transfer):
    // they fail the running test unless this is set.
    std::function<void (const std::string&)> onProtocolFault;
    int protocolFaults = 0;

    // The frame of packet `number` of the running download, as the unit
    // sends it without faults.
    ByteVector packetFrame (int number) const;
    // Packets of the running (or last) download.
    int downloadPacketCount() const
    {
        return (int)((stream.size() + (std::size_t)downloadPacketNibbles - 1) / (std::size_t)downloadPacketNibbles);
    }

    // The host's NIBBLE frames end their payload with an inner checksum while
    // a transfer runs: checks and removes it. False when it is missing or wrong.
    static bool stripInnerChecksum (ByteVector& payload);

private:
    void startDownload (const SimFrame& request);
    void sendDownloadPacket (int number);
    ByteVector packetWire (int number) const;
    void announceUpload (const SimFrame& announcement);
    void receiveUploadPacket (const SimFrame& packet);
    void receiveEnd (const SimFrame& end);
    // True when the fault fires now (and uses one of its times).
    bool faultAt (BulkFault kind, int packet);
    void endWith (int value);
    void complain (const std::string& why);

    SimulatedUnit& unit;

    // Download in progress: the stream's nibbles with the CRC.
    ByteVector stream;
    bool downloading = false;
    bool stalled = false;

    // Upload in progress.
    std::optional<ReceivedUpload> upload;
    std::size_t expectedBytes = 0;
    int nextUploadPacket = 0;
    int pendingTarget = -1;

    BulkFault fault = BulkFault::none;
    int faultPacket = 0;
    int faultTimes = 0;
};
} // namespace simunit
