#pragma once

#include <utility>

#include "device/engine/MIDIMSGProcess.h"
#include "device/transfers/BulkTransfer.h"
#include "device/transfers/TransferJobs.h"

// The bulk transfer protocol plugged into the engine: while it lives it takes
// the four bulk codes the unit sends and the engine's two bulk timers, sends
// through the engine, replays a downloaded stream through the engine's
// dispatcher, and leaves what follows a transfer to the transfer jobs and the
// data link's completion step. A disconnection, the start of another transfer
// or the clearing of the pending ones drops the running one.
class BulkTransferLink : private BulkTransfer::Host
{
public:
    // productId: the unit's product; only the one this program serves gets
    // its downloads replayed.
    // jobs: what the end of a transfer and its progress are measured by, and
    // where a job's progress is shown (its starter's callback; without one
    // the listeners hear transferProgress); a batch counts its items the
    // unit has taken.
    BulkTransferLink (MIDIMSGProcess& engine, int productId, TransferJobs& jobs);
    ~BulkTransferLink() override;

    // The product this program serves.
    static constexpr int servedProductId = 6;

    const BulkTransfer& getTransfer() const noexcept { return transfer; }

    // Starts the upload of one patch's record stream (records, then CRC)
    // into targetPatch: the stream becomes the upload bytes, the state is
    // sending patch data, CMD_UPLOAD_TARGET_PATCH names the patch and the
    // CMD_PATCH_DATA announcement (its nibble count) is registered, so a lost
    // CMD_BULK_READY is asked for again. The caller marks the patch unloaded.
    void startPatchUpload (const juce::MemoryBlock& stream, int targetPatch);
    // Starts the upload of one converted IR: the unit's screen is locked and
    // CMD_IR_DATA announced and registered like a patch upload.
    void startIrUpload (const juce::MemoryBlock& data);
    // The IR upload's progress window shows while an IR is made ready
    // before its upload: the state, the lock and the unit are left alone.
    void showIrProgress();

    // As just built: no transfer running, no upload bytes.
    void reset() { connectionClosed(); }

    // The bytes an upload sends, until the next upload or disconnection.
    // Set by the two starts; replacing them mid-upload is safe (packets
    // never read past what they hold now).
    void setUploadBytes (const juce::MemoryBlock& bytes);
    const SysEx::Bytes& getUploadBytes() const noexcept { return uploadBytes; }
    // The target of a patch upload that was given up, by the transfer or by
    // the engine's repeats of its announcement (-1: none), taken once: the
    // unit may have stored it although an answer was lost.
    int takeFailedUploadTarget() noexcept
    {
        const int target = failedUploadTarget >= 0 ? failedUploadTarget : uploadTarget;
        failedUploadTarget = uploadTarget = -1;
        return target;
    }

    // Runs, later on the message thread, when a transfer has ended and no job
    // goes on: the device link's ordered end of a transfer. Unset, the end is
    // told to the listeners as bigData_transmission_complete.
    void setCompletionStep (std::function<void (TRANSMISSION_TYPE, TRANSMISSION_STATE)> step)
    {
        completionStep = std::move (step);
    }

    // The frame a replayed record becomes: FORMAT_NIBBLE, the record's code,
    // its payload as nibbles.
    static juce::MidiMessage replayFrame (std::uint32_t code, const juce::uint8* payload, int payloadSize);

private:
    // The ports closed: the running transfer and the upload bytes go.
    void connectionClosed();

    void sendRawSysEx (std::uint32_t code, const juce::Array<juce::uint8>& bytes) override;
    void sendSysEx (std::uint32_t code, juce::Array<juce::uint8>& bytes) override;
    void startTimer (int timerId, int periodMs) override;
    void stopTimer (int timerId) override;
    TRANSMISSION_STATE getTransmissionState() const override;
    void setTransmissionStateValue (TRANSMISSION_STATE state) override;
    TRANSMISSION_TYPE getTransmissionType() const override;
    const juce::Array<juce::uint8>& getBulkBuffer() const override;
    void requestAnswered() override;
    void replayRecord (std::uint32_t code, const juce::uint8* payload, int payloadSize) override;
    void downloadProgress (int packetsReceived, int packetCount) override;
    void uploadProgress (int packetsSent, int packetCount) override;
    void transferCompleted (TRANSMISSION_STATE oldState) override;
    void reportProgress (int current, int total);
    void transmissionFailed (BulkTransfer::Failure reason) override;

    MIDIMSGProcess& engine;
    BulkTransfer transfer{*this};
    const int productId;
    TransferJobs& jobs;
    SysEx::Bytes uploadBytes;
    int uploadTarget = -1, failedUploadTarget = -1;
    std::function<void (TRANSMISSION_TYPE, TRANSMISSION_STATE)> completionStep;

    JUCE_DECLARE_NON_COPYABLE (BulkTransferLink)
};
