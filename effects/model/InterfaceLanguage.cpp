#include "effects/model/InterfaceLanguage.h"

#include "constants/AppConstants.h"
#include "constants/AppSettings.h"
#include "constants/XmlReader.h"
#include "effects/model/CatalogueXml.h"

namespace InterfaceLanguage
{
namespace
{
std::function<juce::String()>& languageSource()
{
    static std::function<juce::String()> source;
    return source;
}

// The translation file's text; none (English texts) when it is missing,
// damaged or no regular file.
juce::String readTranslations (const juce::File& file)
{
    constexpr juce::int64 maxTranslationBytes = 256 * 1024;
    juce::MemoryBlock bytes;
    if (readRegularFile (file, maxTranslationBytes, bytes) != FileRead::read)
        return {};
    return xmlreader::textOfBytes (bytes);
}

juce::String environmentVariable (const char* name) { return juce::SystemStats::getEnvironmentVariable (name, {}); }
} // namespace

juce::String languageFromEnvironment (const std::function<juce::String (const char*)>& getVariable)
{
    const auto first = getVariable ("LANGUAGE").upToFirstOccurrenceOf (":", false, false);
    if (first.isNotEmpty())
        return first;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const auto value = getVariable (name);
        if (value.isNotEmpty())
            return value;
    }
    return {};
}

juce::String systemPreferredLanguage()
{
    if (languageSource())
        return languageSource()();
    return languageFromEnvironment (environmentVariable);
}

void setSystemLanguageSource (std::function<juce::String()> source) { languageSource() = std::move (source); }

bool choosesChinese (const juce::String& setting, const std::function<juce::String()>& systemLanguage)
{
    if (setting.isNotEmpty())
        return setting == AppConstants::languageChinese;
    return systemLanguage().startsWith ("zh");
}

int chooseAndInstall()
{
    const auto setting = readAppSetting (AppConstants::Language);
    const bool chinese = choosesChinese (setting, systemPreferredLanguage);
    const auto file = catalogue::dataFile (chinese ? "SimplifiedChinese.lng" : "English.lng");
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (readTranslations (file), false));

    const auto& stored = chinese ? AppConstants::languageChinese : AppConstants::languageEnglish;
    if (setting != stored)
        writeAppSetting (AppConstants::Language, stored);
    return chinese ? 0 : 1;
}
} // namespace InterfaceLanguage
