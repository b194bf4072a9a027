/*
 * Builds the host's library commands as requests through Request::nibble, one command code each.
 * Every payload starts with a patch, slot or entry index through SysEx::appendU16; a copy adds the
 * target after the source.
 */
#include "device/reports/LibraryCommands.h"

namespace LibraryCommands
{
Request copyPatch (int source, int target)
{
    SysEx::Bytes payload;
    SysEx::appendU16 (payload, source);
    SysEx::appendU16 (payload, target);
    return Request::nibble (CMD_PATCH_COPY, payload);
}

Request clearPatch (int patch)
{
    SysEx::Bytes payload;
    SysEx::appendU16 (payload, patch);
    return Request::nibble (CMD_PATCH_CLEAR, payload);
}

Request templateName (int entry, const std::vector<std::uint8_t>& stored)
{
    // The entry, then the text's length, then the text.
    SysEx::Bytes payload;
    SysEx::appendU16 (payload, entry);
    // The length is the byte count of `stored` as passed, so an empty name sends length 0 and no
    // text.
    SysEx::appendU16 (payload, (int)stored.size());
    for (auto b : stored)
        payload.add (b);
    return Request::nibble (CMD_TEMPLATE_NAME, payload);
}

Request deleteIR (int slot)
{
    SysEx::Bytes payload;
    SysEx::appendU16 (payload, slot);
    return Request::nibble (CMD_IR_DELETE, payload);
}
} // namespace LibraryCommands
