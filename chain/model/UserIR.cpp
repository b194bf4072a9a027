/*
 * Converts user IR numbers to and from algorithm codes and catalogue names, and reads a name
 * record's text for display.
 */
#include "chain/model/UserIR.h"

#include "device/records/RecordField.h"
#include "device/stores/ZDIRManager.h"

namespace UserIR
{
int numberFromCode (int algorithmCode) noexcept
{
    // Codes run consecutively from firstCode, so firstCode + 3 is IR 3.
    const int n = algorithmCode - firstCode;
    return n >= 0 && n < count ? n : -1;
}

int numberFromName (const juce::String& algorithmName)
{
    static const juce::String prefix ("User IR ");
    if (!algorithmName.startsWith (prefix))
        return -1;
    const auto digits = algorithmName.substring (prefix.length());
    // "User IR 1" gives 0; "User IR 0" and "User IR 51" give -1.
    if (digits.isEmpty() || !digits.containsOnly ("0123456789") || digits.length() > 3)
        return -1;
    const int n = digits.getIntValue() - 1;
    return n >= 0 && n < count ? n : -1;
}

juce::String displayedName (const IRNameRecord& record)
{
    const auto* bytes = record.textBytes (IRNameRecord::text);
    return bytes != nullptr ? DeviceText::read (bytes, 16) : juce::String();
}
} // namespace UserIR
