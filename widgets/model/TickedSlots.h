#pragma once

#include <juce_core/juce_core.h>

// The rows ticked in a list of target slots (the user IR slots, the patch
// slots of an import), in the order they were ticked, no row twice, and
// their pairing with the files to load: the lowest slot takes the first file.
class TickedSlots
{
public:
    explicit TickedSlots (int numSlots) : count (numSlots) {}

    // A row outside the list is ignored.
    void set (int row, bool ticked)
    {
        if (!juce::isPositiveAndBelow (row, count))
            return;
        if (ticked)
            rows.addIfNotAlreadyThere (row);
        else
            rows.removeFirstMatchingValue (row);
    }
    // Every row (those ticked before keep their places first), or none.
    void setAll (bool ticked)
    {
        if (!ticked)
            rows.clear();
        for (int row = 0; ticked && row < count; ++row)
            rows.addIfNotAlreadyThere (row);
    }

    bool contains (int row) const { return rows.contains (row); }
    int size() const noexcept { return rows.size(); }
    const juce::Array<int>& inTickOrder() const noexcept { return rows; }

    struct Pairs
    {
        juce::Array<short> slots;
        juce::Array<juce::File> files;
    };
    // The ticked rows in ascending order, each with the file at its place;
    // rows beyond the files are left out.
    Pairs pairWith (const juce::Array<juce::File>& files) const
    {
        auto sorted = rows;
        sorted.sort();
        Pairs pairs;
        for (int i = 0; i < sorted.size() && i < files.size(); ++i)
        {
            pairs.slots.add ((short)sorted[i]);
            pairs.files.add (files[i]);
        }
        return pairs;
    }

private:
    int count;
    juce::Array<int> rows;
};
