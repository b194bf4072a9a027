#include "constants/AppSettings.h"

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
