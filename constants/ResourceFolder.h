#pragma once

#include <juce_core/juce_core.h>

// The read-only folder of the program's data files and pictures, ending in "/":
// the system-wide application data folder + "/Application Support/Zandor/Lumora Deck/".
// It only builds the text; a missing folder just makes later look-ups fail.
juce::String getResourceFolder();

namespace ResourceFolderSeam
{
// Tests point the resource folder at the repository's resources/ tree.
// An empty path restores the installed location.
void overrideRoot (const juce::String& folder);
} // namespace ResourceFolderSeam
