/*
 * Builds nibble-encoded requests that edit an effect chain. The slot commands carry the module as
 * a 16-bit value, the split and mixer resets carry nothing, and the input and output settings
 * share one payload layout under different commands.
 */
#include "device/reports/ChainCommands.h"

namespace ChainCommands
{
namespace
{
Request ofModule (CommandCode command, int module)
{
    SysEx::Bytes payload;
    SysEx::appendU16 (payload, module);
    return Request::nibble (command, payload);
}

Request setting (CommandCode command, int chain, int param, float value)
{
    SysEx::Bytes payload;
    SysEx::appendU16 (payload, chain);
    // Only the low byte of `param` is sent, still as 16 bits, so param 0x105 goes out as 5.
    SysEx::appendU16 (payload, param & 0xFF);
    SysEx::appendF32 (payload, value);
    return Request::nibble (command, payload);
}
} // namespace

Request slotCopy (int module) { return ofModule (CMD_SLOT_COPY, module); }
Request slotPaste (int module) { return ofModule (CMD_SLOT_PASTE, module); }
Request slotClear (int module) { return ofModule (CMD_SLOT_CLEAR, module); }
Request splitReset() { return Request::nibble (CMD_SPLIT_RESET, {}); }
Request mixerReset() { return Request::nibble (CMD_MIXER_RESET, {}); }

Request inputSetting (int chain, int param, float value) { return setting (CMD_CHAIN_IO_0E00, chain, param, value); }
Request outputSetting (int chain, int param, float value) { return setting (CMD_CHAIN_IO_1000, chain, param, value); }
} // namespace ChainCommands
