/*
 * Builds the connection requests, and of these only queryReady is resent until the unit answers;
 * screenLock carries its flag as a 16-bit value, 1 held and 0 released, through Request::nibble.
 */
#include "device/engine/ConnectionCommands.h"

namespace ConnectionCommands
{
Request handshake() { return Request::raw (CMD_HANDSHAKE); }

Request queryReady() { return Request::raw (CMD_QUERY_READY).resentUntilAnswered(); }

bool isQueryReady (int command) noexcept { return (CommandCode)command == CMD_QUERY_READY; }

Request screenLock (bool held)
{
    SysEx::Bytes payload;
    SysEx::appendU16 (payload, held ? 1 : 0);
    return Request::nibble (CMD_SCREEN_LOCK, payload);
}

Request enterUpdateMode() { return Request::nibble (CMD_ENTER_UPDATE_MODE, {}); }
} // namespace ConnectionCommands
