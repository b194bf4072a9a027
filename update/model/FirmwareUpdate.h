#pragma once

#include "device/engine/MIDIMSGProcess.h"
#include "device/records/FirmwareFile.h"
#include "update/model/FirmwareVerify.h"

// One firmware update of the unit, from a ".bin" file to the unit's
// acknowledgement of the verify block: a stop-and-wait dialogue in the
// firmware-update message family (device/reports/FirmwareUpdateReports.h).
// The unit gives its packet size; each section with data is opened,
// described, sent packet by packet and closed; the unit's challenge is
// answered with the verify block; on its acknowledgement the unit is told
// to restart.
//
// Each reply is judged as it arrives and the next step runs as a posted call
// on the link's Scheduler, as does every message to the shell but the unit's
// loss, which is told at once. A reset drops the steps and messages posted
// before it, so nothing is sent after a cancel or a failure. Every failure resets the update first and then tells the
// shell once. The reply timer runs on the same Scheduler. Message thread only.
class FirmwareUpdate : public MIDIListener
{
public:
    enum FIRMWARE_UPDATE_STATE
    {
        FW_STATE_DEVICE_QUERY = 0,
        FW_STATE_SECTION_START = 1,
        FW_STATE_SECTION_METADATA = 2,
        FW_STATE_DATA_PACKETS = 3,
        FW_STATE_SECTION_END = 4,
        FW_STATE_DEVICE_DATA = 5,
        FW_STATE_VERIFY = 6,
        FW_STATE_FINISH = 7,
        FW_STATE_IDLE = 8
    };

    // How an update ended, as the shell is told.
    enum class Ending
    {
        fileInvalid,    // the file is no firmware of the unit's
        fileChanged,    // the file's bytes are no longer those chosen
        deviceNotFound, // no unit's ports are open
        failed,         // the unit refused a step or fell silent mid-packets
        timedOut,       // silence after the packets
        done,           // the unit took the update and restarts
        // The unit went away while the update ran; at the verify block, all
        // sections had been taken and the unit's verdict never came.
        interrupted,
        cutAtVerify
    };

    // What the user is told of the two cuts, translated.
    static juce::String interruptedText();
    static juce::String cutAtVerifyText();

    // Waits for a reply: 30 s for the first answer to the device query
    // (sent up to three more times), 20 s after every reply.
    static constexpr int queryTimeoutMs = 30000;
    static constexpr int replyTimeoutMs = 20000;
    static constexpr int queryResendLimit = 3;
    // Silent periods tolerated in the states after the query (80 s in all).
    static constexpr int silentTickLimit = 3;
    // Refused packets in a row that end the update.
    static constexpr int refusalLimit = 4;
    // sectionNumber once every section is sent.
    static constexpr int allSectionsSent = 17;

    struct Progress
    {
        // Packets acknowledged, packets of the whole update (0 until the
        // unit has given its packet size), current / total.
        int current = 0;
        int total = 0;
        double fraction = 0.0;
    };

    struct Callbacks
    {
        // Posted: a load starts.
        std::function<void()> onBegin;
        // Posted: the endings. After an ending nothing more is sent or told
        // but `done`, which every later reply of the unit repeats. The unit's
        // loss is told at once (interrupted, cutAtVerify), before the shell
        // tears down its screens for it.
        std::function<void (Ending)> onEnded;
        // Before each packet and before each section end.
        std::function<void (const Progress&)> onProgress;
        // Asked before each packet and section end: while false (the update
        // window has gone) nothing is sent, and the reply timer ends the
        // update. Unset: always true.
        std::function<bool()> windowOpen;
    };

    // Registers with the engine's listeners; sends through its manager.
    FirmwareUpdate (MIDIMSGProcess& engine, FirmwareVerifyKey key, Callbacks callbacks);
    ~FirmwareUpdate() override;

    // Back to FW_STATE_IDLE: the timer stopped, the file and the unit's
    // data forgotten, every step and message posted before dropped.
    void resetUpdateState();
    // Resets, tells onBegin, and with `image`, a file read and checked
    // when it was chosen (`problem` what was found wrong with it: fileInvalid,
    // or fileChanged for a file changed since), sends the device query when
    // a unit's ports are open (deviceNotFound otherwise).
    void start (FirmwareFileProblem problem, std::shared_ptr<const FirmwareImage> image);

    // MIDIListener: every F0 7E 5A message from the unit.
    void firmwareMessageReceived (const juce::MidiMessage& message) override;
    // MIDIListener: the unit's ports closed.
    void deviceDisconnected() override;
    // The reply timer's period ended.
    void timerCallback();

    FIRMWARE_UPDATE_STATE getState() const noexcept { return state; }
    bool isRunning() const noexcept { return state != FW_STATE_IDLE && state != FW_STATE_FINISH; }
    // 0, 1, 2 or 16 while sending; allSectionsSent after the last.
    int getSectionNumber() const noexcept;
    int getPacketSize() const noexcept { return packetSize; }
    // Packets of the sections 0, 1, 2, 16.
    const std::array<std::uint32_t, 4>& getPacketCounts() const noexcept { return packetCounts; }
    Progress getProgress() const noexcept;
    // What the last load found wrong with its file (none after a good one).
    FirmwareFileProblem lastFileProblem() const noexcept { return fileProblem; }
    // The file sent: header and sections' bytes (sending order); empty
    // once the update has ended.
    const FirmwareImage& getImage() const noexcept;

private:
    // The steps of the dialogue, each run as a posted call.
    enum class Step
    {
        sendSectionMetadata,
        sendNextPacket,
        startNextSection,
        requestDeviceData,
        sendVerifyBlock,
        finish
    };

    void runStep (Step step);
    // Runs `action` on a later turn unless a reset comes first.
    void later (std::function<void()> action);
    void post (Step step);
    void tell (Ending ending);
    void send (const juce::MidiMessage& message);
    void fail (Ending ending);
    void restartTimer (int ms);
    // The first place from `from` on whose section has packets; 4 when none.
    int nextPlaceWithData (int from) const noexcept;
    void judgeReply (const std::uint8_t* data, int size);

    MIDIMSGProcess& engine;
    const FirmwareVerifyKey key;
    Callbacks callbacks;
    std::unique_ptr<SchedulerTimer> replyTimer;

    FIRMWARE_UPDATE_STATE state = FW_STATE_IDLE;
    // Shared with the choice that read it: never copied.
    std::shared_ptr<const FirmwareImage> image;
    FirmwareFileProblem fileProblem = FirmwareFileProblem::none;
    int packetSize = 0;
    std::array<std::uint32_t, 4> packetCounts{};
    // Place of the section being sent in the order 0, 1, 2, 16; 4 after the last.
    int place = 0;
    std::uint32_t packetIndex = 0;
    std::uint32_t packetsSent = 0;
    // Silent periods; in FW_STATE_DATA_PACKETS refused packets in a row.
    int replyCounter = 0;
    int queryResends = 0;
    std::vector<std::uint8_t> deviceData;
    // Moved on by every reset: what was posted before is dropped.
    int generation = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (FirmwareUpdate)
    JUCE_DECLARE_NON_COPYABLE (FirmwareUpdate)
};
