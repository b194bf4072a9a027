/*
 * Names the 32-bit command codes that the simulated unit model files its reports under. The enum
 * is unnamed and sits inside simunit::code, so each value converts directly to the std::uint32_t
 * that Report::code and the global maps take.
 */
#pragma once

#include <cstdint>

namespace simunit
{
// The command codes the simulated unit's model answers and reports with,
// from the unit's command tables.
namespace code
{
enum : std::uint32_t
{
    currentPatch = 0x00000000,
    queryCurrentPatch = 0x00000001,
    // eqSwitch also appears in UnitModel::singleGlobalCodes, so its value lives in globalValues
    // beside the other single settings, and resetEQ writes it there.
    eqSwitch = 0x00001700,
    patchVolume = 0x00002500,
    patchTempo = 0x00002600,
    splitPos = 0x00002700,
    mixerPos = 0x00002800,
    patch2900 = 0x00002900,
    patch2B00 = 0x00002B00,
    // patchStyleReply answers under patchStyle with the patch index first, while a download's
    // style report goes under patch3701 with no index.
    patchStyle = 0x00003700,
    patch3701 = 0x00003701,
    patch3C00 = 0x00003C00,
    savePatch = 0x00004400,
    patchMove = 0x00004A00,
    irDelete = 0x00004900,
    patchSwap = 0x00004B00,
    patchClear = 0x00004D00,
    splitMode = 0x00005100,
    eqValue = 0x01000000,
    assignModule = 0x01000200,
    assignModuleType = 0x01000300,
    assignAlgorithm = 0x01000400,
    assignParam = 0x01000500,
    assignSwitch = 0x01000600,
    moduleSelect = 0x01000900,
    moduleAlgorithm = 0x01000A00,
    moduleParameter = 0x01000B00,
    moduleSwitch = 0x01000C00,
    chainIO0D00 = 0x01000D00,
    chainIO0F01 = 0x01000F01,
    reloadCurrentPatch = 0x01002000,
    expModule = 0x01001300,
    expModuleType = 0x01001400,
    expAlgorithm = 0x01001500,
    expParam = 0x01001600,
    expMin = 0x01001700,
    expMax = 0x01001800,
    expCurve = 0x01001900,
    deviceInfo = 0x02000001,
    globalBlock = 0x02000200,
    patchName = 0x02000400,
    patchNameSeq = 0x02000401,
    switchTargets = 0x02000500,
    inputParamsBlock = 0x02000A00,
    outputParamsBlock = 0x02000B00,
    splitParamsBlock = 0x02000C00,
    mixerParamsBlock = 0x02000D00,
    chainOrder = 0x02000F00,
    author = 0x02001000,
    note = 0x02001100,
    templateNames = 0x02001400,
    styleName = 0x02001500,
    templateName = 0x02001600,
    irName = 0x02001700,
    patchData = 0x03000300,
    dspResources = 0x03000900,
};
} // namespace code
} // namespace simunit
