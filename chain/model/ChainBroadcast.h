#pragma once

class MIDIMSGProcess;

// The chain editor tells every device listener of its edits through the
// engine's one listener walk (last registered first, the list re-read after
// each call).
namespace ChainBroadcast
{
void presetEdited (MIDIMSGProcess& engine);
} // namespace ChainBroadcast
