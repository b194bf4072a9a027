#pragma once

#include "device/engine/Request.h"

// The host's edits of the current patch's chain that no report answers:
// copying, pasting and clearing a slot, resetting the split or mixer, and
// the settings of a chain's input source and output target.
namespace ChainCommands
{
Request slotCopy (int module);
Request slotPaste (int module);
Request slotClear (int module);
Request splitReset();
Request mixerReset();
// Setting 0..1 of chain 0..1's input source or output target.
Request inputSetting (int chain, int param, float value);
Request outputSetting (int chain, int param, float value);
} // namespace ChainCommands
