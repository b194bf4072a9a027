#pragma once

#include "device/records/RecordField.h"

// The unit's global settings as a 952-byte image in its own layout. 16-bit
// fields are int16; the EQ words and the block tail hold 32-bit patterns
// (the EQ words are float32).
class GlobalRecord : public ByteRecord<952>
{
public:
    // Byte 0 is kept uninterpreted; bytes 1..11 are the firmware version text.
    static constexpr TextField deviceInfo{0, 12};
    static constexpr TextField firmwareText{1, 11};
    static constexpr RecordField currentPatch{12, 2};

    static constexpr RecordField inputAType{614, 2};
    static constexpr RecordField inputBType{616, 2};
    static constexpr RecordField outputLevel{618, 2};
    static constexpr RecordField out1Mode{620, 2};
    static constexpr RecordField out2Mode{622, 2};
    static constexpr RecordField bypassMode{624, 2};
    // Signed dB; -61 is shown as "Mute".
    static constexpr RecordField level1{626, 2};
    static constexpr RecordField level2{628, 2};
    static constexpr RecordField level3{630, 2};
    static constexpr RecordField level4{632, 2};
    static constexpr RecordField level5{634, 2};
    static constexpr RecordField usbOut1{636, 2};
    static constexpr RecordField usbOut2{638, 2};
    static constexpr RecordField playMode{640, 2};
    static constexpr RecordField controlJackMode{642, 2};
    // Entry 0: function in "Single FS" mode, entry 1: in "Dual FS" mode.
    static constexpr RecordField fs1Function{644, 2, 2};
    static constexpr RecordField globalValue0F00{648, 2};
    // Entry 1: footswitch 2 in "Dual FS" mode; entry 0 only the unit uses.
    static constexpr RecordField fs2Function{650, 2, 2};
    static constexpr RecordField globalValue1100{654, 2};
    static constexpr RecordField globalValue1200{656, 2};
    static constexpr RecordField initialWaitMode{658, 2};
    static constexpr RecordField midiInSource{660, 2};
    // 0..15 are channels 1..16, 16 is OMNI.
    static constexpr RecordField midiChannel1{662, 2};
    static constexpr RecordField midiChannel2{664, 2};
    static constexpr RecordField midiChannel3{666, 2};
    static constexpr RecordField midiChannel4{668, 2};
    static constexpr RecordField midiSwitch1{670, 2};
    static constexpr RecordField midiSwitch2{672, 2};
    static constexpr RecordField midiSyncSource{674, 2};
    // 31 float32 words, see globalEQParamIndex below.
    static constexpr RecordField globalEQParam{676, 4, 31};
    // Words 31..34 of the settings snapshot.
    static constexpr RecordField globalBlockTail{800, 4, 4};
    static constexpr RecordField globalEQSwitch{816, 2};
    static constexpr RecordField globalValue1800{818, 2};
    static constexpr RecordField globalValue1900{820, 2};
    static constexpr RecordField globalValue1A00{822, 2};
    static constexpr RecordField globalValue1B00{824, 2};
    static constexpr RecordField globalValue1C00{832, 2};
    static constexpr RecordField globalValue1D00{834, 2};
    static constexpr RecordField globalValue1E00{838, 2};
    static constexpr RecordField globalValue1F00{840, 2};
    static constexpr RecordField globalValue2000{842, 2};
    static constexpr RecordField globalValue2100{844, 2};
    static constexpr RecordField globalValue2200{846, 2};
    // The unit gives no counts for these tables: each runs up to the next field.
    static constexpr RecordField globalTable1A00{848, 2, 3};
    static constexpr RecordField globalTable1B00{854, 2, 3};
    static constexpr RecordField globalTable1C00{860, 2, 2};
    static constexpr RecordField globalTable1D00{864, 2, 3};
    static constexpr RecordField globalTable1E00{870, 2, 3};
    static constexpr RecordField globalTable1F00{876, 2, 34};
    static constexpr RecordField generalSwitch{944, 2};

    // The settings snapshot: 35 words, EQ parameters then the block tail.
    static constexpr int numBlockWords = 35;
    static constexpr RecordEntry blockWord (int k)
    {
        return k < globalEQParam.count0 ? globalEQParam.at (k) : globalBlockTail.at (k - globalEQParam.count0);
    }

    juce::String getFirmwareVersionText() const { return getText (firmwareText); }
};

// The eight bands of the global EQ, as numbered in the EQ parameter layout.
enum EQ_BAND_TYPE
{
    EQ_LOW_CUT = 0,
    EQ_LOW_SHELF,
    EQ_BAND1,
    EQ_BAND2,
    EQ_BAND3,
    EQ_BAND4,
    EQ_HIGH_SHELF,
    EQ_HIGH_CUT,
};

enum class EQValue
{
    on,
    frequency,
    q,
    gain,
};

// Index 0..30 into globalEQParam of one value of one band, or -1 when the band
// has no such value (the cut bands have no gain).
constexpr int globalEQParamIndex (int band, EQValue value)
{
    const int v = (int)value;
    if (band == EQ_LOW_CUT)
        return v < 3 ? v : -1;
    if (band == EQ_HIGH_CUT)
        return v < 3 ? 27 + v : -1;
    if (band >= EQ_LOW_SHELF && band <= EQ_HIGH_SHELF)
        return 3 + 4 * (band - 1) + v;
    return -1;
}

// The EQ output level's index in globalEQParam.
constexpr int globalEQLevel = 30;

// The ten effect-chain template names, 12 bytes each: 0..4 factory, 5..9 user.
class TemplateNameTable : public ByteRecord<120>
{
public:
    static constexpr int numTemplates = 10;
    static constexpr int firstUserTemplate = 5;
    static constexpr TextField names{0, 12, numTemplates};

    juce::String getName (int index) const { return getText (names.at (index)); }
    bool setName (int index, const juce::String& name) { return setText (names.at (index), name); }
};
