#pragma once

#include "device/engine/MIDIMSGProcess.h"
#include "device/stores/PresetManager.h"
#include "device/stores/ZDGlobalManager.h"
#include "device/stores/ZDIRManager.h"

#include <memory>
#include <vector>

// The stores the unit's reports write.
struct DeviceStores
{
    PresetManager& presets;
    ZDGlobalManager& globals;
    ZDIRManager& irs;
};

// A group of the unit's reports plugged into the engine: it takes its codes
// while it lives and gives them back when it goes. Handlers get the frame as
// received and read fields only within its real payload; a report too short
// for its fields, or naming an entry that does not exist, is dropped whole.
class ReportGroup
{
public:
    // Calls the group posted before are dropped (a reset of its link).
    void dropPostedCalls() noexcept { ++postGeneration; }

    virtual ~ReportGroup();

protected:
    explicit ReportGroup (MIDIMSGProcess& engine);

    using Handler = std::function<void (const SysEx::FrameView&)>;
    void handle (std::initializer_list<CommandCode> commands, MIDIMSGProcess::HandlerGate gate, Handler handler);
    // For the few reports that need the message as it arrived.
    void handle (std::initializer_list<CommandCode> commands, MIDIMSGProcess::HandlerGate gate,
                 MIDIMSGProcess::FrameHandler handler);
    // Runs later on the message thread, unless this group is gone by then.
    void post (std::function<void()> call);

    bool isIdle() const noexcept { return engine.transmissionState() == TRANSMISSION_IDLE; }
    // Whether a reply answers the request that is registered and still being
    // repeated: only such a reply may move a request chain on.
    bool isOutstanding (CommandCode command, int index) const;
    bool isOutstanding (CommandCode command) const;

    MIDIMSGProcess& engine;

private:
    std::vector<CommandCode> commands;
    int postGeneration = 0;

    // Posted calls hold the group weakly, so none reaches a group that is gone.
    JUCE_DECLARE_WEAK_REFERENCEABLE (ReportGroup)
    JUCE_DECLARE_NON_COPYABLE (ReportGroup)
};

namespace ReportPayload
{
inline bool has (const SysEx::FrameView& f, int nibbles) noexcept { return f.payloadSize() >= nibbles; }

// The text bytes carried as nibble pairs from `firstNibble`: at most
// `maxBytes`, ending after the first zero byte. False when the payload ends
// before the text does.
bool readTerminatedText (const SysEx::FrameView& f, int firstNibble, int maxBytes, std::vector<std::uint8_t>& out);
// Exactly `count` bytes; false when the payload is too short.
bool readBytes (const SysEx::FrameView& f, int firstNibble, int count, std::vector<std::uint8_t>& out);
} // namespace ReportPayload
