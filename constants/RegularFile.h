#pragma once

#include <juce_core/juce_core.h>

// True only for a regular file (or a link to one). Files the program reads on
// the user's say-so or from its resource folder must be regular: opening a
// named pipe or a device blocks the reading thread until a writer comes.
bool isRegularFile (const juce::File& file);
