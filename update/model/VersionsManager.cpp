#include "update/model/VersionsManager.h"

#include "constants/AppSettings.h"

int firmwareVersionToInt (const juce::String& version)
{
    const auto parts = juce::StringArray::fromTokens (version, ".", {});
    if (parts.size() != 3)
        return 0;
    return parts[0].getIntValue() * 1000000 + parts[1].getIntValue() * 1000 + parts[2].getIntValue();
}

VersionsManager* VersionsManager::instance = nullptr;

VersionsManager* VersionsManager::getInstance()
{
    if (instance == nullptr)
        instance = new VersionsManager();
    return instance;
}

VersionsManager::~VersionsManager()
{
    if (instance == this)
        instance = nullptr;
}

std::optional<juce::String> VersionsManager::latestFirmwareFor (int productId) const
{
    for (const auto& record : products)
        if (record.productId == productId)
            return record.latestFirmware;
    return std::nullopt;
}

juce::ApplicationProperties* getSettingsOptions() { return makeSettingsFile ("Lumora Deck Update"); }

juce::String readUpdateSetting (const juce::String& key, const juce::String& defaultValue)
{
    return readSetting (getSettingsOptions(), key, defaultValue);
}

bool writeUpdateSetting (const juce::String& key, const juce::var& value)
{
    return writeSetting (getSettingsOptions(), key, value);
}
