// Checks over the data files the program ships in resources/File/: the effect
// catalogue, the module descriptions and the two translation files.
#include "constants/ResourceFolder.h"
#include "support/TestSupport.h"

#include <juce_core/juce_core.h>

#include <map>
#include <regex>
#include <set>

namespace
{
const juce::StringArray categoryNames{"DYN", "FREQ", "WAH", "DRV", "AMP",    "PRE AMP", "CAB",     "IR",
                                      "EQ",  "MOD",  "DLY", "RVB", "FX SND", "FX RTN",  "FX LOOP", "VOL"};
const juce::StringArray widgetTags{"Knob", "Switch", "Slider", "Combox", "TextEditor", "Combobox"};
constexpr int paramsPerModule = 25;

juce::File resourceFile (const juce::String& name)
{
    const testsupport::ScopedSourceResources resources;
    return juce::File (getResourceFolder() + "File/" + name);
}

std::unique_ptr<juce::XmlElement> parseResource (const juce::String& name)
{
    return juce::XmlDocument::parse (resourceFile (name));
}

juce::XmlElement* modulesOf (juce::XmlElement& root)
{
    for (auto* child : root.getChildIterator())
        if (child->getTagName().equalsIgnoreCase ("Modules"))
            return child;
    return nullptr;
}

// The parsed catalogue, kept for the whole test program: it is large and read-only.
juce::XmlElement& catalogue()
{
    static const auto root = parseResource ("algorithm.xml");
    if (root == nullptr || modulesOf (*root) == nullptr)
    {
        ADD_FAILURE() << "algorithm.xml is missing or has no Modules element";
        static juce::XmlElement empty ("Modules");
        return empty;
    }
    return *modulesOf (*root);
}

juce::XmlElement* categoryElement (const juce::String& name)
{
    for (auto* category : catalogue().getChildIterator())
        if (category->getStringAttribute ("Name") == name)
            return category;
    return nullptr;
}

juce::XmlElement* findAlgorithm (const juce::String& category, const juce::String& name)
{
    if (auto* c = categoryElement (category))
        for (auto* algorithm : c->getChildIterator())
            if (algorithm->getStringAttribute ("Name") == name)
                return algorithm;
    return nullptr;
}

juce::XmlElement* widgetWithId (juce::XmlElement& algorithm, const juce::String& tag, int id)
{
    for (auto* widget : algorithm.getChildIterator())
        if (widget->getTagName().equalsIgnoreCase (tag) && widget->getIntAttribute ("ID") == id)
            return widget;
    return nullptr;
}

// Calls f (category, algorithm, widget) for every widget element of the catalogue.
template <typename F>
void forEachWidget (F&& f)
{
    for (auto* category : catalogue().getChildIterator())
        for (auto* algorithm : category->getChildIterator())
            for (auto* widget : algorithm->getChildIterator())
                f (*category, *algorithm, *widget);
}

juce::String where (const juce::XmlElement& algorithm, const juce::XmlElement& widget)
{
    return algorithm.getStringAttribute ("Module") + " / " + algorithm.getStringAttribute ("Name") + " / " +
           widget.getTagName() + " " + widget.getStringAttribute ("Name");
}

// Number of labels of each list value code (the codes whose value indexes a label list).
const std::map<juce::String, int>& listCodeCounts()
{
    static const std::map<juce::String, int> counts = []
    {
        const std::vector<std::pair<int, int>> lists{
            {0, 2},   {1, 3},   {2, 2},    {3, 2},   {4, 2},   {5, 2},   {6, 3},   {7, 2},   {8, 2},   {9, 3},
            {10, 2},  {11, 2},  {12, 2},   {13, 2},  {14, 2},  {15, 3},  {16, 5},  {18, 2},  {24, 10}, {27, 2},
            {31, 3},  {36, 4},  {41, 2},   {42, 2},  {44, 3},  {45, 2},  {49, 3},  {50, 2},  {52, 3},  {53, 3},
            {54, 2},  {55, 2},  {69, 4},   {73, 2},  {74, 4},  {75, 2},  {76, 6},  {77, 5},  {79, 6},  {81, 2},
            {82, 2},  {87, 2},  {90, 12},  {91, 2},  {92, 14}, {95, 2},  {96, 3},  {97, 5},  {98, 2},  {99, 5},
            {100, 5}, {103, 6}, {109, 11}, {111, 2}, {112, 2}, {113, 4}, {119, 3}, {120, 2}, {123, 2}, {127, 4},
            {128, 3}, {129, 3}, {133, 6},  {139, 7}, {141, 3}, {143, 2}, {145, 2}, {146, 3}, {148, 3}, {149, 5},
            {151, 3}, {153, 4}, {154, 5},  {155, 8}, {157, 6},
        };
        std::map<juce::String, int> result;
        for (auto [number, count] : lists)
            result["VALTOSTR_" + juce::String (number).paddedLeft ('0', 3)] = count;
        result["0X99999999"] = 11;
        return result;
    }();
    return counts;
}

int labelCount (const juce::String& code)
{
    const auto it = listCodeCounts().find (code.toUpperCase());
    return it == listCodeCounts().end() ? 0 : it->second;
}

struct TempoSyncRow
{
    const char* category;
    const char* algorithm;
    int switchId;
    int knobId;
};

// The algorithms whose rate or time knob follows the patch tempo while a switch is on.
const std::vector<TempoSyncRow> tempoSyncRows{
    {"FREQ", "Crier G", 5, 1},        {"FREQ", "Crier B", 5, 1},       {"FREQ", "LFO Filter", 9, 2},
    {"FREQ", "Vocal Filter", 7, 2},   {"FREQ", "Path Filter 4", 5, 4}, {"FREQ", "Path Filter 8", 9, 8},
    {"FREQ", "Pattern Filter", 6, 2}, {"DLY", "Analog Delay M", 4, 1}, {"DLY", "Analog Delay S", 6, 1},
    {"DLY", "BBD Delay M", 4, 1},     {"DLY", "BBD Delay S", 6, 1},    {"DLY", "Digital Delay M", 4, 1},
    {"DLY", "Digital Delay S", 6, 1}, {"DLY", "Tape Delay M", 8, 1},   {"DLY", "Tape Delay S", 10, 1},
    {"DLY", "Dual Delay", 10, 1},     {"DLY", "Dual Delay", 11, 4},    {"DLY", "Ping-Pong", 6, 1},
    {"DLY", "Sweep Delay", 6, 1},     {"DLY", "Sweep Delay", 7, 3},    {"DLY", "Tremolo Delay", 6, 1},
    {"DLY", "Tremolo Delay", 7, 3},   {"DLY", "Lo-Fi Delay", 6, 1},    {"DLY", "Ring Delay", 6, 1},
    {"DLY", "Reverse Delay", 4, 1},   {"DLY", "Vintage Rack", 5, 1},   {"DLY", "Ambience 1", 6, 1},
    {"DLY", "Ambience 2", 6, 1},      {"DLY", "Infidelay 1", 17, 3},   {"DLY", "Infidelay 1", 18, 6},
    {"DLY", "Infidelay 1", 19, 9},    {"DLY", "Infidelay 1", 20, 12},  {"DLY", "Infidelay 2", 17, 3},
    {"DLY", "Infidelay 2", 18, 6},    {"DLY", "Infidelay 2", 19, 9},   {"DLY", "Infidelay 2", 20, 12},
    {"DLY", "Sweetie", 3, 1},         {"DLY", "Recaller", 3, 1},       {"DLY", "Ekopress 80", 3, 1},
    {"DLY", "Ekopress 900", 3, 1},    {"DLY", "Ekopress 999", 3, 1},   {"DLY", "2290 Mod", 9, 1},
    {"DLY", "2290 Ducker", 10, 1},    {"MOD", "Aozora Chorus", 3, 1},  {"MOD", "Grand Choruium", 3, 1},
    {"MOD", "Bass Chorus", 3, 1},     {"MOD", "Liquid Dream", 2, 1},   {"MOD", "3D Chorus", 6, 1},
    {"MOD", "Flanger", 4, 1},         {"MOD", "Bass Flanger", 4, 1},   {"MOD", "Neg Flanger", 4, 1},
    {"MOD", "Trem Flanger", 5, 1},    {"MOD", "Trem Flanger", 6, 4},   {"MOD", "Pulser", 2, 1},
    {"MOD", "Grand Vibrato", 3, 1},   {"MOD", "Vibrato", 3, 1},        {"MOD", "Vibrato T", 3, 1},
    {"MOD", "90 Phaser", 1, 0},       {"MOD", "Green Phaser", 2, 1},   {"MOD", "Stone Phaser", 2, 1},
    {"MOD", "Notch Phaser", 6, 1},    {"MOD", "Pan Phaser", 4, 1},     {"MOD", "Pan Phaser", 5, 3},
    {"MOD", "Minivibe", 2, 1},        {"MOD", "Revolver", 4, 1},       {"MOD", "Helicopter", 2, 1},
    {"MOD", "Custom Trem", 6, 1},     {"MOD", "Rotary", 8, 1},         {"MOD", "Rotary", 9, 3},
};

std::unique_ptr<juce::LocalisedStrings> loadTranslations (const juce::String& fileName)
{
    const auto file = resourceFile (fileName);
    if (!file.existsAsFile())
        return nullptr;
    return std::make_unique<juce::LocalisedStrings> (file, false);
}

juce::StringArray keysOf (const juce::LocalisedStrings& strings)
{
    auto keys = strings.getMappings().getAllKeys();
    keys.sort (false);
    return keys;
}

// Literal texts handed to translate ("...") or TRANS ("...") in one source text; adjacent literals
// are joined as the compiler joins them, and calls with a variable are left out.
juce::StringArray translatedLiterals (const std::string& source)
{
    static const std::regex call (R"re((?:\btranslate|\bTRANS)\s*\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+)[,)])re");
    static const std::regex piece (R"re("((?:[^"\\]|\\.)*)")re");
    juce::StringArray found;
    for (std::sregex_iterator it (source.begin(), source.end(), call), end; it != end; ++it)
    {
        const auto literals = (*it)[1].str();
        std::string text;
        for (std::sregex_iterator p (literals.begin(), literals.end(), piece), pend; p != pend; ++p)
            text += (*p)[1].str();
        found.add (juce::String::fromUTF8 (text.c_str())
                       .replace ("\\\"", "\"")
                       .replace ("\\n", "\n")
                       .replace ("\\t", "\t")
                       .replace ("\\\\", "\\"));
    }
    return found;
}

// Every such text in the program's sources (outside tests/), with the first file that uses it.
std::map<juce::String, juce::String> translatedLiteralsInSources()
{
    const auto root = testsupport::sourceResources().getParentDirectory();
    std::map<juce::String, juce::String> found;
    for (const auto& folder : root.findChildFiles (juce::File::findDirectories, false))
    {
        const auto name = folder.getFileName();
        if (name == "tests" || name == "resources" || name.startsWith ("build") || name.startsWith ("."))
            continue;
        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*.cpp;*.h", juce::File::findFiles))
            for (auto& text : translatedLiterals (entry.getFile().loadFileAsString().toStdString()))
                found.emplace (text, entry.getFile().getRelativePathFrom (root));
    }
    return found;
}
} // namespace

TEST (ShippedCatalogue, SixteenCategoriesInModuleTypeOrder)
{
    auto& modules = catalogue();
    ASSERT_EQ (modules.getNumChildElements(), categoryNames.size());
    for (int type = 0; type < categoryNames.size(); ++type)
    {
        auto* category = modules.getChildElement (type);
        SCOPED_TRACE (categoryNames[type].toStdString());
        EXPECT_EQ (category->getStringAttribute ("Name"), categoryNames[type]);
        EXPECT_EQ (category->getIntAttribute ("index"), type + 1);
        EXPECT_TRUE (category->getStringAttribute ("catelogImage").isNotEmpty());
        EXPECT_GT (category->getNumChildElements(), 0);
    }
}

TEST (ShippedCatalogue, AlgorithmsHaveTheirCategoryAUniqueNameAndAUniqueDecimalCode)
{
    int total = 0;
    for (auto* category : catalogue().getChildIterator())
    {
        const auto categoryName = category->getStringAttribute ("Name");
        std::set<juce::String> names;
        std::set<int> codes;
        for (auto* algorithm : category->getChildIterator())
        {
            ++total;
            const auto name = algorithm->getStringAttribute ("Name");
            const auto codeText = algorithm->getStringAttribute ("Code");
            SCOPED_TRACE ((categoryName + " / " + name).toStdString());
            EXPECT_EQ (algorithm->getStringAttribute ("Module"), categoryName);
            EXPECT_TRUE (name.isNotEmpty());
            EXPECT_TRUE (algorithm->getStringAttribute ("classify").isNotEmpty());
            // Lookups by name ignore letter case; the code is read with atoi.
            EXPECT_TRUE (names.insert (name.toLowerCase()).second) << "duplicate name";
            EXPECT_EQ (juce::String (codeText.getIntValue()), codeText) << "code must be plain decimal";
            EXPECT_GT (codeText.getIntValue(), 0);
            EXPECT_TRUE (codes.insert (codeText.getIntValue()).second) << "duplicate code";
        }
    }
    EXPECT_GT (total, 200);
}

TEST (ShippedCatalogue, WidgetsAreKnownKindsWithDistinctParameterIds)
{
    std::set<juce::String> kindsSeen;
    for (auto* category : catalogue().getChildIterator())
        for (auto* algorithm : category->getChildIterator())
        {
            std::set<int> ids;
            EXPECT_GT (algorithm->getNumChildElements(), 0) << algorithm->getStringAttribute ("Name");
            for (auto* widget : algorithm->getChildIterator())
            {
                SCOPED_TRACE (where (*algorithm, *widget).toStdString());
                EXPECT_TRUE (widgetTags.contains (widget->getTagName())) << "unknown widget tag";
                kindsSeen.insert (widget->getTagName());
                EXPECT_TRUE (widget->getStringAttribute ("Name").isNotEmpty());
                ASSERT_TRUE (widget->hasAttribute ("ID"));
                const auto id = widget->getIntAttribute ("ID");
                EXPECT_GE (id, 0);
                EXPECT_LT (id, paramsPerModule);
                EXPECT_TRUE (ids.insert (id).second) << "parameter id " << id << " used twice";
            }
        }
    for (auto& tag : widgetTags)
        EXPECT_EQ (kindsSeen.count (tag), 1u) << "no widget of kind " << tag;
}

TEST (ShippedCatalogue, RangesDefaultsAndStepsAgree)
{
    forEachWidget (
        [] (const juce::XmlElement&, const juce::XmlElement& algorithm, const juce::XmlElement& widget)
        {
            SCOPED_TRACE (where (algorithm, widget).toStdString());
            const auto tag = widget.getTagName();
            const auto value = [&] (const char* name, double fallback)
            { return widget.getDoubleAttribute (name, fallback); };

            if (tag == "Switch")
            {
                const auto v = value ("DefaultValue", 0);
                EXPECT_TRUE (v == 0 || v == 1) << v;
                EXPECT_EQ (widget.getStringAttribute ("Codeing"), "ValToStr_000");
                return;
            }
            if (tag == "Combox")
            {
                const auto options = widget.getNumChildElements();
                const auto v = value ("DefaultValue", 0);
                EXPECT_GE (options, 2);
                EXPECT_GE (v, 0);
                EXPECT_LE (v, options - 1);
                EXPECT_EQ (v, std::trunc (v));
                for (auto* option : widget.getChildIterator())
                    EXPECT_TRUE (option->getStringAttribute ("Name").isNotEmpty());
                return;
            }

            // Knob, Slider, Combobox, TextEditor: the reader's fallbacks for absent attributes.
            const double displayMax = value ("DisplayMax", tag == "Slider" || tag == "TextEditor" ? 0 : 100);
            const double displayMin = value ("DisplayMin", 0);
            const double max = value ("Max", displayMax);
            const double min = value ("Min", displayMin);
            const double step = tag == "TextEditor" ? 1 : value ("Step", 1);
            const double def = value ("DefaultValue", 0);
            EXPECT_LT (displayMin, displayMax);
            EXPECT_LT (min, max);
            EXPECT_GE (def, displayMin);
            EXPECT_LE (def, displayMax);
            EXPECT_GT (step, 0);
            // Default and range ends sit on the step grid.
            const auto steps = [&] (double v) { return (v - displayMin) / step; };
            EXPECT_NEAR (steps (def), std::round (steps (def)), 1e-6);
            EXPECT_NEAR (steps (displayMax), std::round (steps (displayMax)), 1e-6);
        });
}

TEST (ShippedCatalogue, ListCodesStayWithinTheirLabels)
{
    int listWidgets = 0;
    forEachWidget (
        [&] (const juce::XmlElement&, const juce::XmlElement& algorithm, const juce::XmlElement& widget)
        {
            SCOPED_TRACE (where (algorithm, widget).toStdString());
            const auto code = widget.getStringAttribute ("Codeing");
            const auto count = labelCount (code);
            const auto tag = widget.getTagName();

            if (tag == "Combobox")
            {
                EXPECT_GT (count, 0) << "a picture option box needs a list code";
            }
            if (tag == "Combox")
            {
                // A lamp list shows its own options; the code must name a list of the same length.
                EXPECT_EQ (widget.getNumChildElements(), count) << code;
                ++listWidgets;
            }
            if (count == 0 || tag == "Switch" || tag == "Combox")
                return;

            ++listWidgets;
            EXPECT_GE (widget.getDoubleAttribute ("DisplayMin"), 0);
            EXPECT_LE (widget.getDoubleAttribute ("DisplayMax"), count - 1);
            EXPECT_EQ (widget.getDoubleAttribute ("Step", 1), 1);
        });
    EXPECT_GT (listWidgets, 0);
}

TEST (ShippedCatalogue, IrCategoryHoldsThirtyFactoryIrsThenFiftyUserIrs)
{
    auto* ir = categoryElement ("IR");
    ASSERT_NE (ir, nullptr);
    ASSERT_EQ (ir->getNumChildElements(), 80);
    for (int row = 0; row < 30; ++row)
    {
        auto* algorithm = ir->getChildElement (row);
        EXPECT_EQ (algorithm->getStringAttribute ("classify"), "Acoustic IR") << row;
        EXPECT_LE (algorithm->getIntAttribute ("Code"), 0x0A0FFFFF) << row;
        EXPECT_FALSE (algorithm->getStringAttribute ("Name").startsWith ("User IR")) << row;
    }
    for (int n = 0; n < 50; ++n)
    {
        auto* algorithm = ir->getChildElement (30 + n);
        EXPECT_EQ (algorithm->getStringAttribute ("Name"), "User IR " + juce::String (n + 1));
        EXPECT_EQ (algorithm->getStringAttribute ("classify"), "User IR");
        EXPECT_EQ (algorithm->getStringAttribute ("Code"), juce::String (0x0A100000 + n));
    }
}

TEST (ShippedCatalogue, TempoSyncAlgorithmsHaveTheirSwitchAndKnob)
{
    std::set<std::string> names;
    for (const auto& row : tempoSyncRows)
    {
        SCOPED_TRACE (std::string (row.category) + " / " + row.algorithm);
        names.insert (row.algorithm);
        auto* algorithm = findAlgorithm (row.category, row.algorithm);
        ASSERT_NE (algorithm, nullptr) << "missing";
        EXPECT_NE (widgetWithId (*algorithm, "Switch", row.switchId), nullptr) << "no switch " << row.switchId;
        auto* knob = widgetWithId (*algorithm, "Knob", row.knobId);
        ASSERT_NE (knob, nullptr) << "no knob " << row.knobId;
        // While synced the knob shows note names itself; a list code would fight that.
        EXPECT_EQ (labelCount (knob->getStringAttribute ("Codeing")), 0);
    }
    EXPECT_EQ (names.size(), 57u);
}

TEST (ShippedDescriptions, EveryAlgorithmIsDescribedOnce)
{
    const auto root = parseResource ("description.xml");
    ASSERT_NE (root, nullptr);
    auto* modules = modulesOf (*root);
    ASSERT_NE (modules, nullptr);

    // Items by category name and lower-case algorithm name (lookups ignore letter case).
    std::map<juce::String, std::map<juce::String, const juce::XmlElement*>> items;
    for (auto* category : modules->getChildIterator())
    {
        const auto categoryName = category->getStringAttribute ("Name");
        EXPECT_TRUE (categoryNames.contains (categoryName)) << categoryName;
        for (auto* item : category->getChildIterator())
            EXPECT_TRUE (items[categoryName].emplace (item->getStringAttribute ("Name").toLowerCase(), item).second)
                << "described twice: " << item->getStringAttribute ("Name");
    }

    size_t algorithms = 0;
    for (auto* category : catalogue().getChildIterator())
        for (auto* algorithm : category->getChildIterator())
        {
            ++algorithms;
            const auto name = algorithm->getStringAttribute ("Name");
            SCOPED_TRACE ((category->getStringAttribute ("Name") + " / " + name).toStdString());
            const auto& list = items[category->getStringAttribute ("Name")];
            const auto it = list.find (name.toLowerCase());
            ASSERT_TRUE (it != list.end()) << "no description";
            EXPECT_GE (it->second->getStringAttribute ("description").length(), 20);
            EXPECT_EQ (it->second->getIntAttribute ("Code"), algorithm->getIntAttribute ("Code"));
        }

    size_t described = 0;
    for (auto& [category, list] : items)
        described += list.size();
    EXPECT_EQ (described, algorithms) << "descriptions of algorithms the catalogue does not have";
}

TEST (ShippedTranslations, BothLanguagesCarryTheSameKeys)
{
    const auto english = loadTranslations ("English.lng");
    const auto chinese = loadTranslations ("SimplifiedChinese.lng");
    ASSERT_NE (english, nullptr);
    ASSERT_NE (chinese, nullptr);
    EXPECT_EQ (english->getLanguageName(), "English");
    EXPECT_EQ (chinese->getLanguageName(), "Simplified Chinese");
    EXPECT_TRUE (chinese->getCountryCodes().contains ("cn"));

    const auto englishKeys = keysOf (*english);
    const auto chineseKeys = keysOf (*chinese);
    EXPECT_GT (englishKeys.size(), 0);
    for (auto& key : englishKeys)
        EXPECT_TRUE (chineseKeys.contains (key)) << "only in English.lng: " << key;
    for (auto& key : chineseKeys)
        EXPECT_TRUE (englishKeys.contains (key)) << "only in SimplifiedChinese.lng: " << key;

    // The five stereo phase labels are shown through the translations.
    for (auto* key : {"ValToStr_077_0", "ValToStr_077_45", "ValToStr_077_90", "ValToStr_077_135", "ValToStr_077_180"})
        EXPECT_TRUE (englishKeys.contains (key)) << key;
    EXPECT_EQ (chinese->translate ("ValToStr_077_180"), juce::String::fromUTF8 (u8"反相"));
    EXPECT_EQ (chinese->translate ("Volume"), juce::String::fromUTF8 (u8"音量"));
}

TEST (ShippedTranslations, SliderCaptionsOfTheCatalogueAreTranslated)
{
    // The module panel passes each slider's name through translate.
    const auto chinese = loadTranslations ("SimplifiedChinese.lng");
    ASSERT_NE (chinese, nullptr);
    const auto keys = keysOf (*chinese);
    forEachWidget (
        [&] (const juce::XmlElement&, const juce::XmlElement& algorithm, const juce::XmlElement& widget)
        {
            if (widget.getTagName() == "Slider")
            {
                EXPECT_TRUE (keys.contains (widget.getStringAttribute ("Name"))) << where (algorithm, widget);
            }
        });
}

TEST (ShippedTranslations, EveryTextTheProgramTranslatesHasAnEntry)
{
    const auto english = loadTranslations ("English.lng");
    const auto chinese = loadTranslations ("SimplifiedChinese.lng");
    ASSERT_NE (english, nullptr);
    ASSERT_NE (chinese, nullptr);
    const auto englishKeys = keysOf (*english);
    const auto chineseKeys = keysOf (*chinese);
    for (const auto& [text, file] : translatedLiteralsInSources())
    {
        EXPECT_TRUE (englishKeys.contains (text)) << "\"" << text << "\" (" << file << ") missing in English.lng";
        EXPECT_TRUE (chineseKeys.contains (text))
            << "\"" << text << "\" (" << file << ") missing in SimplifiedChinese.lng";
    }
}

TEST (ShippedTranslations, SourceScanFindsLiteralTranslatedTexts)
{
    const std::string source = R"(a = juce::translate ("Save Patch") + " : ";
b = TRANS ("Delete "
           "all?");
c = translate (name);
d = translate ("Say \"hi\"", fallback);
e = mytranslate ("not ours");)";
    EXPECT_EQ (translatedLiterals (source), juce::StringArray ("Save Patch", "Delete all?", "Say \"hi\""));
}
