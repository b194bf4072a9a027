#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <optional>

// "a.b.c" as a * 1000000 + b * 1000 + c; anything that is not three
// dot-separated parts gives 0.
int firmwareVersionToInt (const juce::String& version);

// The stored version records of the update service, one per product. The
// update query fills them; until it does there are none.
class VersionsManager : public juce::DeletedAtShutdown
{
public:
    struct ProductRecord
    {
        int productId = 0;
        // The newest firmware's version text, when the service named one.
        std::optional<juce::String> latestFirmware;
    };

    static VersionsManager* getInstance();
    ~VersionsManager() override;

    std::vector<ProductRecord> products;

    // The latest firmware of the first record of the product, if any.
    std::optional<juce::String> latestFirmwareFor (int productId) const;

private:
    VersionsManager() = default;
    static VersionsManager* instance;

    JUCE_DECLARE_NON_COPYABLE (VersionsManager)
};

// The update records' own properties file; every user builds it, reads or
// writes and deletes it again, as with the application's file.
juce::ApplicationProperties* getSettingsOptions();
juce::String readUpdateSetting (const juce::String& key, const juce::String& defaultValue = {});
bool writeUpdateSetting (const juce::String& key, const juce::var& value);
