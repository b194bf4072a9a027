#pragma once

#include "device/engine/Request.h"

#include <vector>

// The host's edits of the unit's libraries that no report answers: copying
// and clearing patches, naming a user template, deleting a user IR.
namespace LibraryCommands
{
Request copyPatch (int source, int target);
// The patch becomes "Empty".
Request clearPatch (int patch);
// Names template entry 5..9: its stored bytes as they are.
Request templateName (int entry, const std::vector<std::uint8_t>& stored);
// The user IR slot gets its default name back.
Request deleteIR (int slot);
} // namespace LibraryCommands
