#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace testsupport
{
// A command code as eight lower-case hex digits: "03000300".
inline juce::String hexCode (std::uint32_t code)
{
    return juce::String::toHexString ((juce::int64)code).paddedLeft ('0', 8);
}

// Bytes as upper-case hex pairs with `separator` between them: "F0 21 25".
inline juce::String hexBytes (const std::uint8_t* data, std::size_t size, const char* separator = "")
{
    juce::String out;
    for (std::size_t i = 0; i < size; ++i)
    {
        if (i > 0)
            out << separator;
        out << juce::String::toHexString ((int)data[i]).paddedLeft ('0', 2).toUpperCase();
    }
    return out;
}

template <typename Container>
juce::String hexBytes (const Container& bytes, const char* separator = "")
{
    return hexBytes (reinterpret_cast<const std::uint8_t*> (bytes.data()), (std::size_t)bytes.size(), separator);
}
} // namespace testsupport
