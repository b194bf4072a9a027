#pragma once

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

namespace testsupport
{
// The repository's resources/ tree, the resource tree staged in the build
// folder (data files and the drawn pictures) and the test build folder.
juce::File sourceResources();
juce::File stagedResources();
juce::File binaryDir();

// Points the program's resource folder at the repository's resources/ tree
// for the lifetime of the object.
struct ScopedSourceResources
{
    ScopedSourceResources();
    ~ScopedSourceResources();
};

// Points the program's resource folder at the staged tree, pictures and all,
// for the lifetime of the object.
struct ScopedStagedResources
{
    ScopedStagedResources();
    ~ScopedStagedResources();
};

// A fresh, empty HOME for the lifetime of the object, so settings files
// written by the code under test land in a folder of their own.
struct ScopedTempHome
{
    ScopedTempHome();
    ~ScopedTempHome();
    juce::File folder;

private:
    juce::String previous;
};

// Runs the message loop until the predicate holds or the time is up.
bool pumpUntil (std::function<bool()> predicate, int timeoutMs = 2000);
// Delivers everything already posted to the message thread.
void pumpMessages (int milliseconds = 0);

// JUCE assertions logged since the last call (and clears the list).
juce::StringArray takeLoggedAssertions();
} // namespace testsupport
