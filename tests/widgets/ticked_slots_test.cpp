/*
 * TickedSlots keeps the rows ticked out of a fixed row count, in the order they were ticked. The
 * tests tick, untick, tick all and clear rows, and then pair the ticked rows with a list of files.
 * Pairing must leave the tick order unchanged.
 */
#include "widgets/model/TickedSlots.h"

#include <gtest/gtest.h>

TEST (TickedSlots, KeepsTheTickingOrderOnceEachAndIgnoresRowsOutsideTheList)
{
    TickedSlots ticks (5);
    // The second 3 is a duplicate and -1 and 5 lie outside rows 0..4, so only 3, 0 and 4 are kept.
    for (int row : {3, 0, 3, -1, 5, 4})
        ticks.set (row, true);
    EXPECT_EQ (ticks.inTickOrder(), juce::Array<int> ({3, 0, 4}));
    ticks.set (0, false);
    ticks.set (2, false); // never ticked
    EXPECT_EQ (ticks.inTickOrder(), juce::Array<int> ({3, 4}));
    EXPECT_TRUE (ticks.contains (4));
    EXPECT_FALSE (ticks.contains (0));

    // All: the rows ticked before stay first.
    ticks.setAll (true);
    // setAll appends the unticked rows in ascending order after the ones already ticked.
    EXPECT_EQ (ticks.inTickOrder(), juce::Array<int> ({3, 4, 0, 1, 2}));
    ticks.setAll (false);
    EXPECT_EQ (ticks.size(), 0);
}

TEST (TickedSlots, TheLowestSlotTakesTheFirstFileAndSlotsBeyondTheFilesAreLeftOut)
{
    const juce::Array<juce::File> files{juce::File ("/a.wav"), juce::File ("/b.wav")};
    struct Case
    {
        juce::Array<int> ticked;
        juce::Array<short> slots;
        juce::StringArray names;
    };
    // Slots come out ascending and take the files in that order, so the ticks {7, 2} pair 2 with
    // a.wav. With three ticks and two files, the highest slot, 4, is left out. No ticks gives no
    // pairs.
    const Case cases[] = {
        {{7, 2}, {2, 7}, {"a.wav", "b.wav"}},
        {{9}, {9}, {"a.wav"}},
        {{4, 1, 3}, {1, 3}, {"a.wav", "b.wav"}},
        {{}, {}, {}},
    };
    for (const auto& c : cases)
    {
        TickedSlots ticks (10);
        for (int row : c.ticked)
            ticks.set (row, true);
        const auto pairs = ticks.pairWith (files);
        EXPECT_EQ (pairs.slots, c.slots);
        juce::StringArray names;
        for (const auto& f : pairs.files)
            names.add (f.getFileName());
        EXPECT_EQ (names, c.names);
        EXPECT_EQ (ticks.inTickOrder(), c.ticked); // pairing leaves the ticks as they were
    }
}
