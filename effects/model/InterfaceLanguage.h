#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The interface language: chosen once at start from the "Language" setting
// or, while that is empty, from the system's preferred language, and
// installed as JUCE's current translations.
namespace InterfaceLanguage
{
// The system's first preferred language ("zh_CN.UTF-8", "en-GB", ...);
// empty when the system names none.
juce::String systemPreferredLanguage();

// Replaces the system's answer (for tests); an empty function restores it.
void setSystemLanguageSource (std::function<juce::String()> source);

// The Linux rule: the first entry of LANGUAGE (a colon-separated list), then
// LC_ALL, LC_MESSAGES and LANG; the first non-empty one wins.
juce::String languageFromEnvironment (const std::function<juce::String (const char*)>& getVariable);

// "cn" selects Chinese (exact text); any other non-empty setting English;
// an empty setting defers to the system language (Chinese when it starts
// with "zh").
bool choosesChinese (const juce::String& setting, const std::function<juce::String()>& systemLanguage);

// Reads the "Language" setting, installs "File/English.lng" or
// "File/SimplifiedChinese.lng" from the resource folder (a missing, damaged
// or oversized file installs no translations) and stores the choice as "en"
// or "cn". Returns 1 for English, 0 for Chinese.
int chooseAndInstall();
} // namespace InterfaceLanguage
