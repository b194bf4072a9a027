#pragma once

#include <juce_core/juce_core.h>

#include <map>

// One of the program's settings files, read once into memory and written
// back from there on every change. It keeps the format of
// juce::PropertiesFile: stored as XML ("PROPERTIES" of "VALUE" elements), and
// JUCE's binary and compressed binary forms are read too. A file that is not
// a regular file, is too large, holds too many keys or cannot be read is
// renamed aside ("<name>.damaged") and the defaults are used. A link to a
// regular file in the home folder is read and written through; any other
// link is replaced by a plain file at the first save. Safe to use from any
// thread.
class SettingsFile
{
public:
    // Both files hold a few keys; far larger files are damaged or planted.
    static constexpr juce::int64 maxBytes = 1024 * 1024;
    static constexpr int maxKeys = 1000;

    explicit SettingsFile (const juce::File& file);

    const juce::File& getFile() const noexcept { return file; }

    // The file found at start was damaged and renamed to this (else none).
    juce::File getSetAside() const;

    juce::String getValue (const juce::String& key, const juce::String& defaultValue = {}) const;

    // Stores and saves at once, creating the file and its folder; false when
    // it cannot be saved.
    bool setValue (const juce::String& key, const juce::String& value);

private:
    const juce::File file;
    juce::File setAside;
    std::map<juce::String, juce::String> values;
    mutable juce::CriticalSection lock;

    bool load (const juce::MemoryBlock& bytes);
    bool loadXml (const juce::MemoryBlock& bytes);
    bool loadBinary (const char* data, size_t size);
    bool save() const;

    JUCE_DECLARE_NON_COPYABLE (SettingsFile)
};

// The settings file "<applicationName>.settings" in the user's settings
// folder (on Linux "~/.<applicationName>/"), one per path for the whole run.
SettingsFile& settingsFileNamed (const juce::String& applicationName);
