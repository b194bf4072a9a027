#pragma once

#include "device/engine/Request.h"

// The host's requests that start a bulk transfer, and its upload
// announcements. Their data comes and goes through the bulk transfer, so no
// report group decodes these codes.
namespace TransferCommands
{
// Asks for a patch's data; repeated until the transfer begins.
Request askPatchData (int patch);
// Asks for a patch's settings; repeated until the transfer begins.
Request askPatchSettings (int patch);
// Asks for the DSP resources; repeated until the transfer begins.
Request askDspResources();
// Asks for the global data once the unit is ready, sent once and given up
// without an answer as a repeated request would be.
Request askGlobalData();

// Names the patch the next patch upload writes.
Request uploadTarget (int patch);
// Announces an upload of `byteCount` bytes of patch data, or of IR data; each
// is repeated until the unit is ready for the first packet.
Request announcePatchData (int byteCount);
Request announceIRData (int byteCount);
} // namespace TransferCommands
