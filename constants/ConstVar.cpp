#include "constants/ConstVar.h"

#include "constants/AppConstants.h"
#include "constants/AppSettings.h"

ConstVar* ConstVar::instance = nullptr;

ConstVar* ConstVar::getInstance()
{
    if (instance == nullptr)
    {
        auto* created = new ConstVar();
        instance = created;
    }
    return instance;
}

ConstVar::ConstVar()
{
    const juce::StringArray known{"Metal", "World", "Indie", "Country", "Rock",    "Funk",
                                  "Pop",   "Blues", "Jazz",  "Bass",    "Acoustic"};
    for (int i = 0; i < known.size(); ++i)
        styleNames[i] = known[i];
}

ConstVar::~ConstVar() { instance = nullptr; }

StartSize startSizeFromSavedRate (bool settingsLoaded, const juce::String& savedRate)
{
    StartSize size;
    const double value = savedRate.getDoubleValue();
    if (!settingsLoaded || !(value * ConstVar::designWidth > ConstVar::designWidth))
        return size;

    size.width = (int)(value * ConstVar::designWidth);
    size.height = (int)(value * ConstVar::designHeight);
    ConstVar::getInstance()->rate = (float)value;
    return size;
}

StartSize startSizeFromSettings()
{
    std::unique_ptr<juce::ApplicationProperties> props (getAppSettingsOptions());
    auto* file = props->getUserSettings();
    const bool loaded = file != nullptr && file->isValidFile();
    return startSizeFromSavedRate (loaded, loaded ? file->getValue (AppConstants::Rate) : juce::String());
}
