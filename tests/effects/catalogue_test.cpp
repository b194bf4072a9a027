/*
 * Checks the catalogue-reading helpers and the choice of interface language. Module types map both
 * ways between their indexes, their exact case-sensitive names and their category numbers. Data
 * files live under the resource folder's File/ subfolder, and malformed or unreadable ones give no
 * Modules element. Widget elements become specs with defaults that depend on their kind and with
 * numbers clamped into a showable range. The language tests supply the system language through a
 * callback and use a temporary home and resource folder, so the stored setting and the installed
 * translations can be checked without touching real ones; the fixture and the tests drop the
 * installed mappings afterwards.
 */
#include "constants/AppConstants.h"
#include "constants/AppSettings.h"
#include "effects/EffectsFixtures.h"
#include "effects/model/CatalogueXml.h"
#include "effects/model/InterfaceLanguage.h"
#include "effects/model/ModuleType.h"

#include <map>

using catalogue::WidgetKind;

// Category numbers run from 1 to 16, one above the type index; index 16 and -1 have no name, and
// category numbers 0 and 17 give -1.
TEST (ModuleType, NamesAndCategoryNumbers)
{
    EXPECT_EQ (moduleTypeName (MODULE_DYN), "DYN");
    EXPECT_EQ (moduleTypeName (MODULE_WAH), "WAH");
    EXPECT_EQ (moduleTypeName (MODULE_PRE_AMP), "PRE AMP");
    EXPECT_EQ (moduleTypeName (MODULE_FX_LOOP), "FX LOOP");
    EXPECT_EQ (moduleTypeName (MODULE_VOL), "VOL");
    EXPECT_EQ (moduleTypeName (16), "");
    EXPECT_EQ (moduleTypeName (-1), "");
    // Every name maps back to its own index.
    for (int i = 0; i < moduleTypeCount; ++i)
        EXPECT_EQ (moduleTypeFromName (moduleTypeName (i)), i);
    // Name lookup is exact: another case, a longer name, a trailing blank, a missing blank or an
    // empty name gives -1.
    for (auto* name : {"Dyn", "DYNAMICS", "DYN ", "PREAMP", ""})
        EXPECT_EQ (moduleTypeFromName (name), -1) << name;
    EXPECT_EQ (moduleTypeFromCategory (1), MODULE_DYN);
    EXPECT_EQ (moduleTypeFromCategory (3), MODULE_WAH);
    EXPECT_EQ (moduleTypeFromCategory (16), MODULE_VOL);
    EXPECT_EQ (moduleTypeFromCategory (0), -1);
    EXPECT_EQ (moduleTypeFromCategory (17), -1);
}

TEST (CatalogueXml, BrokenFilesGiveNoModules)
{
    effectstest::ScopedResourceFolder resources;
    const std::map<juce::String, juce::String> fixtures{
        {"empty", ""},
        {"blank", "   \n"},
        {"text", "not xml at all"},
        {"truncated", "<Catalogue><Modules><Category Name=\"DYN\">"},
        {"unclosed attribute", "<Catalogue><Modules><Category Name=\"DYN/></Modules></Catalogue>"},
        {"binary", juce::String::fromUTF8 ("\x01\x02<\xc3\xa9>")},
        {"no modules", "<Catalogue><Category Name=\"DYN\"/></Catalogue>"},
        {"root is modules", "<Modules><Category Name=\"DYN\"/></Modules>"},
    };
    for (const auto& [label, text] : fixtures)
    {
        SCOPED_TRACE (label);
        // Each fixture overwrites the same file; whatever parseDataFile returns, possibly null,
        // must hold no Modules element.
        const auto root = catalogue::parseDataFile (resources.write ("broken.xml", text));
        EXPECT_EQ (catalogue::findModulesElement (root.get()), nullptr);
    }
    // A missing file gives a null document, and so does a folder on the next line.
    EXPECT_EQ (catalogue::parseDataFile (resources.root.getChildFile ("missing.xml")), nullptr);
    EXPECT_EQ (catalogue::parseDataFile (resources.root), nullptr); // a folder
    EXPECT_EQ (catalogue::findModulesElement (nullptr), nullptr);
}

TEST (CatalogueXml, ModulesTagIgnoresCaseAndDataFilesHangFromTheResourceFolder)
{
    effectstest::ScopedResourceFolder resources;
    // The first element named Modules in any case wins: the uppercase one with n='1' comes before
    // the exact-case one with n='2'.
    const auto file = resources.write ("algorithm.xml", "<x><Other/><MODULES n='1'/><Modules n='2'/></x>");
    // dataFile resolves a bare name against the File/ subfolder of the current resource folder,
    // which the fixture has set.
    EXPECT_EQ (catalogue::dataFile ("algorithm.xml"), file);
    const auto root = catalogue::parseDataFile (file);
    ASSERT_NE (catalogue::findModulesElement (root.get()), nullptr);
    EXPECT_EQ (catalogue::findModulesElement (root.get())->getStringAttribute ("n"), "1");
}

TEST (CatalogueXml, IntegersAreReadLikeAtoi)
{
    // Leading blanks are skipped, reading stops at the first non-digit, text without digits gives
    // 0 and a value beyond the int range gives 2147483647.
    const auto e = juce::parseXML ("<a Code='168820737' Neg=' -12x' Dot='3.9' Word='abc' Huge='99999999999'/>");
    EXPECT_EQ (catalogue::intAttribute (*e, "Code"), 168820737);
    EXPECT_EQ (catalogue::intAttribute (*e, "Neg"), -12);
    EXPECT_EQ (catalogue::intAttribute (*e, "Dot"), 3);
    EXPECT_EQ (catalogue::intAttribute (*e, "Word"), 0);
    EXPECT_EQ (catalogue::intAttribute (*e, "Huge"), 2147483647);
    EXPECT_EQ (catalogue::intAttribute (*e, "Missing"), 0);
    EXPECT_EQ (catalogue::intAttribute (*e, "code"), 0); // attribute names are exact
}

TEST (CatalogueXml, WidgetTagsIgnoreCase)
{
    // Tags match their kind in any case; Combox and ComboBox are two distinct kinds, and any other
    // tag, even a near miss like Knobs, is other.
    EXPECT_EQ (catalogue::widgetKindOfTag ("knob"), WidgetKind::knob);
    EXPECT_EQ (catalogue::widgetKindOfTag ("SWITCH"), WidgetKind::switchButton);
    EXPECT_EQ (catalogue::widgetKindOfTag ("Slider"), WidgetKind::slider);
    EXPECT_EQ (catalogue::widgetKindOfTag ("combox"), WidgetKind::combox);
    EXPECT_EQ (catalogue::widgetKindOfTag ("TextEditor"), WidgetKind::textEditor);
    EXPECT_EQ (catalogue::widgetKindOfTag ("ComboBox"), WidgetKind::combobox);
    EXPECT_EQ (catalogue::widgetKindOfTag ("Label"), WidgetKind::other);
    EXPECT_EQ (catalogue::widgetKindOfTag ("Knobs"), WidgetKind::other);
}

TEST (CatalogueXml, WidgetDefaultsDependOnTheKind)
{
    // Widgets with no attributes, to show the defaults each kind gets.
    const auto algorithm = juce::parseXML (R"(<Algorithm Name="A">
        <Knob/><Slider/><Combobox/><TextEditor/><Switch/><Combox/><Label Name="Note" ID="5"/>
    </Algorithm>)");
    // Every child element becomes a spec, so the label is the seventh.
    const auto specs = catalogue::readWidgetSpecs (*algorithm);
    ASSERT_EQ (specs.size(), 7u);

    // A bare knob runs from 0 to 100 in steps of 1 with 100 frames, with its position and display
    // maxima at 1.
    const auto& knob = specs[0];
    EXPECT_EQ (knob.kind, WidgetKind::knob);
    EXPECT_EQ (knob.displayMax, 100);
    EXPECT_EQ (knob.maxValue, 100);
    EXPECT_EQ (knob.minValue, 0);
    EXPECT_EQ (knob.step, 1);
    EXPECT_EQ (knob.frameCount, 100);
    EXPECT_EQ (knob.maxPos, 1);
    EXPECT_EQ (knob.maxDisplay, 1);
    // Knobs and comboboxes default to a display maximum of 100, while sliders and text editors get
    // 0.
    EXPECT_EQ (specs[1].displayMax, 0);   // Slider
    EXPECT_EQ (specs[2].displayMax, 100); // Combobox
    EXPECT_EQ (specs[3].displayMax, 0);   // TextEditor

    // A bare switch has subtype 1, on and off values of -1, on channel 0 and off channel -1, and
    // starts off.
    const auto& sw = specs[4];
    EXPECT_EQ (sw.subType, 1);
    EXPECT_EQ (sw.onValue, -1.0f);
    EXPECT_EQ (sw.offValue, -1.0f);
    EXPECT_EQ (sw.onChannel, 0);
    EXPECT_EQ (sw.offChannel, -1);
    EXPECT_FALSE (sw.startsOn);

    const auto& combox = specs[5];
    EXPECT_TRUE (combox.options.empty());

    // The label still takes its name, and its index is its position among all the children, 6
    // here.
    const auto& other = specs[6];
    EXPECT_EQ (other.kind, WidgetKind::other);
    EXPECT_EQ (other.name, "Note");
    EXPECT_EQ (other.index, 6);
    EXPECT_EQ (other.paramId, 0); // no widget reads it
}

TEST (CatalogueXml, WidgetAttributesAreRead)
{
    // Sets nearly every attribute, to show how each one is read and adjusted.
    const auto algorithm = juce::parseXML (R"(<Algorithm Name="Tape" InitState="off">
        <Knob Name="Time" Codeing="ValToStr_025" ID="3" DefaultValue="250" DisplayMin="10" DisplayMax="1000"
              Step="0.5" Image="k" Frames="61" Type="1" MinPos="0.8" MaxPos="0.2" MinDisplay="2" MaxDisplay="5"/>
        <Switch Name="Sync" Codeing="ValToStr_000" ID="7" DefaultValue="1" SubType="param" OnValue="1.5"
                OffValue="0" OnChannel="2" OffChannel="3" Channel="4"/>
        <Combox Name="Mic" Codeing="ValToStr_024" ID="8" DefaultValue="1">
            <Item Name="Dyn 57" Image="d57"/><Item Name="Rib 121" Image="r121"/><Item Name="Con 87"/>
        </Combox>
        <Combox Name="One"><Item Name="Only"/></Combox>
        <Slider Name="level" Codeing="ValToStr_039" ID="9" DisplayMin="-60" DisplayMax="6" Max="12" Step="0.1"/>
        <TextEditor Name="Tap" ID="10" CenterX="100" CenterY="50" SizeW="41" SizeH="20" DisplayMax="300"/>
    </Algorithm>)");
    const auto specs = catalogue::readWidgetSpecs (*algorithm);
    ASSERT_EQ (specs.size(), 6u);

    const auto& knob = specs[0];
    EXPECT_EQ (knob.name, "Time");
    EXPECT_EQ (knob.valueCode, "ValToStr_025");
    EXPECT_EQ (knob.paramId, 3);
    EXPECT_EQ (knob.defaultValue, 250);
    EXPECT_EQ (knob.displayMin, 10);
    EXPECT_EQ (knob.displayMax, 1000);
    // Without Min and Max attributes a knob's value range follows its display range, 10 to 1000.
    EXPECT_EQ (knob.minValue, 10);
    EXPECT_EQ (knob.maxValue, 1000);
    EXPECT_EQ (knob.step, 0.5);
    EXPECT_EQ (knob.imageName, "k");
    // Frames="61" gives 60, one less than the attribute; the catalogue's 101 likewise becomes 100
    // in the clamping test.
    EXPECT_EQ (knob.frameCount, 60);
    EXPECT_EQ (knob.type, 1);
    // Positions stay ordered: the later end pulls the start down to it.
    EXPECT_EQ (knob.minPos, 0.2);
    EXPECT_EQ (knob.maxPos, 0.2);
    EXPECT_EQ (knob.minDisplay, 2);
    EXPECT_EQ (knob.maxDisplay, 5);

    const auto& sw = specs[1];
    EXPECT_EQ (sw.index, 1);
    // The subtype text maps to a number: param gives 2 here and ChannelIndicator gives 4 below,
    // against 1 for a bare switch.
    EXPECT_EQ (sw.subType, 2);
    EXPECT_EQ (sw.subTypeText, "param");
    EXPECT_EQ (sw.onValue, 1.5f);
    EXPECT_EQ (sw.offValue, 0.0f);
    EXPECT_EQ (sw.onChannel, 2);
    EXPECT_EQ (sw.offChannel, 3);
    EXPECT_EQ (sw.channel, 4);
    EXPECT_FALSE (sw.startsOn); // InitState="off" wins over DefaultValue 1

    // Options come from the Item children in order, the image being optional; the ranges then
    // count the options, 0 to 2 for three items, in steps of 1.
    const auto& mic = specs[2];
    ASSERT_EQ (mic.options.size(), 3u);
    EXPECT_EQ (mic.options[1].label, "Rib 121");
    EXPECT_EQ (mic.options[1].imageName, "r121");
    EXPECT_EQ (mic.displayMin, 0);
    EXPECT_EQ (mic.displayMax, 2);
    EXPECT_EQ (mic.maxValue, 2);
    EXPECT_EQ (mic.step, 1);
    // A single item makes the display maximum and the step both 0.
    EXPECT_EQ (specs[3].displayMax, 0);
    EXPECT_EQ (specs[3].step, 0);

    // Max 12 sets the value maximum while the minimum follows DisplayMin, -60.
    const auto& slider = specs[4];
    EXPECT_TRUE (slider.valueCode.isEmpty()); // sliders never read a code
    EXPECT_TRUE (slider.isVolumeSlider());
    EXPECT_EQ (slider.maxValue, 12);
    EXPECT_EQ (slider.minValue, -60);

    // A text editor keeps its geometry and takes its value maximum, 300, from DisplayMax, with a
    // step of 1.
    const auto& editor = specs[5];
    EXPECT_EQ (editor.centerX, 100);
    EXPECT_EQ (editor.sizeH, 20);
    EXPECT_EQ (editor.maxValue, 300);
    EXPECT_EQ (editor.step, 1);

    // Without InitState, DefaultValue 1 makes a switch start on.
    const auto on = juce::parseXML (R"(<A><Switch DefaultValue="1" SubType="ChannelIndicator"/></A>)");
    const auto onSpecs = catalogue::readWidgetSpecs (*on);
    EXPECT_TRUE (onSpecs[0].startsOn);
    EXPECT_EQ (onSpecs[0].subType, 4);
}

// LANGUAGE comes first but only through its first colon-separated entry, so ':zh_CN' is passed
// over; then LC_ALL, LC_MESSAGES and LANG in that order, an empty value being skipped, and nothing
// set gives an empty string.
TEST (InterfaceLanguage, LinuxEnvironmentOrder)
{
    using Env = std::map<juce::String, juce::String>;
    const struct
    {
        Env env;
        const char* expected;
    } cases[] = {
        {{}, ""},
        {{{"LANG", "zh_CN.UTF-8"}}, "zh_CN.UTF-8"},
        {{{"LANGUAGE", "zh_CN:en_GB"}, {"LANG", "en_US.UTF-8"}}, "zh_CN"},
        {{{"LANGUAGE", "en_GB:zh_CN"}, {"LC_ALL", "zh_CN.UTF-8"}}, "en_GB"},
        {{{"LANGUAGE", ":zh_CN"}, {"LC_MESSAGES", "fr_FR"}}, "fr_FR"},
        {{{"LC_ALL", "de_DE"}, {"LC_MESSAGES", "zh_TW"}, {"LANG", "en_US"}}, "de_DE"},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "zh_TW"}, {"LANG", "en_US"}}, "zh_TW"},
    };
    for (const auto& c : cases)
    {
        // Reads a variable from the case's map in place of the real environment, giving an empty
        // string when it is absent.
        const auto get = [&] (const char* name)
        {
            const auto it = c.env.find (name);
            return it == c.env.end() ? juce::String() : it->second;
        };
        EXPECT_EQ (InterfaceLanguage::languageFromEnvironment (get), c.expected);
    }
}

TEST (InterfaceLanguage, SettingFirstThenSystem)
{
    int asked = 0;
    // Each source counts its calls, so the test can show when the system is asked at all.
    const auto system = [&] (const char* language)
    {
        return [&asked, language]
        {
            ++asked;
            return juce::String (language);
        };
    };
    // Only the exact setting cn means Chinese; CN, en or any other setting means English, whatever
    // the system says.
    EXPECT_TRUE (InterfaceLanguage::choosesChinese ("cn", system ("en-GB")));
    EXPECT_FALSE (InterfaceLanguage::choosesChinese ("en", system ("zh-Hans-CN")));
    EXPECT_FALSE (InterfaceLanguage::choosesChinese ("CN", system ("zh-Hans-CN")));
    EXPECT_FALSE (InterfaceLanguage::choosesChinese ("fr", system ("zh-Hans-CN")));
    EXPECT_EQ (asked, 0); // the system is consulted only without a setting
    // With no setting the system decides: its zh-Hans-CN and zh_CN.UTF-8 forms choose Chinese,
    // while an English code, uppercase ZH_CN or an empty string do not.
    EXPECT_TRUE (InterfaceLanguage::choosesChinese ("", system ("zh-Hans-CN")));
    EXPECT_TRUE (InterfaceLanguage::choosesChinese ("", system ("zh_CN.UTF-8")));
    EXPECT_FALSE (InterfaceLanguage::choosesChinese ("", system ("en-GB")));
    EXPECT_FALSE (InterfaceLanguage::choosesChinese ("", system ("ZH_CN")));
    EXPECT_FALSE (InterfaceLanguage::choosesChinese ("", system ("")));
}

namespace
{
struct LanguageFixture : testing::Test
{
    // Writes both translation files the chooser installs, each mapping Hello differently, so the
    // installed file can be told from what translate returns.
    LanguageFixture()
    {
        resources.write ("English.lng", "language: English\n\"Hello\" = \"Hello (en)\"\n");
        resources.write ("SimplifiedChinese.lng",
                         juce::String::fromUTF8 ("language: Chinese\n\"Hello\" = \"\xe4\xbd\xa0\xe5\xa5\xbd\"\n"));
    }
    // Restores the English system language and drops the installed mappings, so the choice made
    // here reaches no later test.
    ~LanguageFixture() override
    {
        testsupport::useEnglishSystemLanguage();
        juce::LocalisedStrings::setCurrentMappings (nullptr);
    }

    // Installs the given system language, then runs the whole choice; the tests expect 0 for
    // Chinese and 1 for English.
    int chooseWithSystem (const juce::String& systemLanguage)
    {
        InterfaceLanguage::setSystemLanguageSource ([systemLanguage] { return systemLanguage; });
        return InterfaceLanguage::chooseAndInstall();
    }

    // Holds the stored setting in a temporary home, so every test starts with none stored.
    testsupport::ScopedTempHome home;
    effectstest::ScopedResourceFolder resources;
};
} // namespace

TEST_F (LanguageFixture, SystemLanguageDecidesOnceAndIsStored)
{
    // With nothing stored the system's Chinese decides, the Chinese file's mapping of Hello is
    // installed and cn is stored.
    EXPECT_EQ (chooseWithSystem ("zh-Hans-CN"), 0);
    EXPECT_EQ (juce::translate ("Hello"), juce::String::fromUTF8 ("\xe4\xbd\xa0\xe5\xa5\xbd"));
    EXPECT_EQ (readAppSetting (AppConstants::Language), "cn");

    // Stored now: the system no longer decides.
    EXPECT_EQ (chooseWithSystem ("en-GB"), 0);
    EXPECT_EQ (readAppSetting (AppConstants::Language), "cn");
}

TEST_F (LanguageFixture, EnglishSystemAndOtherSettingsGiveEnglish)
{
    // English is installed and stored as en.
    EXPECT_EQ (chooseWithSystem ("en-GB"), 1);
    EXPECT_EQ (juce::translate ("Hello"), "Hello (en)");
    EXPECT_EQ (readAppSetting (AppConstants::Language), "en");

    // Any stored value other than cn, even CN, gives English against a Chinese system and is
    // replaced by en.
    for (auto* stored : {"CN", "fr", "en"})
    {
        ASSERT_TRUE (writeAppSetting (AppConstants::Language, stored));
        EXPECT_EQ (chooseWithSystem ("zh-Hans-CN"), 1) << stored;
        EXPECT_EQ (readAppSetting (AppConstants::Language), "en") << stored;
    }
    ASSERT_TRUE (writeAppSetting (AppConstants::Language, "cn"));
    EXPECT_EQ (chooseWithSystem ("en-GB"), 0);
}

TEST_F (LanguageFixture, MissingTranslationFileShowsTextsAsWritten)
{
    // Without the Chinese file the choice and the stored setting stay Chinese, but translate
    // returns texts unchanged.
    resources.root.getChildFile ("File/SimplifiedChinese.lng").deleteFile();
    EXPECT_EQ (chooseWithSystem ("zh_CN.UTF-8"), 0);
    EXPECT_EQ (juce::translate ("Hello"), "Hello");
    EXPECT_EQ (readAppSetting (AppConstants::Language), "cn");

    // No language at all from the system: English.
    ASSERT_TRUE (writeAppSetting (AppConstants::Language, ""));
    // An empty stored setting and an empty system language together give English, and its file is
    // installed.
    EXPECT_EQ (chooseWithSystem (""), 1);
    EXPECT_EQ (juce::translate ("Hello"), "Hello (en)");
}

// The program's own translation files are installed whole, whichever is
// chosen: a bound on the files below their size would show English to all.
TEST (InterfaceLanguage, TheShippedTranslationFilesAreInstalledWhole)
{
    // Uses the resource files from the source tree, not a temporary folder.
    testsupport::ScopedTempHome home;
    testsupport::ScopedSourceResources resources;
    for (const auto& [setting, fileName] : {std::pair{"en", "English.lng"}, std::pair{"cn", "SimplifiedChinese.lng"}})
    {
        SCOPED_TRACE (fileName);
        ASSERT_TRUE (writeAppSetting (AppConstants::Language, setting));
        InterfaceLanguage::chooseAndInstall();
        // Loads the shipped file on its own to compare each of its mappings with what translate
        // gives after the chooser installed it.
        const juce::LocalisedStrings shipped (catalogue::dataFile (fileName), false);
        const auto& mappings = shipped.getMappings();
        // More than 300 mappings and at least one key that differs from its value show that the
        // real file was read and installed.
        ASSERT_GT (mappings.size(), 300);
        int differing = 0;
        for (int i = 0; i < mappings.size(); ++i)
        {
            const auto key = mappings.getAllKeys()[i];
            EXPECT_EQ (juce::translate (key), mappings.getAllValues()[i]) << key;
            differing += key != mappings.getAllValues()[i] ? 1 : 0;
        }
        EXPECT_GT (differing, 0);
    }
    // Drops the installed mappings so later tests see untranslated texts.
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

// Numbers no widget can show are clamped when read: no number, no infinity,
// no width or step a slider cannot hold reaches the widgets.
TEST (CatalogueXml, NumbersAWidgetCannotShowAreClamped)
{
    const struct
    {
        const char* xml;
        double displayMin, displayMax, minValue, maxValue, defaultValue, step;
        int frames;
        double minPos, maxPos;
    } cases[] = {
        {R"(<Knob Step="0" Frames="0"/>)", 0, 100, 0, 100, 0, 1, 0, 0, 1},
        {R"(<Knob Max="1e308" Min="-1e308" DisplayMax="inf" DisplayMin="-inf"/>)", -1e6, 1e6, -1e6, 1e6, 0, 1, 100, 0,
         1},
        {R"(<Knob DefaultValue="nan" Step="-inf" Frames="-2147483648" MinPos="nan" MaxPos="1e300"/>)", 0, 100, 0, 100,
         0, 1, 0, 0, 1},
        {R"(<Knob Step="1e-300" Frames="2147483647" MinPos="-5" MaxPos="0.5"/>)", 0, 100, 0, 100, 0, 1e-4, 10000, 0,
         0.5},
        {R"(<Slider DisplayMax="1e308" Step="nan" DefaultValue="-1e308"/>)", 0, 1e6, 0, 1e6, -1e6, 1, 100, 0, 1},
        {R"(<Combobox DisplayMax="inf" Step="0"/>)", 0, 1e6, 0, 1e6, 0, 1, 100, 0, 1},
        // What the shipped catalogue holds stays as it is.
        {R"(<Knob DisplayMin="-90" DisplayMax="20001" Step="0.01" Frames="101" DefaultValue="-12.5"/>)", -90, 20001,
         -90, 20001, -12.5, 0.01, 100, 0, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.xml);
        const auto e = juce::parseXML (c.xml);
        ASSERT_NE (e, nullptr);
        // Expected fields after reading: huge values and infinities end at plus or minus 1e6, NaN
        // falls back to the kind's default, a zero, negative or non-finite step becomes 1 and a
        // tiny one 1e-4, frames stay between 0 and 10000, and positions stay between 0 and 1.
        const auto spec = catalogue::readWidgetSpec (*e, 0, false);
        EXPECT_EQ (spec.displayMin, c.displayMin);
        EXPECT_EQ (spec.displayMax, c.displayMax);
        EXPECT_EQ (spec.minValue, c.minValue);
        EXPECT_EQ (spec.maxValue, c.maxValue);
        EXPECT_EQ (spec.defaultValue, c.defaultValue);
        EXPECT_EQ (spec.step, c.step);
        EXPECT_EQ (spec.frameCount, c.frames);
        EXPECT_EQ (spec.minPos, c.minPos);
        EXPECT_EQ (spec.maxPos, c.maxPos);
    }
}
