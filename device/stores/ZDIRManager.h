#pragma once

#include "device/records/RecordField.h"

#include <juce_events/juce_events.h>

// One user IR name: 32 bytes of text.
class IRNameRecord : public ByteRecord<32>
{
public:
    static constexpr TextField text{0, 32};

    juce::String getName() const { return getText (text); }
};

// The names of the unit's 50 user IR slots. Entry e is user IR e + 1 and the
// unit's slot number e + 30, the number its messages carry.
class ZDIRManager
{
public:
    static constexpr int numUserIRs = 50;
    static constexpr int firstUserSlot = 30;
    static constexpr int lastUserSlot = firstUserSlot + numUserIRs - 1;

    // Every entry starts with its default name.
    ZDIRManager();
    ~ZDIRManager();

    // Back to the state just after construction, in place.
    void reset();

    static bool isUserSlot (int slot) noexcept { return slot >= firstUserSlot && slot <= lastUserSlot; }
    // "User IR 1" .. "User IR 50".
    static juce::String defaultName (int slot);

    // The entry of a user slot 30..79; null for any other slot number.
    IRNameRecord* findSlot (int slot) noexcept;
    const IRNameRecord* findSlot (int slot) const noexcept;

    // Empty for a slot without an entry.
    juce::String getName (int slot) const;
    // Stores the new name (at most 32 characters, low 8 bits of each) as a
    // rename does; false, nothing changed, for a slot without an entry.
    bool rename (int slot, const juce::String& newName);
    // Puts the slot's default name back, as deleting its IR does.
    bool resetToDefault (int slot);

private:
    std::array<IRNameRecord, numUserIRs> names;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZDIRManager)
};
