#include "constants/AppSettings.h"

namespace
{
// Both files hold a few keys; far larger or deeper files are damaged or
// planted, and deep nesting would overflow the XML reader's stack.
constexpr juce::int64 maxSettingsFileBytes = 1024 * 1024;
constexpr int maxSettingsDepth = 32;

// The deepest element nesting of an XML text, counted from its tags alone.
int nestingDepth (const char* text, size_t size)
{
    int depth = 0, deepest = 0;
    for (size_t i = 0; i + 1 < size; ++i)
    {
        if (text[i] == '<')
        {
            const char next = text[i + 1];
            if (next == '/')
                --depth;
            else if (next != '?' && next != '!')
                deepest = juce::jmax (deepest, ++depth);
        }
        else if (text[i] == '/' && text[i + 1] == '>')
        {
            --depth;
        }
    }
    return deepest;
}

// A settings file too large or too deep for its keys is renamed, so the
// program starts with defaults and the user's file is kept for a look.
void setAsideIfDamaged (const juce::File& file)
{
    if (!file.existsAsFile())
        return;
    bool damaged = file.getSize() > maxSettingsFileBytes;
    if (!damaged)
    {
        juce::MemoryBlock bytes;
        damaged = !file.loadFileAsData (bytes) ||
                  nestingDepth (static_cast<const char*> (bytes.getData()), bytes.getSize()) > maxSettingsDepth;
    }
    if (damaged)
        file.moveFileTo (file.getSiblingFile (file.getFileName() + ".damaged").getNonexistentSibling());
}
} // namespace

juce::ApplicationProperties* makeSettingsFile (const juce::String& applicationName)
{
    juce::PropertiesFile::Options options;
    options.applicationName = applicationName;
    options.filenameSuffix = "settings";
    options.folderName = {};
    options.osxLibrarySubFolder = "Preferences";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;

    setAsideIfDamaged (options.getDefaultFile());

    auto* props = new juce::ApplicationProperties();
    props->setStorageParameters (options);
    return props;
}

juce::ApplicationProperties* getAppSettingsOptions() { return makeSettingsFile ("Lumora Deck"); }

juce::String readSetting (juce::ApplicationProperties* settings, const juce::String& key,
                          const juce::String& defaultValue)
{
    std::unique_ptr<juce::ApplicationProperties> props (settings);
    if (auto* file = props->getUserSettings())
        return file->getValue (key, defaultValue);
    return defaultValue;
}

bool writeSetting (juce::ApplicationProperties* settings, const juce::String& key, const juce::var& value)
{
    std::unique_ptr<juce::ApplicationProperties> props (settings);
    auto* file = props->getUserSettings();
    if (file == nullptr)
        return false;
    if (!file->isValidFile())
        file->getFile().create();
    file->setValue (key, value);
    return file->save();
}

juce::String readAppSetting (const juce::String& key, const juce::String& defaultValue)
{
    return readSetting (getAppSettingsOptions(), key, defaultValue);
}

bool writeAppSetting (const juce::String& key, const juce::var& value)
{
    return writeSetting (getAppSettingsOptions(), key, value);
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
    if (stored.isNotEmpty() && juce::File::isAbsolutePath (stored) && juce::File (stored).exists())
        return juce::File (stored);
    return documentsOrHomeFolder();
}
