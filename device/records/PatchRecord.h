#pragma once

#include "device/records/RecordField.h"

// One patch as the unit lays it out: 3865 bytes. 16-bit fields are int16;
// 32-bit fields hold an int32 or the bits of a float32, as noted.
class PatchRecord : public ByteRecord<3865>
{
public:
    static constexpr int numControlAssigns = 3;
    static constexpr int numChainPositions = 12;
    static constexpr int numModules = 12;
    static constexpr int numParams = 25;
    static constexpr int numChains = 2;
    static constexpr int numInputSources = 7;
    static constexpr int numOutputTargets = 3;
    static constexpr int numCtrlExpTargets = 4;

    static constexpr TextField name{0, 16};
    static constexpr RecordField volume{16, 2};
    static constexpr RecordField tempo{18, 2};
    // Control assignment i = 0..2.
    static constexpr RecordField controlAssignModule{20, 2, numControlAssigns};
    static constexpr RecordField controlAssignModuleType{26, 2, numControlAssigns};
    static constexpr RecordField controlAssignAlgorithm{32, 4, numControlAssigns};
    static constexpr RecordField controlAssignParam{44, 2, numControlAssigns};
    // -1 = off.
    static constexpr RecordField controlAssignSwitch{50, 2, numControlAssigns};
    // Chain position k (A1..A6 = 0..5, B1..B6 = 6..11) -> module index.
    static constexpr RecordField chainOrder{56, 2, numChainPositions};
    // Module m = 0..11.
    static constexpr RecordField moduleType{80, 2, numModules};
    // int32; -1 = empty.
    static constexpr RecordField algorithmCode{104, 4, numModules};
    // float32, indexed (module, parameter).
    static constexpr RecordField moduleParams{152, 4, numModules, numParams};
    static constexpr RecordField moduleOn{1352, 2, numModules};
    // int32 per chain c = 0..1: the selected input source 0..6.
    static constexpr RecordField inputSource{1376, 4, numChains};
    // float32, indexed (chain, input source, parameter).
    static constexpr RecordField inputParams{1384, 4, numChains, numInputSources, numParams};
    // int32 per chain: the selected output destination 0..2.
    static constexpr RecordField outputTarget{2784, 4, numChains};
    // float32, indexed (chain, output destination, parameter).
    static constexpr RecordField outputParams{2792, 4, numChains, numOutputTargets, numParams};
    static constexpr RecordField splitPosition{3392, 2};
    static constexpr RecordField mixerPosition{3394, 2};
    // 0 "MODE I", 1 "MODE II".
    static constexpr RecordField splitMode{3396, 2};
    static constexpr RecordField splitParams{3400, 4, numParams};
    static constexpr RecordField mixerParams{3500, 4, numParams};
    static constexpr RecordField patchValue3C00{3600, 2};
    // CTRL/EXP target j = 0..3.
    static constexpr RecordField ctrlExpTargetModule{3602, 2, numCtrlExpTargets};
    static constexpr RecordField ctrlExpTargetModuleType{3610, 2, numCtrlExpTargets};
    static constexpr RecordField ctrlExpTargetAlgorithm{3618, 4, numCtrlExpTargets};
    static constexpr RecordField ctrlExpTargetParam{3634, 2, numCtrlExpTargets};
    static constexpr RecordField ctrlExpTargetMin{3642, 4, numCtrlExpTargets};
    static constexpr RecordField ctrlExpTargetMax{3658, 4, numCtrlExpTargets};
    // A CTRL_EXP_CURVE number held as float32.
    static constexpr RecordField ctrlExpTargetCurve{3674, 4, numCtrlExpTargets};
    static constexpr RecordField patchValue2900{3690, 2};
    static constexpr RecordField patchValue2B00{3692, 2};
    // One on/off flag per chain position.
    static constexpr RecordField ctrlSwitchTargets{3694, 2, numChainPositions};
    static constexpr TextField author{3718, 20};
    // Index 0..59 into the style names.
    static constexpr RecordField style{3738, 2};
    static constexpr TextField note{3740, 50};
    // 1 once the whole patch has been read from the unit, 0 while only its
    // name and style are known. Not part of what the unit sends.
    static constexpr RecordField dataLoaded{3864, 1};

    bool isDataLoaded() const { return get (dataLoaded) != 0; }
    void setDataLoaded (bool loaded) { set (dataLoaded, loaded ? 1 : 0); }

    juce::String getName() const { return getText (name); }
};

// One patch-style name: 10 bytes of text.
class StyleNameRecord : public ByteRecord<10>
{
public:
    static constexpr TextField text{0, 10};

    juce::String getName() const { return getText (text); }
    bool setName (const juce::String& newName) { return setText (text, newName); }
};
