#include "device/transfers/BulkTransfer.h"

#include "device/protocol/SysExFrame.h"
#include "device/records/GlobalRecord.h"
#include "device/records/PatchRecord.h"
#include "device/stores/PresetManager.h"
#include "device/transfers/PatchRecordStream.h"

#include <zlib.h>

namespace
{
using SysEx::readNibbles;

constexpr int packetNumberNibbles = 4;
constexpr int totalSizeNibbles = 8;
constexpr std::uint32_t maxPacketCount = 0x10000;

// Record images the downloads fill, in bytes.
constexpr std::uint32_t patchRecordBytes = PatchRecord::numBytes;
constexpr std::uint32_t globalRecordBytes = GlobalRecord::numBytes;
constexpr std::uint32_t patchCount = PresetManager::numPatches;
// A stream may spend a length and a code on every few bytes of its record:
// allow four stream bytes per record byte.
constexpr std::uint32_t framingAllowance = 4;

constexpr std::uint32_t streamNibblesFor (std::uint32_t recordBytes)
{
    return recordBytes * framingAllowance * 2 + (std::uint32_t)BulkTransfer::crcNibbles;
}

} // namespace

std::uint32_t BulkTransfer::maxDownloadNibbles (int type) noexcept
{
    switch (type)
    {
    case TRANSMISSION_PATCH_DATA:
    case TRANSMISSION_PATCH_SETTINGS:
        return streamNibblesFor (patchRecordBytes);
    case TRANSMISSION_GLOBAL_SETTINGS:
        return streamNibblesFor (globalRecordBytes);
    case TRANSMISSION_PATCH_DSP_RESOURCES:
        return streamNibblesFor (patchRecordBytes * patchCount);
    default:
        return 0;
    }
}

bool BulkTransfer::handleFrame (std::uint32_t code, const juce::uint8* payload, int payloadSize)
{
    payloadSize = juce::jmax (0, payloadSize);
    switch (code)
    {
    case CMD_BULK_BEGIN:
        handleBegin (payload, payloadSize);
        return true;
    case CMD_BULK_READY:
        handleReady (payload, payloadSize);
        return true;
    case CMD_BULK_PACKET_UNIT:
        if (host.getTransmissionState() == TRANSMISSION_RECEIVING)
            handleDownloadPacket (payload, payloadSize);
        else
            handleAcknowledgement (payload, payloadSize);
        return true;
    case CMD_BULK_END:
        handleEnd (payload, payloadSize);
        return true;
    case CMD_BULK_PACKET_HOST:
        // The host's own code: nothing to do when it comes back.
        return true;
    default:
        return false;
    }
}

std::uint32_t BulkTransfer::packetCount() const noexcept
{
    if (packetSize == 0)
        return 0;
    return (totalSize + packetSize - 1) / packetSize;
}

void BulkTransfer::handleBegin (const juce::uint8* payload, int size)
{
    // Only a requested download begins; outside one the announcement means
    // nothing (it is not taken as an upload acknowledgement).
    if (host.getTransmissionState() != TRANSMISSION_RECEIVING)
        return;
    const auto limit = maxDownloadNibbles (host.getTransmissionType());
    if (limit == 0)
        return;

    host.requestAnswered();
    if (uploading)
    {
        host.stopTimer (TIMER_BULK_UPLOAD);
        uploading = false;
    }
    if (size < totalSizeNibbles + packetNumberNibbles)
        return fail (Failure::badAnnouncement, true);

    const auto total = readNibbles (payload, totalSizeNibbles);
    const auto announced = readNibbles (payload + totalSizeNibbles, packetNumberNibbles);
    if (announced == 0 || total < (std::uint32_t)crcNibbles || total > limit ||
        (total + announced - 1) / announced > maxPacketCount)
        return fail (Failure::badAnnouncement, true);

    totalSize = total;
    packetSize = (std::uint16_t)announced;
    packet = 0;
    retries = 0;
    restarts = 0;
    staged.clearQuick();
    staged.ensureStorageAllocated ((int)total);
    downloading = true;
    requestPacket (0);
    host.startTimer (TIMER_BULK_DOWNLOAD, timerPeriodMs);
}

void BulkTransfer::requestPacket (std::uint16_t number)
{
    host.sendRawSysEx (CMD_BULK_PACKET_HOST, SysEx::idx4 (number));
}

void BulkTransfer::handleDownloadPacket (const juce::uint8* payload, int size)
{
    if (!downloading)
        return;
    if (size < packetNumberNibbles)
        return fail (Failure::shortPacket, true);

    const auto number = readNibbles (payload, packetNumberNibbles);
    if (number < packet)
        return; // a repeat: the timer keeps asking for the one wanted

    const auto count = packetCount();
    if (number >= count)
    {
        // A late packet of an earlier download: dropped; this transfer's own
        // requests and time-out decide how it ends.
        ++strayPacketCount;
        return;
    }

    // A higher number than wanted still fills the wanted slot, as the unit
    // resends from the slot the host asks for.
    const bool last = (std::uint32_t)packet + 1 >= count;
    const auto carried = last ? totalSize - (std::uint32_t)packet * packetSize : packetSize;
    if ((std::uint32_t) (size - packetNumberNibbles) < carried)
        return fail (Failure::shortPacket, true);

    staged.addArray (payload + packetNumberNibbles, (int)carried);
    retries = 0;
    ++packet;

    if (!last)
    {
        requestPacket (packet);
        host.startTimer (TIMER_BULK_DOWNLOAD, timerPeriodMs);
        host.downloadProgress (packet, (int)count);
        return;
    }
    finishDownload();
}

void BulkTransfer::finishDownload()
{
    // The CRC is the stream's last 8 nibbles, wherever the packets split it.
    const int dataNibbles = staged.size() - crcNibbles;
    const auto received = readNibbles (staged.getRawDataPointer() + dataNibbles, crcNibbles);
    const auto computed = (std::uint32_t)crc32 (crc32 (0L, Z_NULL, 0), staged.getRawDataPointer(), (uInt)dataNibbles);
    if (received != computed)
    {
        if (++restarts > restartLimit)
            return fail (Failure::crcMismatch, true);
        return restartDownload();
    }

    juce::HeapBlock<juce::uint8> joined ((size_t)(dataNibbles + 1) / 2, true);
    for (int i = 0; i < dataNibbles; ++i)
        joined[i / 2] |= (juce::uint8) ((staged[i] & 0x0F) << ((i % 2 == 0) ? 4 : 0));
    const int joinedSize = (dataNibbles + 1) / 2;

    // A stream of the CRC alone is whole: it carries no record.
    if (joinedSize > 0 &&
        !PatchRecordStream::forEachRecord (joined, (size_t)joinedSize, [] (const PresetFileRecord&) {}))
        return fail (Failure::badRecordStream, true);

    // The stream is whole and checked: the download is over, whatever the
    // replayed records set off.
    const auto oldState = host.getTransmissionState();
    downloading = false;
    host.stopTimer (TIMER_BULK_DOWNLOAD);
    PatchRecordStream::forEachRecord (joined, (size_t)joinedSize,
                                      [this] (const PresetFileRecord& record)
                                      { host.replayRecord (record.code, record.payload, record.payloadSize); });

    juce::Array<juce::uint8> done{0x00, 0x01};
    host.sendSysEx (CMD_BULK_END, done);
    completeTransfer (oldState);
}

void BulkTransfer::restartDownload()
{
    staged.clearQuick();
    packet = 0;
    retries = 0;
    requestPacket (0);
    host.startTimer (TIMER_BULK_DOWNLOAD, timerPeriodMs);
}

void BulkTransfer::handleReady (const juce::uint8* payload, int size)
{
    if (size < packetNumberNibbles)
        return;
    // READY answers an upload's announcement: a repeated one must not send
    // packet 0 again, nor a late one the upload that was dropped meanwhile
    // (nothing is announced then, or a download has started since).
    if (uploading || host.getTransmissionState() != TRANSMISSION_SENDING)
        return;
    host.requestAnswered();

    const auto nibbles = readNibbles (payload, packetNumberNibbles);
    const auto announced = (nibbles + 1) / 2;
    const auto total = (std::uint32_t)host.getBulkBuffer().size();
    if (announced == 0 || (total + announced - 1) / announced > maxPacketCount)
        return fail (Failure::badAnnouncement, true);

    packetSize = (std::uint16_t)announced;
    totalSize = total;
    packet = 0;
    retries = 0;
    restarts = 0;
    uploading = true;
    sendUploadPacket (0);
    host.startTimer (TIMER_BULK_UPLOAD, timerPeriodMs);
}

void BulkTransfer::sendUploadPacket (std::uint16_t number)
{
    // The buffer is the engine's: never read past what it holds now.
    const auto& buffer = host.getBulkBuffer();
    const auto end = juce::jmin (totalSize, (std::uint32_t)buffer.size());
    const auto start = (std::uint32_t)number * packetSize;
    const auto count = start < end ? juce::jmin ((std::uint32_t)packetSize, end - start) : 0u;
    // Only the low 8 bits of the number travel; the first byte is always 0.
    juce::Array<juce::uint8> bytes{0x00, (juce::uint8) (number & 0xFF)};
    if (count > 0)
        bytes.addArray (buffer.getRawDataPointer() + start, (int)count);
    host.sendSysEx (CMD_BULK_PACKET_HOST, bytes);
}

void BulkTransfer::handleAcknowledgement (const juce::uint8* payload, int size)
{
    if (!uploading)
        return;
    if (size < packetNumberNibbles)
        return fail (Failure::shortPacket, true);

    const auto number = readNibbles (payload, packetNumberNibbles);
    if (number < packet)
        return; // a repeat
    if (number > packet)
        return fail (Failure::badAcknowledgement, true);

    retries = 0;
    host.startTimer (TIMER_BULK_UPLOAD, timerPeriodMs);
    const auto count = packetCount();
    if (number + 1 >= count)
        return; // the last packet arrived: the unit ends the upload next

    ++packet;
    sendUploadPacket (packet);
    host.uploadProgress (packet + 1, (int)count);
}

void BulkTransfer::handleEnd (const juce::uint8* payload, int size)
{
    const auto state = host.getTransmissionState();
    // An end means something only while a bulk transfer runs or an upload
    // is announced; a late or repeated one is not a second completion.
    if (size < packetNumberNibbles || !(downloading || uploading || state == TRANSMISSION_SENDING))
        return;

    const auto value = readNibbles (payload, packetNumberNibbles);
    if (value == 2)
    {
        if (++restarts > restartLimit)
            return fail (Failure::tooManyRestarts, true);
        if (downloading)
            return restartDownload();
        if (uploading)
        {
            packet = 0;
            retries = 0;
            sendUploadPacket (0);
            host.startTimer (TIMER_BULK_UPLOAD, timerPeriodMs);
        }
        return;
    }
    if (value != 1)
        return fail (Failure::abortedByUnit, false);
    if (downloading)
        return fail (Failure::endedEarly, false);
    completeTransfer (state);
}

void BulkTransfer::completeTransfer (TRANSMISSION_STATE oldState)
{
    clearTransfer();
    host.setTransmissionStateValue (TRANSMISSION_IDLE);
    host.transferCompleted (oldState);
}

void BulkTransfer::fail (Failure reason, bool tellUnit)
{
    if (tellUnit)
    {
        // Sent before the state returns to idle, like every frame of a transfer.
        juce::Array<juce::uint8> abort{0x00, 0x00};
        host.sendSysEx (CMD_BULK_END, abort);
    }
    clearTransfer();
    host.setTransmissionStateValue (TRANSMISSION_IDLE);
    host.transmissionFailed (reason);
}

void BulkTransfer::clearTransfer()
{
    host.stopTimer (TIMER_BULK_DOWNLOAD);
    host.stopTimer (TIMER_BULK_UPLOAD);
    downloading = false;
    uploading = false;
    staged.clear();
    retries = 0;
    packet = 0;
    restarts = 0;
}

bool BulkTransfer::timerExpired (int timerId)
{
    if (timerId != TIMER_BULK_DOWNLOAD && timerId != TIMER_BULK_UPLOAD)
        return false;

    const bool running = timerId == TIMER_BULK_DOWNLOAD ? downloading : uploading;
    if (!running)
    {
        host.stopTimer (timerId);
        return true;
    }
    if (retries >= retryLimit)
    {
        fail (timerId == TIMER_BULK_DOWNLOAD ? Failure::noPacket : Failure::noAcknowledgement, true);
        return true;
    }
    ++retries;
    // A download asks again for the packet it wants. An upload packet is not
    // repeated: how the unit takes a repeated packet is unknown, so a lost
    // acknowledgement only runs the count down to the give-up.
    if (timerId == TIMER_BULK_DOWNLOAD)
        requestPacket (packet);
    host.startTimer (timerId, timerPeriodMs);
    return true;
}

void BulkTransfer::abandon()
{
    if (downloading || uploading)
        clearTransfer();
}

void BulkTransfer::connectionClosed() { clearTransfer(); }
