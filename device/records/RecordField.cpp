#include "device/records/RecordField.h"

// Reads at most `length` bytes: "A\0B\xF7C" reads as "AB".
juce::String DeviceText::read (const std::uint8_t* bytes, int length)
{
    juce::String text;
    for (int i = 0; i < length; ++i)
    {
        const auto b = bytes[i];
        if (b == 0xF7)
            break;
        if (b >= 32 && b <= 126)
            text += (juce::juce_wchar)b;
    }
    return text;
}
