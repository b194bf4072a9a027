#pragma once

#include "device/reports/ReportGroup.h"
#include "device/transfers/TransferJobs.h"

// The sequential read-out after the handshake: template names, style names,
// every patch's style, the user IR names, every patch's name, then the
// request for the DSP resources. Each reply stores its entry; only the reply
// to the registered, outstanding request sends the next one, so a repeated
// or late reply cannot fork the chain.
class ReadOutReports : public ReportGroup
{
public:
    ReadOutReports (MIDIMSGProcess& engine, DeviceStores& stores, PartialNameRead& partialRead);

    // Locks the unit's screen and asks for template name 0.
    void start();
    // The user asked for the unit's data again: its lock is forgotten, the
    // read-out starts and the listeners hear presetEdited (true).
    void reload();
    // Reads the IR names again and stops after the last one.
    void startIRNamesOnly();
    // Whether the running read stops after the IR names.
    bool irNamesOnlyRefresh() const noexcept { return irNamesOnly; }
    // The pending transfers were dropped: a later IR names read goes on.
    void dropIRNamesOnlyRefresh() noexcept { irNamesOnly = false; }
    // As just built.
    void reset()
    {
        irNamesOnly = false;
        dropPostedCalls();
    }

    struct Step
    {
        CommandCode command;
        int first, last;
        // The request for entry `index` of the step.
        Request (*ask) (int index);
    };
    static const Step steps[5];

private:
    void handleReply (const Step& step, const SysEx::FrameView& f);
    bool store (const Step& step, int index, const SysEx::FrameView& f);
    void finishStep (const Step& step);
    void postProgress (TRANSMISSION_TYPE type, int index, int total);

    DeviceStores& stores;
    PartialNameRead& partialRead;
    bool irNamesOnly = false;
};

// The host's commands that the read-out's replies answer. Each ask is
// repeated until its reply comes.
namespace ReadOutCommands
{
Request askTemplateName (int index);
Request askStyleName (int style);
Request askPatchStyle (int patch);
Request askIRName (int slot);
// The names of the read-out, patch by patch.
Request askPatchNameInOrder (int patch);

// Gives the patch a style.
Request patchStyle (int patch, int style);
// Renames a user style: its stored bytes as they are.
Request styleName (int style, const std::vector<std::uint8_t>& stored);
// Renames a user IR slot: the name in 32 bytes, zeros after a shorter one,
// a longer one clipped.
Request irName (int slot, const juce::String& name);
} // namespace ReadOutCommands
