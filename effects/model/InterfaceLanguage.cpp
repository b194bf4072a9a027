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

// The shipped files hold 372 translations in 19 KB. JUCE adds each
// translation with a search of those before it: 17,000 in 256 KB held the
// window back for 7 s.
constexpr juce::int64 maxTranslationBytes = 64 * 1024;
constexpr int maxTranslations = 1500;

// The lines JUCE reads as a translation.
int translationLines (const juce::String& text)
{
    juce::StringArray lines;
    lines.addLines (text);
    int count = 0;
    for (const auto& line : lines)
        count += line.trimStart().startsWithChar ('"') ? 1 : 0;
    return count;
}

// The translation file's text; none (English texts) when it is missing,
// damaged, no regular file or far larger than the shipped ones.
juce::String readTranslations (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (readRegularFile (file, maxTranslationBytes, bytes) != FileRead::read)
        return {};
    const auto text = xmlreader::textOfBytes (bytes);
    return translationLines (text) <= maxTranslations ? text : juce::String();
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
