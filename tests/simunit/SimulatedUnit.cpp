/*
 * Stands in for the hardware behind the MIDI transport interface. The host's port lists, opens and
 * writes all reach it, and whatever the host writes to the unit's output goes through
 * receiveFromHost, where SimFrameCodec decodes it, the log records it and answer replies. Replies
 * go out through emit, which applies the planned or random fault schedule before deliver hands the
 * bytes to every started input open on the unit's current input port. portLock guards the port
 * lists, the open inputs and the foreign count, and it stays held during delivery; logLock guards
 * the receive log and the failure list. A restart unplugs the ports, and a scheduler timer later
 * sets the next mode and plugs them back in; the flood thread calls deliver directly.
 */
#include "simunit/SimulatedUnit.h"
#include "support/Hex.h"

#include <gtest/gtest.h>

namespace simunit
{
namespace
{
// The unit's side of the command table.
constexpr std::uint32_t codeHandshake = 0x00003800;
constexpr std::uint32_t codeQueryReady = 0x00003900;
constexpr std::uint32_t codeScreenLock = 0x00004800;
constexpr std::uint32_t codeEnterUpdateMode = 0x00003A00;

// Formats a command code for failure messages, prefixed with "0x".
juce::String hex (std::uint32_t code) { return "0x" + testsupport::hexCode (code); }
} // namespace

const juce::String SimulatedUnit::defaultPortName{"Lumora Deck MIDI 1"};

//==============================================================================
class SimulatedUnit::SimInput : public MidiTransport::Input
{
public:
    // Registers itself in openInputs under portLock so that deliver can find it, but it receives
    // nothing until start sets started.
    SimInput (SimulatedUnit& u, const juce::String& id, InputCallback cb)
        : unit (u), identifier (id), callback (std::move (cb))
    {
        const std::lock_guard<std::mutex> lock (unit.portLock);
        unit.openInputs.push_back (this);
    }

    // Each input must be destroyed before the unit, whose destructor asserts that openInputs is
    // empty by then.
    ~SimInput() override
    {
        const std::lock_guard<std::mutex> lock (unit.portLock);
        auto& list = unit.openInputs;
        list.erase (std::remove (list.begin(), list.end(), this), list.end());
    }

    // Delivery holds portLock, so once stop returns no callback is running.
    void start() override
    {
        const std::lock_guard<std::mutex> lock (unit.portLock);
        started = true;
    }

    void stop() override
    {
        const std::lock_guard<std::mutex> lock (unit.portLock);
        started = false;
    }

    juce::String getIdentifier() const override { return identifier; }

    SimulatedUnit& unit;
    const juce::String identifier;
    // Called from deliver on whichever thread delivers (a timer, the flood thread or a host
    // write), always with portLock held.
    InputCallback callback;
    bool started = false;
};

class SimulatedUnit::SimOutput : public MidiTransport::Output
{
public:
    SimOutput (SimulatedUnit& u, const juce::String& id, const juce::String& n) : unit (u), identifier (id), name (n) {}

    juce::String getName() const override { return name; }
    // Every write is handed to receiveFromHost with this output's identifier, so an output kept
    // open past unplug is counted as foreign instead of being answered.
    void sendMessageNow (const juce::MidiMessage& message) override { unit.receiveFromHost (identifier, message); }

    SimulatedUnit& unit;
    const juce::String identifier, name;
};

//==============================================================================
SimulatedUnit::SimulatedUnit (Scheduler& c)
    : updateMode ([this] (const ByteVector& bytes) { emit (bytes); }, [this] (const juce::String& why) { fail (why); }),
      clock (c)
{
}

SimulatedUnit::~SimulatedUnit()
{
    // The flood sends through what goes with the unit: it ends first, or the
    // run ends (see TestThread).
    floodStopping = true;
    // The flag is set before the TestThread is released, so the flood loop sees it at its next
    // message.
    flood = nullptr;
    // Every SimInput removes itself on destruction, so each input the host opened must be gone
    // before the unit is.
    jassert (openInputs.empty());
}

void SimulatedUnit::plugIn()
{
    const std::lock_guard<std::mutex> lock (portLock);
    // Plugging in twice adds no second pair of ports.
    for (const auto& p : inputs)
        if (p.isUnit)
            return;
    // The counter is shared with foreign ports and never reused, so each plug-in gets new
    // identifiers: a first plug-in gives sim-in-1, a foreign pair then takes 2, and the next
    // plug-in gives sim-in-3.
    const auto number = juce::String (nextPortNumber++);
    inputs.push_back ({defaultPortName, "sim-in-" + number, true});
    outputs.push_back ({defaultPortName, "sim-out-" + number, true});
}

void SimulatedUnit::unplug()
{
    const std::lock_guard<std::mutex> lock (portLock);
    // Only the unit's ports go; foreign ports stay in both lists.
    auto isUnit = [] (const SimPort& p) { return p.isUnit; };
    inputs.erase (std::remove_if (inputs.begin(), inputs.end(), isUnit), inputs.end());
    outputs.erase (std::remove_if (outputs.begin(), outputs.end(), isUnit), outputs.end());
}

// Takes portLock through unitInputIdentifier, so this must not be called while that lock is held.
bool SimulatedUnit::isPluggedIn() const { return unitInputIdentifier().isNotEmpty(); }

juce::String SimulatedUnit::unitInputIdentifier() const
{
    const std::lock_guard<std::mutex> lock (portLock);
    for (const auto& p : inputs)
        if (p.isUnit)
            return p.identifier;
    return {};
}

void SimulatedUnit::renamePorts (const juce::String& newName)
{
    const std::lock_guard<std::mutex> lock (portLock);
    for (auto* list : {&inputs, &outputs})
        for (auto& p : *list)
            if (p.isUnit)
                p.name = newName;
}

void SimulatedUnit::addForeignPorts (const juce::String& name, bool beforeUnit)
{
    const std::lock_guard<std::mutex> lock (portLock);
    const auto number = juce::String (nextPortNumber++);
    SimPort in{name, "foreign-in-" + number, false}, out{name, "foreign-out-" + number, false};
    // At the front, the foreign ports come before the unit's in both lists, so a lookup by name
    // that takes the first match finds them first.
    inputs.insert (beforeUnit ? inputs.begin() : inputs.end(), in);
    outputs.insert (beforeUnit ? outputs.begin() : outputs.end(), out);
}

int SimulatedUnit::framesOnForeignPorts() const
{
    const std::lock_guard<std::mutex> lock (portLock);
    return foreignFrames;
}

juce::Array<MidiTransport::Port> SimulatedUnit::listPorts (const std::vector<SimPort>& ports) const
{
    // Copies the ports under the lock, so the returned array stays fixed while another thread
    // plugs or unplugs.
    const std::lock_guard<std::mutex> lock (portLock);
    juce::Array<Port> result;
    for (const auto& p : ports)
        result.add ({p.name, p.identifier});
    return result;
}

juce::Array<MidiTransport::Port> SimulatedUnit::getInputPorts() { return listPorts (inputs); }
juce::Array<MidiTransport::Port> SimulatedUnit::getOutputPorts() { return listPorts (outputs); }

std::unique_ptr<MidiTransport::Input> SimulatedUnit::openInput (const juce::String& identifier, InputCallback callback)
{
    {
        const std::lock_guard<std::mutex> lock (portLock);
        // A pending failed open is used up by the next open, whatever identifier it asks for.
        if (failInputOpens > 0)
        {
            --failInputOpens;
            return nullptr;
        }
        if (std::none_of (inputs.begin(), inputs.end(), [&] (const SimPort& p) { return p.identifier == identifier; }))
            return nullptr;
    }
    // Made after the lock is released, because the SimInput constructor takes portLock itself and
    // one thread cannot lock a std::mutex twice.
    return std::make_unique<SimInput> (*this, identifier, std::move (callback));
}

std::unique_ptr<MidiTransport::Output> SimulatedUnit::openOutput (const juce::String& identifier)
{
    const std::lock_guard<std::mutex> lock (portLock);
    if (failOutputOpens > 0)
    {
        --failOutputOpens;
        return nullptr;
    }
    for (const auto& p : outputs)
        if (p.identifier == identifier)
            return std::make_unique<SimOutput> (*this, p.identifier, p.name);
    return nullptr;
}

//==============================================================================
void SimulatedUnit::receiveFromHost (const juce::String& outputIdentifier, const juce::MidiMessage& message)
{
    {
        const std::lock_guard<std::mutex> lock (portLock);
        // toUnit stays false when no output has this identifier, as happens after unplug.
        bool toUnit = false;
        for (const auto& p : outputs)
            if (p.identifier == outputIdentifier)
                toUnit = p.isUnit;
        if (!toUnit)
        {
            // A foreign device, or the unit's port after it was unplugged.
            ++foreignFrames;
            return;
        }
    }

    // The firmware-update messages are no frames: the update mode reads them.
    if (SimFirmwareUpdate::isUpdateMessage (message.getRawData(), message.getRawDataSize()))
    {
        // Update messages are accepted only in mode 0; any other mode records a failure and the
        // message goes nowhere.
        if (mode != 0)
            return fail ("a firmware-update message in normal mode: " +
                         juce::String::toHexString (message.getRawData(), message.getRawDataSize()));
        const auto* data = message.getRawData();
        updateMode.receive (ByteVector (data, data + message.getRawDataSize()));
        return;
    }

    // Any other message must decode as a frame, with NIBBLE payloads joined back into whole bytes.
    const auto decoded = SimFrameCodec::decode (message.getRawData(), message.getRawDataSize());
    if (!decoded)
    {
        fail ("a message that is not a well-formed frame: " +
              juce::String::toHexString (message.getRawData(), message.getRawDataSize()));
        return;
    }
    {
        // The frame is logged with the clock's time before answer runs, so a request that answer
        // then rejects still shows up in the log.
        const std::lock_guard<std::mutex> lock (logLock);
        log.push_back ({*decoded, nowMs()});
    }
    // Runs outside both locks, so a scripted handler may send frames or read the log.
    answer (*decoded);
}

void SimulatedUnit::answer (const SimFrame& request)
{
    const auto found = scripted.find (request.command);
    if (found != scripted.end())
    {
        // The handler is copied before it runs, so a handler that calls onRequest for its own
        // command replaces the map entry without destroying the function that is executing.
        const auto handler = found->second;
        handler (request);
        return;
    }
    // A scripted handler takes precedence over ignoreRequest for the same command; an ignored
    // command is logged but gets no answer and no failure.
    if (ignored.count (request.command) != 0)
        return;

    switch (request.command)
    {
    case codeHandshake:
        // Only a RAW handshake with no payload is answered, in NIBBLE with the mode as two bytes:
        // mode 1 gives {0x00, 0x01}.
        if (request.format == formatRaw && request.payload.empty())
            return send (formatNibble, codeHandshake, SimFrameCodec::u16 (mode));
        break;
    case codeQueryReady:
        if (request.format == formatRaw && request.payload.empty())
            return send (formatNibble, codeQueryReady, SimFrameCodec::u16 (1));
        break;
    case codeScreenLock:
        // {0, 1} locks, {0, 0} unlocks; an inner checksum may follow.
        if (request.format == formatNibble && request.payload.size() >= 2 && request.payload[0] == 0 &&
            request.payload[1] <= 1)
        {
            // Only the lock state changes; nothing is sent back to the host.
            screenLocked = request.payload[1] == 1;
            return;
        }
        break;
    case codeEnterUpdateMode:
        if (request.format == formatNibble && request.payload.empty())
            return restart();
        break;
    default:
        break;
    }
    // Reached by unknown commands and by known ones that arrive with the wrong format or payload;
    // the message quotes the whole frame.
    fail ("an unexpected request " + hex (request.command) + " in format " + juce::String (request.format) + ": " +
          juce::String::toHexString (request.bytes.data(), (int)request.bytes.size()));
}

void SimulatedUnit::restart()
{
    ++restartCount;
    // Decided before the ports go: only mode 0 with a verified update leads to mode 1, so mode 1
    // always restarts into mode 0.
    const int nextMode = (mode == 0 && updateMode.verified()) ? 1 : 0;
    // The ports vanish at once, so the host's writes meanwhile count as foreign and frames sent to
    // it are dropped.
    unplug();
    restartTimer = clock.createTimer (
        [this, nextMode]
        {
            // Stopping itself first makes the timer fire once.
            restartTimer->stopTimer();
            mode = nextMode;
            updateMode.restart();
            // onUpdated runs after mode is set and before plugIn, so it sees the new mode while
            // the ports are still absent.
            if (nextMode == 1 && onUpdated)
                onUpdated();
            plugIn();
        });
    restartTimer->startTimer (restartDelayMs);
}

void SimulatedUnit::fail (const juce::String& why)
{
    {
        // Every failure is recorded, even one that onFailure handles, so failures() lists them
        // all.
        const std::lock_guard<std::mutex> lock (logLock);
        failureList.push_back (why);
    }
    // onFailure is called outside logLock.
    if (onFailure)
        onFailure (why);
    else
        ADD_FAILURE() << "simulated unit received " << why;
}

void SimulatedUnit::onRequest (std::uint32_t command, RequestHandler handler)
{
    // Replaces any earlier handler for the same command.
    scripted[command] = std::move (handler);
}
void SimulatedUnit::ignoreRequest (std::uint32_t command) { ignored.insert (command); }

//==============================================================================
void SimulatedUnit::send (std::uint8_t format, std::uint32_t command, const ByteVector& payload)
{
    // Frames sent here pass through the fault schedule, while sendBytes goes straight to deliver.
    emit (SimFrameCodec::encode (format, command, payload));
}

void SimulatedUnit::sendBytes (const ByteVector& bytes) { deliver (bytes); }

void SimulatedUnit::scheduleFaults (std::initializer_list<FrameFault> faults)
{
    // Appended after any planned faults not yet used; each frame sent through emit uses up one.
    plannedFaults.insert (plannedFaults.end(), faults.begin(), faults.end());
}

void SimulatedUnit::setRandomFaults (std::uint32_t seed, FaultRates r)
{
    rates = r;
    // The same seed gives the same sequence of rolls, so a failing run's faults can be repeated.
    faultRandom.setSeed ((juce::int64)seed);
}

FrameFault SimulatedUnit::nextFault()
{
    // Planned faults draw no random number, so they leave the seeded sequence where it was.
    if (!plannedFaults.empty())
    {
        const auto f = plannedFaults.front();
        plannedFaults.pop_front();
        return f;
    }
    // The roll, from 0 to 99, walks cumulative bands in the order drop, duplicate, corrupt, delay.
    // With drop at 10 and duplicate at 5, a roll of 12 passes drop, becomes 2 and gives duplicate;
    // a roll at or above the rates' sum gives none, so all-zero rates never fault.
    int roll = faultRandom.nextInt (100);
    for (auto [percent, fault] :
         {std::pair{rates.dropPercent, FrameFault::drop}, std::pair{rates.duplicatePercent, FrameFault::duplicate},
          std::pair{rates.corruptPercent, FrameFault::corrupt}, std::pair{rates.delayPercent, FrameFault::delay}})
    {
        if (roll < percent)
            return fault;
        roll -= percent;
    }
    return FrameFault::none;
}

// Bytes are taken by value, so the corrupt case flips a bit in this copy only.
void SimulatedUnit::emit (ByteVector bytes)
{
    switch (nextFault())
    {
    case FrameFault::drop:
        return;
    case FrameFault::duplicate:
        deliver (bytes);
        deliver (bytes);
        return;
    case FrameFault::corrupt:
        // One bit of the checksum's low nibble: still a valid MIDI data byte.
        bytes[bytes.size() - 2] ^= 0x01;
        deliver (bytes);
        return;
    case FrameFault::delay:
    {
        // The lambda finds its timer by index because the timer does not exist yet when the lambda
        // is built; timers stay in delayTimers, so indices remain valid.
        const auto index = delayTimers.size();
        delayTimers.push_back (clock.createTimer (
            [this, bytes, index]
            {
                delayTimers[index]->stopTimer();
                deliver (bytes);
            }));
        // The delay is read per frame, so a frame sent later without delay reaches the host first.
        delayTimers.back()->startTimer (rates.delayMs);
        return;
    }
    case FrameFault::none:
        break;
    }
    deliver (bytes);
}

void SimulatedUnit::deliver (const ByteVector& bytes)
{
    const juce::MidiMessage message (bytes.data(), (int)bytes.size(), 0.0);
    const std::lock_guard<std::mutex> lock (portLock);
    juce::String unitInput;
    // The unit's port is looked up at delivery time, so nothing is delivered while unplugged, and
    // an input opened on an older identifier gets nothing more.
    for (const auto& p : inputs)
        if (p.isUnit)
            unitInput = p.identifier;
    if (unitInput.isEmpty())
        return;
    for (auto* input : openInputs)
        if (input->started && input->identifier == unitInput)
            input->callback (unitInput, message);
}

//==============================================================================
std::vector<ReceivedFrame> SimulatedUnit::receivedFrames() const
{
    const std::lock_guard<std::mutex> lock (logLock);
    // Returns a copy, so the caller can read it while the unit keeps logging.
    return log;
}

int SimulatedUnit::countReceived (std::uint32_t command) const
{
    const std::lock_guard<std::mutex> lock (logLock);
    return (int)std::count_if (log.begin(), log.end(),
                               [command] (const ReceivedFrame& r) { return r.frame.command == command; });
}

std::vector<ByteVector> SimulatedUnit::receivedPayloads (std::uint32_t command) const
{
    const std::lock_guard<std::mutex> lock (logLock);
    std::vector<ByteVector> payloads;
    for (const auto& r : log)
        if (r.frame.command == command)
            payloads.push_back (r.frame.payload);
    return payloads;
}

std::vector<juce::int64> SimulatedUnit::receiveTimes (std::uint32_t command) const
{
    const std::lock_guard<std::mutex> lock (logLock);
    std::vector<juce::int64> times;
    for (const auto& r : log)
        if (r.frame.command == command)
            times.push_back (r.timeMs);
    return times;
}

void SimulatedUnit::clearLog()
{
    const std::lock_guard<std::mutex> lock (logLock);
    log.clear();
}

std::vector<juce::String> SimulatedUnit::failures() const
{
    const std::lock_guard<std::mutex> lock (logLock);
    return failureList;
}

juce::int64 SimulatedUnit::nowMs() const
{
    // With a ManualScheduler, times follow the simulated clock the test advances; otherwise they
    // come from the real millisecond counter.
    if (auto* manual = dynamic_cast<ManualScheduler*> (&clock))
        return manual->now();
    return (juce::int64)juce::Time::getMillisecondCounter();
}

//==============================================================================
void SimulatedUnit::startFlood (std::uint32_t seed, int count)
{
    // If the previous flood stalls, waitForFlood fails the test and no new flood starts.
    if (!waitForFlood())
        return;
    flood = std::make_unique<testsupport::TestThread> (
        "the simulated unit's flood",
        [this, seed, count]
        {
            juce::Random random ((juce::int64)seed);
            // floodStopping is checked before each message, so the unit's destructor stops the
            // loop at the next one.
            for (int i = 0; i < count && !floodStopping; ++i)
            {
                ByteVector bytes;
                // Two of the drawn codes are the unit's handshake and ready query.
                const std::uint32_t codes[] = {codeHandshake, codeQueryReady, 0x00002500, 0x01000B00, 0x7F7F7F7F};
                const auto code = codes[random.nextInt (5)];
                // A payload of 0 to 7 bytes, each of any value.
                ByteVector payload ((size_t)random.nextInt (8), 0);
                for (auto& b : payload)
                    b = (std::uint8_t)random.nextInt (256);
                // Cases 0 to 2 are frames: NIBBLE with the payload, RAW with none, and NIBBLE with
                // a checksum bit flipped as emit does. Cases 3 to 6 are other kinds of message.
                switch (random.nextInt (7))
                {
                case 0:
                    bytes = SimFrameCodec::encode (formatNibble, code, payload);
                    break;
                case 1:
                    bytes = SimFrameCodec::encode (formatRaw, code, {});
                    break;
                case 2:
                    bytes = SimFrameCodec::encode (formatNibble, code, payload);
                    bytes[bytes.size() - 2] ^= 0x01;
                    break;
                case 3:
                    bytes = {0xF0, 0x7E, 0x5A, 0x01, 0xF7};
                    break;
                case 4:
                    bytes = {0xF0, 0x43, 0x10, 0x4C, 0xF7};
                    break;
                case 5:
                    bytes = {0x90, 0x40, 0x7F};
                    break;
                default:
                    bytes = {0xF8};
                    break;
                }
                // This bypasses emit, so no faults apply; the count rises even when no started
                // input is on the unit's port.
                deliver (bytes);
                floodDelivered++;
                // Yields at i = 0, 16, 32 and so on, giving the host's threads a turn.
                if (i % 16 == 0)
                    std::this_thread::yield();
            }
        },
        testsupport::TestThread::Outlasting::endsTheRun);
}

bool SimulatedUnit::waitForFlood (int timeoutMs)
{
    // When no flood was ever started, this counts as already ended.
    if (flood == nullptr)
        return true;
    // Waited for as long as it moves on: its thread yields every few
    // messages, and on a machine loaded far past its cores each yield may
    // cost it a whole turn of every other thread.
    return testsupport::awaitWithin (
               "the simulated unit's flood has delivered nothing",
               [this] (int ms)
               {
                   // The loop keeps waiting only while each hasEnded(ms) that returns false is
                   // matched by a rise in floodDelivered; once the thread ends, it returns true.
                   for (auto delivered = floodDelivered.load(); !flood->hasEnded (ms);)
                   {
                       const auto now = floodDelivered.load();
                       if (now == delivered)
                           return false;
                       delivered = now;
                   }
                   return true;
               },
               timeoutMs) &&
           flood->awaitEnd (timeoutMs);
}
} // namespace simunit
