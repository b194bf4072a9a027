#pragma once

#include "device/engine/EngineTimers.h"
#include "device/protocol/CommandCodes.h"
#include "device/protocol/Transmission.h"

#include <juce_core/juce_core.h>

#include <cstdint>

// The bulk transfer protocol: downloads of record streams checked by CRC-32
// and replayed through the engine's dispatcher, uploads in acknowledged
// packets. It reports progress, completion and failure; what follows is the
// business of the job that started the transfer. BulkTransferLink hands it
// the payloads of the four bulk codes the unit sends; all it needs from the
// engine goes through Host, so tests drive it on its own.
class BulkTransfer : public EngineTimers
{
public:
    static constexpr int timerPeriodMs = 200;
    // Timer expiries without an answer before a transfer is given up.
    static constexpr int retryLimit = 9;
    // Restarts of one download or upload from packet 0 (CRC mismatch, or the
    // unit's end value 2) before it is given up.
    static constexpr int restartLimit = 3;
    // Stream nibbles taken by the trailing CRC-32.
    static constexpr int crcNibbles = 8;

    // Why a transfer was given up; each ends in exactly one report.
    enum class Failure
    {
        badAnnouncement,    // packet size 0, total under 8 nibbles or over the type's limit, short frame
        shortPacket,        // fewer data bytes than the packet must carry
        crcMismatch,        // the stream's CRC failed on every restart
        badRecordStream,    // the CRC held but the records are not well framed
        noPacket,           // download packets stopped coming
        noAcknowledgement,  // upload acknowledgements or the end stopped coming
        badAcknowledgement, // an acknowledgement of a packet never sent
        endedEarly,         // the unit ended a download before its last packet
        abortedByUnit,      // the unit ended the transfer with a value other than 1
        tooManyRestarts     // the unit asked for more restarts than allowed
    };

    class Host
    {
    public:
        virtual ~Host() = default;
        // A FORMAT_RAW request frame.
        virtual void sendRawSysEx (std::uint32_t code, const juce::Array<juce::uint8>& bytes) = 0;
        // A FORMAT_NIBBLE frame; while a transfer runs the sender appends its
        // inner checksum.
        virtual void sendSysEx (std::uint32_t code, juce::Array<juce::uint8>& bytes) = 0;
        virtual void startTimer (int timerId, int periodMs) = 0;
        virtual void stopTimer (int timerId) = 0;
        virtual TRANSMISSION_STATE getTransmissionState() const = 0;
        // Sets the state as a plain value: no progress text, no screen lock.
        virtual void setTransmissionStateValue (TRANSMISSION_STATE state) = 0;
        virtual TRANSMISSION_TYPE getTransmissionType() const = 0;
        // The bytes of an upload, filled by the uploader before it announces.
        virtual const juce::Array<juce::uint8>& getBulkBuffer() const = 0;
        // The request that started the transfer is answered: stop repeating it.
        virtual void requestAnswered() = 0;
        // The records of a whole, checked stream, in order.
        virtual void replayRecord (std::uint32_t code, const juce::uint8* payload, int payloadSize) = 0;
        // Packets received of a running download, after each but the last.
        virtual void downloadProgress (int packetsReceived, int packetCount) = 0;
        // Packets acknowledged or on their way of a running upload, after
        // each acknowledgement but the last.
        virtual void uploadProgress (int packetsSent, int packetCount) = 0;
        // The transfer ended well; oldState is the state it ran in.
        virtual void transferCompleted (TRANSMISSION_STATE oldState) = 0;
        virtual void transmissionFailed (Failure reason) = 0;
    };

    explicit BulkTransfer (Host& hostToUse) : host (hostToUse) {}

    // Handles a frame of one of the bulk codes; payload is what lies between
    // the command code and the frame checksum. Returns false for other codes.
    bool handleFrame (std::uint32_t code, const juce::uint8* payload, int payloadSize);

    // TIMER_BULK_DOWNLOAD or TIMER_BULK_UPLOAD expired; other ids are not ours.
    bool timerExpired (int timerId);

    // A new transfer is starting: the running one is dropped without a report
    // or a frame, so its late packets fill nothing.
    void abandon();

    // The ports closed: the running transfer is dropped without a report (the
    // disconnection is the report) and its timers stop. The engine empties
    // its buffer.
    void connectionClosed();

    // Most nibbles a download of this type may announce, CRC included; 0 for
    // types that no download carries.
    static std::uint32_t maxDownloadNibbles (int type) noexcept;

    // Download: stream nibbles including the CRC; upload: bytes to send.
    std::uint32_t bulkTotalSize() const noexcept { return totalSize; }
    // Download: nibbles per packet; upload: data bytes per packet.
    std::uint16_t bulkPacketSize() const noexcept { return packetSize; }
    // Download: the packet wanted next; upload: the packet last sent.
    std::uint16_t packetNumber() const noexcept { return packet; }
    // Timer expiries since the last accepted packet or acknowledgement.
    int retryCount() const noexcept { return retries; }

    bool isDownloading() const noexcept { return downloading; }
    bool isUploading() const noexcept { return uploading; }
    int getRestartCount() const noexcept { return restarts; }
    // Download packets numbered past the end of the running transfer, dropped.
    int strayPackets() const noexcept { return strayPacketCount; }
    // The nibbles of the running download received so far.
    const juce::Array<juce::uint8>& getStagedNibbles() const noexcept { return staged; }

private:
    void handleBegin (const juce::uint8* payload, int size);
    void handleReady (const juce::uint8* payload, int size);
    void handleDownloadPacket (const juce::uint8* payload, int size);
    void handleAcknowledgement (const juce::uint8* payload, int size);
    void handleEnd (const juce::uint8* payload, int size);

    void finishDownload();
    void restartDownload();
    void completeTransfer (TRANSMISSION_STATE oldState);
    void requestPacket (std::uint16_t number);
    void sendUploadPacket (std::uint16_t number);
    void fail (Failure reason, bool tellUnit);
    void clearTransfer();
    std::uint32_t packetCount() const noexcept;

    Host& host;
    std::uint32_t totalSize = 0;
    std::uint16_t packetSize = 0;
    std::uint16_t packet = 0;
    int retries = 0;
    juce::Array<juce::uint8> staged;
    bool downloading = false;
    bool uploading = false;
    int restarts = 0;
    int strayPacketCount = 0;

    JUCE_DECLARE_NON_COPYABLE (BulkTransfer)
};
