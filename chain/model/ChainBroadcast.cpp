/*
 * Sends presetEdited with true through the engine's listener broadcast.
 */
#include "chain/model/ChainBroadcast.h"

#include "device/engine/MIDIMSGProcess.h"

namespace ChainBroadcast
{
void presetEdited (MIDIMSGProcess& engine) { engine.broadcast<&MIDIListener::presetEdited> (true); }
} // namespace ChainBroadcast
