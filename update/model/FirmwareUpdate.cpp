/*
 * Drives the firmware transfer as a state machine over MIDI. A device query learns the packet
 * size. Then each section holding data is opened, described, sent packet by packet and closed.
 * Finally the unit's device data is answered with a verify block. Replies enter through
 * firmwareMessageReceived and are judged in judgeReply, which posts the next Step. runStep checks
 * the state again before it sends. resetUpdateState bumps a generation counter, so steps and
 * endings posted by an earlier run do nothing. replyTimer resends the query, or ends the run when
 * the unit stays silent.
 */
#include "update/model/FirmwareUpdate.h"

#include "device/reports/FirmwareUpdateReports.h"

#include <algorithm>
#include <limits>

namespace
{
constexpr int placeCount = (int)FirmwareUpdateCommands::sectionOrder.size();
} // namespace

FirmwareUpdate::FirmwareUpdate (MIDIMSGProcess& e, FirmwareVerifyKey k, Callbacks c)
    : engine (e), key (std::move (k)), callbacks (std::move (c)),
      replyTimer (engine.getManager().getScheduler().createTimer ([this] { timerCallback(); }))
{
    engine.addListener (this);
}

FirmwareUpdate::~FirmwareUpdate()
{
    engine.removeListener (this);
    replyTimer = nullptr;
}

void FirmwareUpdate::resetUpdateState()
{
    replyTimer->stopTimer();
    // Any action posted through later before this point no longer runs.
    ++generation;
    state = FW_STATE_IDLE;
    image = nullptr;
    packetSize = 0;
    packetCounts = {};
    place = 0;
    packetIndex = 0;
    packetsSent = 0;
    replyCounter = 0;
    queryResends = 0;
    deviceData.clear();
}

int FirmwareUpdate::getSectionNumber() const noexcept
{
    // Past the last place, allSectionsSent is returned; judgeReply uses it to move from closing
    // sections to device data.
    return place < placeCount ? FirmwareUpdateCommands::sectionOrder[(size_t)place] : allSectionsSent;
}

// The sum is taken in 64 bits and clamped to int. For example, counts {3,5} with 4 packets sent
// give current 4, total 8 and fraction 0.5.
FirmwareUpdate::Progress FirmwareUpdate::getProgress() const noexcept
{
    Progress p;
    std::uint64_t total = 0;
    for (auto count : packetCounts)
        total += count;
    p.current = (int)packetsSent;
    p.total = (int)juce::jmin<std::uint64_t> (total, (std::uint64_t)std::numeric_limits<int>::max());
    p.fraction = total > 0 ? (double)packetsSent / (double)total : 0.0;
    return p;
}

int FirmwareUpdate::nextPlaceWithData (int from) const noexcept
{
    // A negative start is clamped to 0. placeCount means no section with data remains.
    for (int p = juce::jmax (0, from); p < placeCount; ++p)
        if (packetCounts[(size_t)p] > 0)
            return p;
    return placeCount;
}

//==============================================================================
const FirmwareImage& FirmwareUpdate::getImage() const noexcept
{
    // An empty image stands in when none is held, so lookups never dereference null.
    static const FirmwareImage none;
    return image != nullptr ? *image : none;
}

void FirmwareUpdate::start (FirmwareFileProblem problem, std::shared_ptr<const FirmwareImage> chosen)
{
    resetUpdateState();
    // Posted after the reset, so it carries the new generation and runs unless another reset
    // intervenes.
    later (
        [this]
        {
            if (callbacks.onBegin)
                callbacks.onBegin();
        });
    fileProblem = problem;
    if (fileProblem == FirmwareFileProblem::none && chosen == nullptr)
        fileProblem = FirmwareFileProblem::unreadable;
    if (fileProblem == FirmwareFileProblem::none && !chosen->hasSectionData())
        fileProblem = FirmwareFileProblem::noSectionData;
    if (fileProblem != FirmwareFileProblem::none)
    {
        tell (fileProblem == FirmwareFileProblem::changed ? Ending::fileChanged : Ending::fileInvalid);
        return;
    }

    place = 0;
    // Searching means no unit is linked.
    if (engine.getManager().fsm().getCurrentState() == MIDIUSBFsm::FSM_SEARCHING)
    {
        // Nothing will be sent: the file is not kept.
        tell (Ending::deviceNotFound);
        return;
    }

    image = std::move (chosen);
    state = FW_STATE_DEVICE_QUERY;
    send (FirmwareUpdateCommands::deviceQuery());
    replyCounter = 0;
    queryResends = 0;
    // The query now waits on the reply timer, which resends it.
    restartTimer (queryTimeoutMs);
}

//==============================================================================
void FirmwareUpdate::firmwareMessageReceived (const juce::MidiMessage& message)
{
    const auto* data = message.getRawData();
    const int size = message.getRawDataSize();
    if (!FirmwareUpdateReports::isUpdateMessage (data, size))
        return;

    if (state == FW_STATE_IDLE)
        return;
    // Once finished, any update message ends the run as done again.
    if (state == FW_STATE_FINISH)
    {
        tell (Ending::done);
        return;
    }

    // Every accepted reply restarts the silence timer. replyCounter is reset in every state except
    // data packets, where it counts refusals of the current packet.
    restartTimer (replyTimeoutMs);
    if (state != FW_STATE_DATA_PACKETS)
        replyCounter = 0;
    judgeReply (data, size);
}

void FirmwareUpdate::judgeReply (const std::uint8_t* data, int size)
{
    const bool ack = FirmwareUpdateReports::isAck (data, size);
    switch (state)
    {
    case FW_STATE_DEVICE_QUERY:
    {
        const auto size_ = FirmwareUpdateReports::packetSizeOf (data, size);
        if (!size_)
            return fail (Ending::failed);
        packetSize = *size_;
        // Each byte is two nibbles, and one packet carries 2 × packetSize nibbles, rounded up. For
        // example, a 1000-byte section with packetSize 64 gives (2000 + 127) / 128 = 16 packets.
        const std::uint64_t perPacket = 2 * (std::uint64_t)packetSize;
        for (int p = 0; p < placeCount; ++p)
        {
            const auto nibbles = 2 * (std::uint64_t)getImage().sectionLength ((size_t)p);
            packetCounts[(size_t)p] = (std::uint32_t) ((nibbles + perPacket - 1) / perPacket);
        }
        // Sections without data are not opened at all.
        place = nextPlaceWithData (0);
        state = FW_STATE_SECTION_START;
        send (FirmwareUpdateCommands::sectionStart (getSectionNumber()));
        return;
    }
    case FW_STATE_SECTION_START:
        // Units answer a section start in more than one way: only a refusal stops the update.
        return FirmwareUpdateReports::refusesSectionStart (data, size) ? fail (Ending::failed)
                                                                       : post (Step::sendSectionMetadata);
    case FW_STATE_SECTION_METADATA:
        return ack ? post (Step::sendNextPacket) : fail (Ending::failed);
    case FW_STATE_DATA_PACKETS:
        if (ack)
        {
            // packetsSent becomes the packets already sent in earlier places plus this section's
            // index. With counts {3,5}, place 1 and packetIndex 2, that gives 5.
            ++packetIndex;
            replyCounter = 0;
            packetsSent = packetIndex;
            for (int p = 0; p < place && p < placeCount; ++p)
                packetsSent += packetCounts[(size_t)p];
            return post (Step::sendNextPacket);
        }
        // Refusals of one packet are counted up to refusalLimit; before that, the same packet is
        // resent.
        if (++replyCounter >= refusalLimit)
            return fail (Ending::failed);
        // The same packet again: packetIndex did not move.
        return post (Step::sendNextPacket);
    case FW_STATE_SECTION_END:
        if (!ack)
            return fail (Ending::failed);
        // runStep has already advanced place when it closed the section, so this tests whether
        // that was the last section with data.
        if (getSectionNumber() == allSectionsSent)
        {
            replyCounter = 0;
            return post (Step::requestDeviceData);
        }
        return post (Step::startNextSection);
    case FW_STATE_DEVICE_DATA:
    {
        auto challenge = FirmwareUpdateReports::deviceDataOf (data, size);
        if (!challenge)
            return fail (Ending::failed);
        deviceData = std::move (*challenge);
        return post (Step::sendVerifyBlock);
    }
    case FW_STATE_VERIFY:
        return ack ? post (Step::finish) : fail (Ending::failed);
    case FW_STATE_FINISH:
    case FW_STATE_IDLE:
        return;
    }
}

//==============================================================================
void FirmwareUpdate::runStep (Step step)
{
    // Each step checks the state first, so a stale or duplicate post does nothing.
    switch (step)
    {
    case Step::sendSectionMetadata:
        if (state != FW_STATE_SECTION_START || place >= placeCount)
            return;
        state = FW_STATE_SECTION_METADATA;
        packetIndex = 0;
        send (FirmwareUpdateCommands::makeMetadataMessage (getImage().header.sections[(size_t)place].length,
                                                           packetCounts[(size_t)place]));
        return;
    case Step::sendNextPacket:
    {
        if ((state != FW_STATE_SECTION_METADATA && state != FW_STATE_DATA_PACKETS) || place >= placeCount)
            return;
        // With the window gone, nothing more is sent; the reply timer is left to end the run.
        if (callbacks.windowOpen && !callbacks.windowOpen())
            return;
        if (callbacks.onProgress)
            callbacks.onProgress (getProgress());
        state = FW_STATE_DATA_PACKETS;
        // The section is complete: place moves to the next section with data, and the section is
        // closed.
        if (packetIndex >= packetCounts[(size_t)place])
        {
            packetIndex = 0;
            place = nextPlaceWithData (place + 1);
            state = FW_STATE_SECTION_END;
            send (FirmwareUpdateCommands::sectionEnd());
            return;
        }
        // Split into nibbles here, a packet at a time: the image holds bytes.
        send (FirmwareUpdateCommands::makeDataPacketMessage (getImage().sectionBytes ((size_t)place),
                                                             getImage().sectionLength ((size_t)place), packetSize,
                                                             packetIndex));
        return;
    }
    case Step::startNextSection:
        if (state != FW_STATE_SECTION_END || place >= placeCount)
            return;
        state = FW_STATE_SECTION_START;
        send (FirmwareUpdateCommands::sectionStart (getSectionNumber()));
        return;
    case Step::requestDeviceData:
        if (state != FW_STATE_SECTION_END)
            return;
        state = FW_STATE_DEVICE_DATA;
        send (FirmwareUpdateCommands::deviceDataRequest());
        return;
    case Step::sendVerifyBlock:
        if (state != FW_STATE_DEVICE_DATA)
            return;
        state = FW_STATE_VERIFY;
        // The verify block is built from the unit's device data and the key.
        send (FirmwareUpdateCommands::verifyBlock (FirmwareVerify::respond (deviceData, key), key.bytes()));
        return;
    case Step::finish:
        if (state != FW_STATE_VERIFY)
            return;
        // The timer stops before the state becomes FINISH, and the image is released.
        replyTimer->stopTimer();
        state = FW_STATE_FINISH;
        // Every section is sent: the file is needed no more.
        image = nullptr;
        engine.send (FirmwareUpdateCommands::enterUpdateMode());
        tell (Ending::done);
        return;
    }
}

//==============================================================================
juce::String FirmwareUpdate::interruptedText()
{
    return juce::translate ("The firmware update was interrupted: the connection to the unit was lost. Reconnect "
                            "the unit; it waits in its update mode. Then start the update again.");
}

juce::String FirmwareUpdate::cutAtVerifyText()
{
    return juce::translate ("The connection to the unit was lost after the whole firmware had been sent, while the "
                            "unit was checking it: whether the update took is not known. Reconnect the unit. If it "
                            "comes back in its update mode, start the update again.");
}

void FirmwareUpdate::deviceDisconnected()
{
    if (!isRunning())
        return;
    // The ending is chosen before the reset, which sets the state back to idle.
    const auto ending = state == FW_STATE_VERIFY ? Ending::cutAtVerify : Ending::interrupted;
    resetUpdateState();
    // Told at once: the shell closes its screens for the lost unit next.
    if (callbacks.onEnded)
        callbacks.onEnded (ending);
}

//==============================================================================
void FirmwareUpdate::timerCallback()
{
    switch (state)
    {
    case FW_STATE_IDLE:
    case FW_STATE_FINISH:
        replyTimer->stopTimer();
        return;
    case FW_STATE_DEVICE_QUERY:
        // In the query state, each silent tick resends the query until queryResendLimit is
        // reached.
        if (queryResends < queryResendLimit)
        {
            ++queryResends;
            send (FirmwareUpdateCommands::deviceQuery());
            return;
        }
        return fail (Ending::failed);
    case FW_STATE_DATA_PACKETS:
        // During data packets, one silent tick ends the run as failed.
        return fail (Ending::failed);
    case FW_STATE_SECTION_START:
    case FW_STATE_SECTION_METADATA:
    case FW_STATE_SECTION_END:
    case FW_STATE_DEVICE_DATA:
    case FW_STATE_VERIFY:
        // Other states allow silentTickLimit silent ticks before ending as timed out.
        if (replyCounter < silentTickLimit)
        {
            ++replyCounter;
            return;
        }
        return fail (Ending::timedOut);
    }
}

//==============================================================================
void FirmwareUpdate::later (std::function<void()> action)
{
    // The action runs only if this object still exists and no reset has happened since it was
    // posted.
    engine.getManager().getScheduler().post (
        [weak = juce::WeakReference<FirmwareUpdate> (this), posted = generation, action = std::move (action)]
        {
            if (weak != nullptr && weak->generation == posted)
                action();
        });
}

void FirmwareUpdate::post (Step step)
{
    later ([this, step] { runStep (step); });
}

void FirmwareUpdate::tell (Ending ending)
{
    later (
        [this, ending]
        {
            if (callbacks.onEnded)
                callbacks.onEnded (ending);
        });
}

void FirmwareUpdate::send (const juce::MidiMessage& message) { engine.getManager().sendUserMessage (message); }

void FirmwareUpdate::fail (Ending ending)
{
    // The reset comes before tell, so the ending is posted under the new generation and still
    // runs, while steps posted earlier are dropped.
    resetUpdateState();
    tell (ending);
}

void FirmwareUpdate::restartTimer (int ms) { replyTimer->startTimer (ms); }
