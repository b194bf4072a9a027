/*
 * Stores the names of the 50 user IR slots, 30..79. A slot number maps to entry slot minus 30, and
 * any other slot gets null, an empty name or false. Renames and resets both write through the
 * record's text field.
 */
#include "device/stores/ZDIRManager.h"

ZDIRManager::ZDIRManager() { reset(); }

ZDIRManager::~ZDIRManager() = default;

void ZDIRManager::reset()
{
    // The default names are made once; a reset copies them.
    static const auto defaults = []
    {
        std::array<IRNameRecord, numUserIRs> table;
        for (int e = 0; e < numUserIRs; ++e)
            table[(size_t)e].setText (IRNameRecord::text, defaultName (e + firstUserSlot));
        return table;
    }();
    names = defaults;
}

juce::String ZDIRManager::defaultName (int slot) { return "User IR " + juce::String (slot - firstUserSlot + 1); }

IRNameRecord* ZDIRManager::findSlot (int slot) noexcept
{
    return isUserSlot (slot) ? &names[(size_t)(slot - firstUserSlot)] : nullptr;
}

const IRNameRecord* ZDIRManager::findSlot (int slot) const noexcept
{
    return isUserSlot (slot) ? &names[(size_t)(slot - firstUserSlot)] : nullptr;
}

juce::String ZDIRManager::getName (int slot) const
{
    const auto* entry = findSlot (slot);
    return entry != nullptr ? entry->getName() : juce::String();
}

bool ZDIRManager::rename (int slot, const juce::String& newName)
{
    auto* entry = findSlot (slot);
    return entry != nullptr && entry->setText (IRNameRecord::text, newName);
}

// Works through rename, so a slot outside 30..79 returns false and nothing changes.
bool ZDIRManager::resetToDefault (int slot) { return rename (slot, defaultName (slot)); }
