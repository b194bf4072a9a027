#pragma once

#include <juce_data_structures/juce_data_structures.h>

// A settings file of the program, "<applicationName>.settings" in the user's
// settings folder, stored as XML; the caller owns the returned object.
juce::ApplicationProperties* makeSettingsFile (const juce::String& applicationName);

// The application's settings file ("Lumora Deck.settings"). Every user builds
// a fresh object, reads or writes (saving at once) and deletes it again; the
// caller owns the returned object.
juce::ApplicationProperties* getAppSettingsOptions();

// One read or write (saved at once) of a settings file; takes ownership of
// `settings`. Writing creates the file (and its folder) when it did not load
// and returns false when it cannot be saved.
juce::String readSetting (juce::ApplicationProperties* settings, const juce::String& key,
                          const juce::String& defaultValue);
bool writeSetting (juce::ApplicationProperties* settings, const juce::String& key, const juce::var& value);

// The two above on the application's settings file.
juce::String readAppSetting (const juce::String& key, const juce::String& defaultValue = {});
// Creates the file (and its folder) when it did not load; returns false when it cannot be saved.
bool writeAppSetting (const juce::String& key, const juce::var& value);

// Where a file chooser starts when no folder of its own is set: the user's
// documents folder, or the home folder when there is none.
juce::File documentsOrHomeFolder();
// Where a chooser starts from the path stored under `key`: that path while
// it is absolute and exists, else documentsOrHomeFolder().
juce::File storedLocationOrDocuments (const juce::String& key);
