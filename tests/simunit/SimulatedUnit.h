#pragma once

#include "device/transport/MidiTransport.h"
#include "device/transport/Scheduler.h"
#include "simunit/SimFirmwareUpdate.h"
#include "simunit/SimFrameCodec.h"
#include "support/TestSupport.h"

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace simunit
{
// What may happen to a frame the unit sends.
enum class FrameFault
{
    none,
    drop,
    duplicate,
    corrupt,
    delay
};

// Chances, in percent, of each fault for every frame the unit sends.
struct FaultRates
{
    int dropPercent = 0;
    int duplicatePercent = 0;
    int corruptPercent = 0;
    int delayPercent = 0;
    int delayMs = 300;
};

// One frame the unit received from the host, with the clock's time.
struct ReceivedFrame
{
    SimFrame frame;
    juce::int64 timeMs = 0;
};

// A Lumora Deck in the test process, seen through the MIDI transport seam:
// its ports appear in the port lists while it is plugged in, it reads every
// frame the host writes to its output with its own decoder, logs it and
// answers as the unit does. A request it does not know fails the running
// test, unless the test scripted an answer with onRequest or told the unit to
// ignore it. Faults on demand: explicit (scheduleFaults) or from a seeded
// random schedule (setRandomFaults); port faults through the port calls.
class SimulatedUnit : public MidiTransport
{
public:
    // Delayed frames are sent by timers of this scheduler.
    explicit SimulatedUnit (Scheduler& clock);
    ~SimulatedUnit() override;

    //==============================================================================
    // Ports, in the host's view: the unit's input port (it sends on it) and
    // output port (it receives on it).
    static const juce::String defaultPortName;
    void plugIn();
    void unplug();
    bool isPluggedIn() const;
    // The unit's ports get new names (the identifiers stay).
    void renamePorts (const juce::String& newName);
    // Another device's input and output ports with this name, placed before
    // or after the unit's own. Whatever is written to them is counted only.
    void addForeignPorts (const juce::String& name, bool beforeUnit);
    void failNextInputOpen() { failInputOpens++; }
    void failNextOutputOpen() { failOutputOpens++; }
    int framesOnForeignPorts() const;
    // Identifier of the unit's input port in the host's list (empty when unplugged).
    juce::String unitInputIdentifier() const;

    //==============================================================================
    // The unit's behaviour.
    // Handshake answer: 1 normal, 0 firmware-update mode.
    int mode = 1;
    // Scripted behaviour for a request; replaces the built-in one.
    using RequestHandler = std::function<void (const SimFrame&)>;
    void onRequest (std::uint32_t command, RequestHandler handler);
    // Logs the request and answers nothing.
    void ignoreRequest (std::uint32_t command);
    // Is the unit's screen locked by the host (CMD_SCREEN_LOCK)?
    bool screenLocked = false;

    // Firmware update: in mode 0 the unit takes the update messages here.
    // CMD_ENTER_UPDATE_MODE restarts it: its ports go away and come back
    // after restartDelayMs, in mode 0 from normal mode, in mode 1 once an
    // update has been verified (mode 0 again otherwise).
    SimFirmwareUpdate updateMode;
    int restartDelayMs = 1000;
    int restarts() const noexcept { return restartCount; }
    // Called as the unit restarts in normal mode after a verified update,
    // before its ports come back.
    std::function<void()> onUpdated;

    // Sends a frame to the host through the fault schedule.
    void send (std::uint8_t format, std::uint32_t command, const ByteVector& payload);
    // Sends any bytes to the host as one message, with no fault.
    void sendBytes (const ByteVector& bytes);

    //==============================================================================
    // Log of every frame received on the unit's output port.
    std::vector<ReceivedFrame> receivedFrames() const;
    int countReceived (std::uint32_t command) const;
    // The payloads of the frames received with this command, in order.
    std::vector<ByteVector> receivedPayloads (std::uint32_t command) const;
    std::vector<juce::int64> receiveTimes (std::uint32_t command) const;
    void clearLog();
    // Messages that were not frames of the protocol or that it did not expect.
    std::vector<juce::String> failures() const;
    // Where those failures are reported: the running test fails when this is
    // empty; a program built on the unit logs them instead.
    std::function<void (const juce::String&)> onFailure;

    //==============================================================================
    // Faults, applied in this order to the frames the unit sends next.
    void scheduleFaults (std::initializer_list<FrameFault> faults);
    void setRandomFaults (std::uint32_t seed, FaultRates rates);

    //==============================================================================
    // Floods the host from a thread of its own with `count` messages of every
    // kind (good and corrupt frames, echoes, foreign SysEx, channel
    // messages), drawn from the seed. Waits for the previous flood first,
    // and starts none while that one runs. The unit's end stops a flood at
    // its next message.
    void startFlood (std::uint32_t seed, int count);
    // Waits for the flood to end as long as it delivers something every
    // `timeoutMs`: false, the running test failed naming the flood, once it
    // has delivered nothing for that long.
    bool waitForFlood (int timeoutMs = testsupport::patientMs);
    int floodMessagesDelivered() const { return floodDelivered.load(); }

    //==============================================================================
    // MidiTransport
    juce::Array<Port> getInputPorts() override;
    juce::Array<Port> getOutputPorts() override;
    std::unique_ptr<Input> openInput (const juce::String& identifier, InputCallback callback) override;
    std::unique_ptr<Output> openOutput (const juce::String& identifier) override;

private:
    class SimInput;
    class SimOutput;
    struct SimPort
    {
        juce::String name, identifier;
        bool isUnit = false;
    };

    juce::Array<Port> listPorts (const std::vector<SimPort>& ports) const;
    void receiveFromHost (const juce::String& outputIdentifier, const juce::MidiMessage& message);
    void answer (const SimFrame& request);
    void restart();
    void fail (const juce::String& why);
    void deliver (const ByteVector& bytes);
    void emit (ByteVector bytes);
    FrameFault nextFault();
    juce::int64 nowMs() const;

    Scheduler& clock;
    mutable std::mutex portLock;
    std::vector<SimPort> inputs, outputs;
    std::vector<SimInput*> openInputs;
    int nextPortNumber = 1;
    int failInputOpens = 0, failOutputOpens = 0;
    int foreignFrames = 0;

    mutable std::mutex logLock;
    std::vector<ReceivedFrame> log;
    std::vector<juce::String> failureList;

    std::map<std::uint32_t, RequestHandler> scripted;
    std::set<std::uint32_t> ignored;

    std::deque<FrameFault> plannedFaults;
    FaultRates rates;
    juce::Random faultRandom;
    std::vector<std::unique_ptr<SchedulerTimer>> delayTimers;

    std::unique_ptr<SchedulerTimer> restartTimer;
    int restartCount = 0;

    std::unique_ptr<testsupport::TestThread> flood;
    std::atomic<bool> floodStopping{false};
    std::atomic<int> floodDelivered{0};

    JUCE_DECLARE_NON_COPYABLE (SimulatedUnit)
};
} // namespace simunit
