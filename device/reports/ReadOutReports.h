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
