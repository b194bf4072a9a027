#pragma once

#include <juce_core/juce_core.h>

namespace ReleaseNotes
{
// The notes are this much at most; a larger file is read no further.
constexpr juce::int64 maxBytes = 1 << 20;

// A text file as text: a byte-order mark selects UTF-16 (either order);
// otherwise UTF-8, a UTF-8 mark skipped. Empty for a missing file, one that
// cannot be read or one that is no regular file (a pipe would never end).
juce::String readText (const juce::File& file);

// The notes of the resource folder ("File/" + the translated name).
juce::File file();
} // namespace ReleaseNotes
