#pragma once

#include "device/reports/PatchRequests.h"
#include "device/reports/ReadOutReports.h"

// Single messages that report events on the unit: the current patch after a
// query, a save, a move or swap of patches, the unit's lock and factory
// reset, DSP overload and usage, level meters, an algorithm's state, a
// reload of the current patch, a template name, and two free-form messages.
class UnitEventReports : public ReportGroup
{
public:
    UnitEventReports (MIDIMSGProcess& engine, DeviceStores& stores, PatchRequests& requests, ReadOutReports& readOut,
                      const TransferJobs& jobs);

    static constexpr int numMeters = 4;
    // The level meters fall silent (another patch is shown): the listeners
    // hear chainNodeValueChanged (meter, 0) for each, as the unit's meter
    // reports would say it.
    void clearMeters();

private:
    void handleQueryCurrentPatch (const SysEx::FrameView& f);
    void handleMeters (const SysEx::FrameView& f, int firstMeter);
    void handleDeviceLocked();
    void handleMove (const SysEx::FrameView& f);
    void handleSwap (const SysEx::FrameView& f);
    void handleFactoryReset (const SysEx::FrameView& f);
    void handleDeviceText (const SysEx::FrameView& f);
    void handleTemplateName (const SysEx::FrameView& f);

    DeviceStores& stores;
    PatchRequests& requests;
    ReadOutReports& readOut;
    const TransferJobs& jobs;
};

// The host's commands that the unit's event reports answer.
namespace UnitEventCommands
{
// Asks which patch is current; the answer selects it.
Request queryCurrentPatch();
// Saves the edit buffer into the target patch.
Request savePatch (int target);
// Moves a patch to another place of the list, the ones between shifting.
Request movePatch (int from, int to);
Request swapPatches (int a, int b);
// Loads template 0..9 into the current patch; the unit then reloads it.
Request loadTemplate (int index);
// The user has seen the DSP overload report.
Request acknowledgeOverload();
// Asks for the DSP usage at a chain position.
Request askDspUsage (int position);
} // namespace UnitEventCommands
