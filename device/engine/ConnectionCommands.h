#pragma once

#include "device/engine/Request.h"

// The host's requests of the connection itself; the engine decodes the
// unit's answers to the first two.
namespace ConnectionCommands
{
// Asks the unit to answer the handshake of this connection.
Request handshake();
// Asks whether the unit is ready; repeated until it answers.
Request queryReady();
// Whether a request the link gave up (MIDIListener::requestGivenUp) was
// queryReady's.
bool isQueryReady (int command) noexcept;
// Holds (true) or releases (false) the unit's screen while the host works.
Request screenLock (bool held);
// The unit restarts in its update mode and leaves the connection.
Request enterUpdateMode();
} // namespace ConnectionCommands
