/*
 * Sends the Global EQ page's edits to the engine as commands. dragOf turns a handle's top-left
 * into values through EQPlotGeometry, and sendDrag then sends each value through sendValue.
 */
#include "settings/model/GlobalEQEdits.h"

#include "device/reports/GlobalReports.h"

GlobalEQEdits::GlobalEQEdits (MIDIMSGProcess& e, GlobalRecord& r) : engine (e), record (r) {}

void GlobalEQEdits::sendValue (int param, float value)
{
    // An index outside the EQ parameter field, negative ones included, sends nothing.
    if (param >= 0 && param < GlobalRecord::globalEQParam.count0)
        engine.send (GlobalCommands::eqValue (param, value));
}

void GlobalEQEdits::setSwitch (bool on)
{
    engine.send (GlobalCommands::eqSwitch (on));
    record.set (GlobalRecord::globalEQSwitch, on ? 1 : 0);
}

void GlobalEQEdits::reset() { engine.send (GlobalCommands::eqReset()); }

GlobalEQEdits::Drag GlobalEQEdits::dragOf (int band, float x, float y, const EQPlotGeometry& geometry)
{
    Drag d;
    d.freq = geometry.frequencyAt (x);
    // frequencyAt can go past 20 kHz for a left beyond (int)(490 r), so the sent value is held at
    // 20 kHz.
    d.sentFreq = d.freq > EQResponse::maxFreq ? EQResponse::maxFreq : d.freq;
    d.hasGain = !EQResponse::isCut (band);
    d.gain = d.hasGain ? geometry.gainAt (band, y) : 0.0f;
    return d;
}

void GlobalEQEdits::sendDrag (int band, const Drag& drag)
{
    if (band < 0 || band >= EQ_NUM_BANDS)
        return;
    if (drag.hasGain)
        sendValue (globalEQParamIndex (band, EQValue::gain), drag.gain);
    sendValue (globalEQParamIndex (band, EQValue::frequency), drag.sentFreq);
}
