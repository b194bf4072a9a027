#pragma once

#include <juce_core/juce_core.h>

#include "constants/SettingsFile.h"

// The application's settings file ("Lumora Deck.settings").
SettingsFile& appSettingsFile();

// A read, or a write saved at once, of the application's settings file.
juce::String readAppSetting (const juce::String& key, const juce::String& defaultValue = {});
// Creates the file (and its folder) when there is none; returns false when it cannot be saved.
bool writeAppSetting (const juce::String& key, const juce::var& value);

// Where a file chooser starts when no folder of its own is set: the user's
// documents folder, or the home folder when there is none.
juce::File documentsOrHomeFolder();
// Where a chooser starts from the path stored under `key`: that path while
// it is absolute and exists, else documentsOrHomeFolder().
juce::File storedLocationOrDocuments (const juce::String& key);
