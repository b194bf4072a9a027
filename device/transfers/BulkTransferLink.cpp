/*
 * Connects the engine to a BulkTransfer. The constructor routes the payloads of the four bulk
 * command codes into the transfer and hooks the engine's timer, abandon and disconnect events to
 * it; the destructor undoes all of that and stops both bulk timers. The two upload starts load the
 * upload bytes and set the transmission state before sending their announcements. The transfer
 * then reads those bytes through getBulkBuffer and reports back through the Host overrides. At a
 * transfer's end the jobs choose between their next item and the completion step, and uploadTarget
 * and failedUploadTarget let a given-up patch upload be reported once.
 */
#include "device/transfers/BulkTransferLink.h"

#include "device/transfers/TransferCommands.h"

BulkTransferLink::BulkTransferLink (MIDIMSGProcess& e, int product, TransferJobs& j)
    : engine (e), productId (product), jobs (j)
{
    engine.setCommandHandler ({CMD_BULK_BEGIN, CMD_BULK_READY, CMD_BULK_PACKET_UNIT, CMD_BULK_END},
                              MIDIMSGProcess::HandlerGate::always,
                              [this] (const MIDIMSGProcess::ReceivedFrame& received)
                              {
                                  const auto& f = received.frame;
                                  // The transfer gets only the command's data: the payload starts
                                  // after SysEx::payloadOffset and runs for the frame's payload
                                  // size.
                                  transfer.handleFrame (f.command(), f.bytes + SysEx::payloadOffset, f.payloadSize());
                              });
    // The disconnect hook goes through connectionClosed rather than straight to the transfer, so
    // the upload bytes and both targets are cleared as well.
    engine.setBulkTransferHooks ([this] (int timerId) { transfer.timerExpired (timerId); },
                                 [this] { transfer.abandon(); }, [this] { connectionClosed(); });
}

BulkTransferLink::~BulkTransferLink()
{
    // Hooks and handlers are removed first because their lambdas capture this; afterwards the
    // engine can no longer call into a link being destroyed.
    engine.setBulkTransferHooks (nullptr, nullptr, nullptr);
    for (auto code : {CMD_BULK_BEGIN, CMD_BULK_READY, CMD_BULK_PACKET_UNIT, CMD_BULK_END})
        engine.removeCommandHandler (code);
    // Both bulk timers are stopped so neither keeps running for a transfer that no longer exists.
    engine.stopTimer (MIDIMSGProcess::TIMER_BULK_DOWNLOAD);
    engine.stopTimer (MIDIMSGProcess::TIMER_BULK_UPLOAD);
}

void BulkTransferLink::connectionClosed()
{
    transfer.connectionClosed();
    uploadBytes.clear();
    // -1 means no target, so takeFailedUploadTarget returns -1 after a disconnection.
    uploadTarget = failedUploadTarget = -1;
}

void BulkTransferLink::setUploadBytes (const juce::MemoryBlock& bytes)
{
    // clearQuick keeps the allocated storage, so repeated uploads of similar size reuse it; the
    // block's bytes are then copied in.
    uploadBytes.clearQuick();
    uploadBytes.addArray (static_cast<const juce::uint8*> (bytes.getData()), (int)bytes.getSize());
}

void BulkTransferLink::startPatchUpload (const juce::MemoryBlock& stream, int targetPatch)
{
    setUploadBytes (stream);
    // The state is set before anything is sent, so any reply is handled with the sending state
    // already in place.
    engine.setTransmissionState (TRANSMISSION_SENDING, TRANSMISSION_PATCH_DATA, true);
    // Recorded before the requests go out, so a give-up of this upload can name the patch through
    // takeFailedUploadTarget.
    uploadTarget = targetPatch;
    engine.send (TransferCommands::uploadTarget (targetPatch));
    // A lost CMD_BULK_READY is asked for again.
    engine.send (TransferCommands::announcePatchData ((int)stream.getSize()));
}

void BulkTransferLink::startIrUpload (const juce::MemoryBlock& data)
{
    setUploadBytes (data);
    // An IR upload has no patch target; resetting it keeps a previous patch from being reported as
    // failed.
    uploadTarget = -1;
    engine.setDeviceScreenLocked (1, true);
    engine.setTransmissionState (TRANSMISSION_SENDING, TRANSMISSION_IR_DATA, true);
    // The size is given in bytes; the announcement doubles it into the nibble count.
    engine.send (TransferCommands::announceIRData ((int)data.getSize()));
}

void BulkTransferLink::showIrProgress()
{
    engine.raise<&MIDIListener::progressTextChanged> (
        0, MIDIMSGProcess::progressText (TRANSMISSION_SENDING, TRANSMISSION_IR_DATA));
}

// Copies the payload into a fresh byte array and wraps it, with the code, in a nibble-format
// frame.
juce::MidiMessage BulkTransferLink::replayFrame (std::uint32_t code, const juce::uint8* payload, int payloadSize)
{
    SysEx::Bytes bytes;
    bytes.addArray (payload, payloadSize);
    return SysEx::buildNibbleFrame (code, bytes);
}

void BulkTransferLink::sendRawSysEx (std::uint32_t code, const juce::Array<juce::uint8>& bytes)
{
    engine.send (Request::raw (code, bytes));
}

void BulkTransferLink::sendSysEx (std::uint32_t code, juce::Array<juce::uint8>& bytes)
{
    // The bytes are moved into the request, so the caller's array should not be relied on
    // afterwards.
    engine.send (Request::nibble (code, std::move (bytes)));
}

void BulkTransferLink::startTimer (int timerId, int periodMs) { engine.startTimer (timerId, periodMs); }
void BulkTransferLink::stopTimer (int timerId) { engine.stopTimer (timerId); }
TRANSMISSION_STATE BulkTransferLink::getTransmissionState() const { return engine.transmissionState(); }

void BulkTransferLink::setTransmissionStateValue (TRANSMISSION_STATE state)
{
    engine.setTransmissionStateValue (state);
}

TRANSMISSION_TYPE BulkTransferLink::getTransmissionType() const { return engine.transmissionType(); }
const juce::Array<juce::uint8>& BulkTransferLink::getBulkBuffer() const { return uploadBytes; }

// Any answer the transfer accepts stops the engine's resending of the pending request.
void BulkTransferLink::requestAnswered() { engine.stopTimer (MIDIMSGProcess::TIMER_REQUEST_RESEND); }

void BulkTransferLink::replayRecord (std::uint32_t code, const juce::uint8* payload, int payloadSize)
{
    // The replayed frames carry the unit's header only for the one product
    // this program serves; without it no frame would be taken.
    if (productId != servedProductId)
        return;
    // The rebuilt frame goes through the engine's dispatcher as if the unit had sent it.
    engine.replayDownloadedFrame (replayFrame (code, payload, payloadSize));
}

void BulkTransferLink::downloadProgress (int packetsReceived, int packetCount)
{
    TransferJobs::Progress shown;
    // The jobs decide what is shown; when they return false nothing is reported. For example, an
    // export reading its 3rd of 5 patches shows 3/5 whatever the packet count, while a plain
    // download at packet 4 of 10 shows 4/10.
    if (jobs.downloadProgress (engine.transmissionType(), packetsReceived, packetCount, shown))
        reportProgress (shown.current, shown.total);
}

void BulkTransferLink::uploadProgress (int packetsSent, int packetCount)
{
    TransferJobs::Progress shown;
    if (jobs.uploadProgress (engine.transmissionType(), packetsSent, packetCount, shown))
        reportProgress (shown.current, shown.total);
}

void BulkTransferLink::reportProgress (int current, int total)
{
    // A job's transfer shows where its starter said; the rest is heard by
    // every listener.
    if (auto* progress = jobs.jobProgress (engine.transmissionType()))
        (*progress) (current, total);
    else
        engine.raise<&MIDIListener::transferProgress> ((short)current, (short)total);
}

void BulkTransferLink::transferCompleted (TRANSMISSION_STATE oldState)
{
    // The transfer ended normally, so no target is left for takeFailedUploadTarget.
    uploadTarget = -1;
    // Only uploads count as delivered, so downloads never advance a batch's delivered count.
    if (oldState == TRANSMISSION_SENDING)
        jobs.itemDelivered (engine.transmissionType());
    // The job that started the transfer decides: its next item, or the end.
    if (jobs.hasNextItem())
    {
        // Listeners hear this synchronously, before the job's step is posted.
        engine.raise<&MIDIListener::bigData_transmission_next>();
        // The job's own step, once the listeners have heard; looked up when it
        // runs, as the job may have been dropped meanwhile.
        engine.post (
            [this]
            {
                // An empty step, from a job cleared meanwhile, does nothing.
                if (auto step = jobs.nextItemStep())
                    step();
            });
        return;
    }

    // The type is read when the call runs, as what runs before may change it.
    engine.post (
        [this, oldState]
        {
            const auto type = engine.transmissionType();
            if (completionStep)
                completionStep (type, oldState);
            else
                engine.raise<&MIDIListener::bigData_transmission_complete> (type, oldState);
        });
}

void BulkTransferLink::transmissionFailed (BulkTransfer::Failure)
{
    // Moves the running patch target into failedUploadTarget and clears it in one step; with no
    // patch upload running, this stores -1.
    failedUploadTarget = std::exchange (uploadTarget, -1);
    // One give-up report, as for any request the engine stops repeating.
    engine.post ([=] { engine.raise<&MIDIListener::requestGivenUp> ((int)CMD_BULK_PACKET_HOST); });
}
