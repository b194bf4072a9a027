/*
 * Builds each shared name list once, in a function-local static, so every caller gets the same
 * array.
 */
#include "constants/AppConstants.h"

namespace AppConstants
{
const juce::StringArray& presetSlotNames()
{
    static const juce::StringArray list = []
    {
        juce::StringArray names;
        names.ensureStorageAllocated (300);
        for (int i = 0; i < 300; ++i)
            names.add ("P" + juce::String (i / 3).paddedLeft ('0', 2) + "-" + juce::String (i % 3 + 1));
        return names;
    }();
    return list;
}

const juce::StringArray& twoDigitNumbers()
{
    static const juce::StringArray list = []
    {
        juce::StringArray numbers;
        for (int i = 1; i <= 20; ++i)
            numbers.add (juce::String (i).paddedLeft ('0', 2));
        return numbers;
    }();
    return list;
}
} // namespace AppConstants
