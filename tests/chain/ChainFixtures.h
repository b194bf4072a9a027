#pragma once

#include "chain/ZDInputOutputView.h"
#include "simunit/DataLinkRig.h"
#include "widgets/WidgetFixtures.h"

namespace chaintest
{
// A live device context on the simulated unit, connected without a
// read-out, with the unit taking the routing edits it is sent and the
// listener events written down.
struct RoutingRig : simunit::DataLinkRig
{
    RoutingRig()
    {
        device.makeLive();
        for (std::uint32_t code : {0x01000D00u, 0x01000E00u, 0x01000F00u, 0x01001000u})
            unit.ignoreRequest (code);
        connectQuietly();
        unit.clearLog();
        heard.events.clear();
    }

    // The routing frames the unit received, decoded by its own reader:
    // "01000F00: 00 00 00 00 00 01".
    juce::StringArray framesReceived() const
    {
        juce::StringArray frames;
        for (const auto& r : unit.receivedFrames())
            frames.add (testsupport::hexCode (r.frame.command).toUpperCase() + ": " +
                        testsupport::hexBytes (r.frame.payload, " "));
        return frames;
    }

    PatchRecord& edit() { return presets.editBuffer; }

    testsupport::EventRecorder heard{engine};
};

// Writes every block's choice-change into the same list as the device
// events, so their order shows.
struct BlockListener : ZDInputOutputViewListener
{
    explicit BlockListener (testsupport::EventRecorder& r) : recorder (r) {}
    void inputOutputChanged (ZDInputOutputView* block, juce::ComboBox* box) override
    {
        recorder.add ("inputOutputChanged " + juce::String (block->index) + " " + juce::String (box->getSelectedId()));
    }
    testsupport::EventRecorder& recorder;
};
} // namespace chaintest
