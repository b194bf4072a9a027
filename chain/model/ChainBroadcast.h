#pragma once

class MIDIMSGProcess;

// The chain editor tells every device listener of its edits through the
// engine's one listener walk (last registered first, the list re-read after
// each call). These name the two broadcasts it makes.
namespace ChainBroadcast
{
void presetEdited (MIDIMSGProcess& engine);
void chainLayoutChanged (MIDIMSGProcess& engine);
} // namespace ChainBroadcast
