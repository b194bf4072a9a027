/*
 * Builds the Request objects that start transfers. The asks are raw requests resent until
 * answered, except the global data request, which is sent once after the gate. The announcements
 * send a 32-bit nibble count as nibble-format requests that are also resent. uploadTarget is a
 * single nibble-format 16-bit index with no resending.
 */
#include "device/transfers/TransferCommands.h"

namespace TransferCommands
{
namespace
{
Request ask (CommandCode command, SysEx::Bytes payload)
{
    return Request::raw (command, std::move (payload)).resentUntilAnswered();
}

// The announced length counts the nibbles the bytes travel as.
Request announce (CommandCode command, int byteCount)
{
    SysEx::Bytes length;
    // 2726 bytes, for example, are announced as 5452 nibbles.
    SysEx::appendU32 (length, (juce::uint32)byteCount * 2);
    return Request::nibble (command, length).resentUntilAnswered();
}
} // namespace

Request askPatchData (int patch) { return ask (CMD_PATCH_DATA, SysEx::idx4 (patch)); }
Request askPatchSettings (int patch) { return ask (CMD_PATCH_SETTINGS_DATA, SysEx::idx4 (patch)); }
Request askDspResources() { return ask (CMD_DSP_RESOURCES_DATA, {}); }
Request askGlobalData() { return Request::raw (CMD_GLOBAL_DATA).afterGate().awaitingAnswer(); }

Request uploadTarget (int patch)
{
    SysEx::Bytes payload;
    SysEx::appendU16 (payload, patch);
    return Request::nibble (CMD_UPLOAD_TARGET_PATCH, payload);
}

Request announcePatchData (int byteCount) { return announce (CMD_PATCH_DATA, byteCount); }
Request announceIRData (int byteCount) { return announce (CMD_IR_DATA, byteCount); }
} // namespace TransferCommands
