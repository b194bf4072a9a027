#pragma once

#include "device/engine/MIDIMSGProcess.h"
#include "device/records/GlobalRecord.h"
#include "settings/model/EQResponse.h"

// The Global EQ page's road to the unit: each edit is one request, sent at
// once. The EQ values reach the record only through the unit's reports; the
// master switch writes its word itself. Message thread only.
class GlobalEQEdits
{
public:
    GlobalEQEdits (MIDIMSGProcess& engine, GlobalRecord& record);

    // One of the 31 parameters, as the page computed it.
    void sendValue (int param, float value);
    // The master switch: the request, then the record's word.
    void setSwitch (bool on);
    // The unit's own EQ; the controls follow its reports.
    void reset();

    // What a handle drag to top-left (x, y) in its area sends: the frequency
    // (never above 20 kHz) and, for a shelf or peaking band, the gain.
    struct Drag
    {
        float freq = 0.0f;
        float sentFreq = 0.0f;
        float gain = 0.0f;
        bool hasGain = false;
    };
    static Drag dragOf (int band, float x, float y, const EQPlotGeometry& geometry);
    // The gain first, then the frequency; nothing for a band outside 0..7.
    void sendDrag (int band, const Drag& drag);

private:
    MIDIMSGProcess& engine;
    GlobalRecord& record;
};
