/*
 * Wraps the application's named settings file with text reads and writes. It also picks chooser
 * start folders, falling back from a stored path to documents and then to home.
 */
#include "constants/AppSettings.h"

SettingsFile& appSettingsFile() { return settingsFileNamed ("Lumora Deck"); }

juce::String readAppSetting (const juce::String& key, const juce::String& defaultValue)
{
    return appSettingsFile().getValue (key, defaultValue);
}

bool writeAppSetting (const juce::String& key, const juce::var& value)
{
    // Every value is stored in its text form.
    return appSettingsFile().setValue (key, value.toString());
}

juce::File documentsOrHomeFolder()
{
    // The documents folder is only a name from the desktop's settings (or
    // "~/Documents"); many systems never create it.
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    if (documents.isDirectory())
        return documents;
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

juce::File storedLocationOrDocuments (const juce::String& key)
{
    const auto stored = readAppSetting (key);
    // A relative, empty or no longer existing path is ignored.
    if (stored.isNotEmpty() && juce::File::isAbsolutePath (stored) && juce::File (stored).exists())
        return juce::File (stored);
    return documentsOrHomeFolder();
}
