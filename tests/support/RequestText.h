/*
 * Turns requests into one-line text for expectations: the command as eight upper-case hex digits,
 * " raw:" for the raw format or ":" for any other, then the payload bytes spaced.
 */
#pragma once

#include "device/engine/Request.h"
#include "support/Hex.h"

#include <vector>

namespace testsupport
{
// "01000B00 raw: 00 03 ..." or "01000B00: ..." for a NIBBLE request.
inline juce::String describe (const Request& r)
{
    return hexCode (r.command).toUpperCase() + (r.format == SysEx::FORMAT_RAW ? " raw: " : ": ") +
           hexBytes (r.payload.getRawDataPointer(), (std::size_t)r.payload.size(), " ");
}

inline juce::StringArray describe (const std::vector<Request>& requests)
{
    juce::StringArray out;
    for (const auto& r : requests)
        out.add (describe (r));
    return out;
}
} // namespace testsupport
