// Checks over the data files the program ships in resources/File/: the effect
// catalogue, the module descriptions and the two translation files, read the
// way the program reads them.
#include "effects/model/CatalogueXml.h"
#include "effects/model/ModuleType.h"
#include "effects/model/ValueText.h"
#include "support/TestSupport.h"

#include <map>
#include <regex>
#include <set>

using catalogue::WidgetKind;
using catalogue::WidgetSpec;

namespace
{
constexpr int paramsPerModule = 25;

// The resources scope is held only while the path is resolved. The returned juce::File is just a
// path, so it can still be used after the scope has ended.
juce::File resourceFile (const juce::String& name)
{
    const testsupport::ScopedSourceResources resources;
    return catalogue::dataFile (name);
}

// A shipped data file as the program parses it.
struct ShippedFile
{
    // modules is looked up inside document, so document must be declared, and therefore
    // initialised, before modules. The pointer is only meaningful while this object still owns the
    // parsed document.
    explicit ShippedFile (const juce::String& name)
        : document (catalogue::parseDataFile (resourceFile (name))),
          modules (catalogue::findModulesElement (document.get()))
    {
    }

    std::unique_ptr<juce::XmlElement> document;
    // Non-owning pointer to the modules element inside document; it can be null, so callers check
    // it before dereferencing.
    juce::XmlElement* modules;
};

// Returns the first widget that matches both the kind and the parameter id, or nullptr. The
// pointer points into the given vector, so it lives only as long as that vector does.
const WidgetSpec* widgetWithId (const std::vector<WidgetSpec>& widgets, WidgetKind kind, int id)
{
    for (auto& w : widgets)
        if (w.kind == kind && w.paramId == id)
            return &w;
    return nullptr;
}

std::string where (const juce::XmlElement& algorithm, const WidgetSpec& widget)
{
    // Builds the trace label "Module / Name / tag name" used in failure messages to locate a
    // widget in the catalogue.
    return (algorithm.getStringAttribute ("Module") + " / " + algorithm.getStringAttribute ("Name") + " / " +
            widget.tag + " " + widget.name)
        .toStdString();
}

// A code "has a rule" when some value shows as more than its plain number.
bool hasRule (const juce::String& code)
{
    // The probes are zero, one, small and large integers, a fraction, a negative number and a
    // value below 0.1. A single probe whose text differs from numberText is enough to count as a
    // rule.
    for (double probe : {0.0, 1.0, 19.0, 20001.0, 20.1, -61.0, 0.09})
        if (valToStr (code, -1, probe) != numberText (probe))
            return true;
    return false;
}

// One switch/knob pair of a tempo-synced algorithm. An algorithm with several synced knobs appears
// in several rows with the same category and name.
struct TempoSyncRow
{
    const char* category;
    const char* algorithm;
    // switchId is the parameter id of the sync switch, and knobId is the parameter id of the knob
    // that switch controls.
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

// Returns nullptr for a missing file so the tests can fail through ASSERT_NE instead of reading a
// nonexistent file. The false argument makes key lookups case-sensitive.
std::unique_ptr<juce::LocalisedStrings> loadTranslations (const juce::String& fileName)
{
    const auto file = resourceFile (fileName);
    if (!file.existsAsFile())
        return nullptr;
    return std::make_unique<juce::LocalisedStrings> (file, false);
}

juce::StringArray keysOf (const juce::LocalisedStrings& strings)
{
    // The keys are sorted case-sensitively, which gives a stable order to the loops and failure
    // messages that walk them.
    auto keys = strings.getMappings().getAllKeys();
    keys.sort (false);
    return keys;
}

// Literal texts handed to translate ("...") or TRANS ("...") in one source text; adjacent literals
// are joined as the compiler joins them, and calls with a variable are left out.
juce::StringArray translatedLiterals (const std::string& source)
{
    // Needs translate or TRANS as a whole word (\b), so juce::translate matches but mytranslate
    // does not. It then takes one or more adjacent quoted literals, with escapes allowed, and
    // requires a comma or ')' straight after them. That is why translate (name) or a literal
    // followed by "+" is not matched. Group 1 holds the whole run of literals.
    static const std::regex call (R"re((?:\btranslate|\bTRANS)\s*\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+)[,)])re");
    // Captures the inside of one quoted literal with its escape sequences still raw; these are
    // decoded after joining.
    static const std::regex literal (R"re("((?:[^"\\]|\\.)*)")re");
    juce::StringArray found;
    for (std::sregex_iterator it (source.begin(), source.end(), call), end; it != end; ++it)
    {
        // For TRANS ("Delete " "all?") group 1 holds both quoted pieces and the whitespace between
        // them. The inner loop joins the pieces to "Delete all?".
        const auto literals = (*it)[1].str();
        std::string text;
        for (std::sregex_iterator p (literals.begin(), literals.end(), literal), pend; p != pend; ++p)
            text += (*p)[1].str();
        // The text is decoded from UTF-8 so non-ASCII literals survive. Then four escape sequences
        // are undone, so the source text Say \"hi\" becomes Say "hi", matching the key form used
        // in the .lng files.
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
    // The scan starts at the parent of the source resources folder. Only the top-level folders are
    // listed, and each kept folder is then searched recursively for .cpp and .h files.
    const auto root = testsupport::sourceResources().getParentDirectory();
    std::map<juce::String, juce::String> found;
    for (const auto& folder : root.findChildFiles (juce::File::findDirectories, false))
    {
        const auto name = folder.getFileName();
        // Skips tests, resources, build* and hidden folders, so test-only strings or generated
        // files add no required keys.
        if (name == "tests" || name == "resources" || name.startsWith ("build") || name.startsWith ("."))
            continue;
        // emplace does not overwrite an existing key, so each text keeps the first file found for
        // it in directory iteration order.
        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*.cpp;*.h", juce::File::findFiles))
            for (auto& text : translatedLiterals (entry.getFile().loadFileAsString().toStdString()))
                found.emplace (text, entry.getFile().getRelativePathFrom (root));
    }
    return found;
}
} // namespace

// Each test gets its own fixture instance, so algorithm.xml is parsed once per test. The
// ShippedDescriptions and ShippedTranslations aliases reuse the same fixture.
class ShippedCatalogue : public ::testing::Test
{
protected:
    // A fatal failure in SetUp stops the test body from running, so the body never dereferences a
    // null modules pointer through modules().
    void SetUp() override { ASSERT_NE (catalogueFile.modules, nullptr) << "algorithm.xml missing or unreadable"; }

    juce::XmlElement& modules() const { return *catalogueFile.modules; }

    // Returns the first category whose Name matches exactly, with letter case mattering, or
    // nullptr.
    juce::XmlElement* categoryElement (const juce::String& name) const
    {
        for (auto* category : modules().getChildIterator())
            if (category->getStringAttribute ("Name") == name)
                return category;
        return nullptr;
    }

    // Returns null when either the category or the algorithm name is absent; the name comparison
    // is case-sensitive.
    juce::XmlElement* findAlgorithm (const juce::String& category, const juce::String& name) const
    {
        if (auto* c = categoryElement (category))
            for (auto* algorithm : c->getChildIterator())
                if (algorithm->getStringAttribute ("Name") == name)
                    return algorithm;
        return nullptr;
    }

    // Calls f (algorithm element, its widgets) for every algorithm of the catalogue.
    template <typename F>
    void forEachAlgorithm (F&& f) const
    {
        // Widget specs are read anew from the XML for each algorithm on every call.
        for (auto* category : modules().getChildIterator())
            for (auto* algorithm : category->getChildIterator())
                f (*algorithm, catalogue::readWidgetSpecs (*algorithm));
    }

    const ShippedFile catalogueFile{"algorithm.xml"};
};

using ShippedDescriptions = ShippedCatalogue;
using ShippedTranslations = ShippedCatalogue;

TEST_F (ShippedCatalogue, SixteenCategoriesInModuleTypeOrder)
{
    auto& categories = modules();
    // This is an ASSERT so that getChildElement below is never asked for an index past the last
    // child.
    ASSERT_EQ (categories.getNumChildElements(), moduleTypeCount);
    for (int type = 0; type < moduleTypeCount; ++type)
    {
        auto* category = categories.getChildElement (type);
        SCOPED_TRACE (moduleTypeName (type).toStdString());
        EXPECT_EQ (category->getStringAttribute ("Name"), moduleTypeName (type));
        // The index attribute is 1-based: the category at position 0 must carry index 1.
        EXPECT_EQ (catalogue::intAttribute (*category, "index"), type + 1);
        EXPECT_TRUE (category->getStringAttribute ("catelogImage").isNotEmpty());
        EXPECT_GT (category->getNumChildElements(), 0);
    }
}

// The name and code sets are reset for each category, so names and codes only need to be unique
// within a category, not across the whole catalogue.
TEST_F (ShippedCatalogue, AlgorithmsHaveTheirCategoryAUniqueNameAndAUniqueDecimalCode)
{
    int total = 0;
    for (auto* category : modules().getChildIterator())
    {
        const auto categoryName = category->getStringAttribute ("Name");
        std::set<juce::String> names;
        std::set<int> codes;
        for (auto* algorithm : category->getChildIterator())
        {
            ++total;
            const auto name = algorithm->getStringAttribute ("Name");
            const auto codeText = algorithm->getStringAttribute ("Code");
            const auto code = catalogue::intAttribute (*algorithm, "Code");
            SCOPED_TRACE ((categoryName + " / " + name).toStdString());
            EXPECT_EQ (algorithm->getStringAttribute ("Module"), categoryName);
            EXPECT_TRUE (name.isNotEmpty());
            // The browser puts "All" (no filter) in front of the sub-categories itself.
            EXPECT_TRUE (algorithm->getStringAttribute ("classify").isNotEmpty());
            EXPECT_FALSE (algorithm->getStringAttribute ("classify").equalsIgnoreCase ("All"));
            // Lookups by name ignore letter case and by code take the first match.
            EXPECT_TRUE (names.insert (name.toLowerCase()).second) << "duplicate name";
            EXPECT_TRUE (codes.insert (code).second) << "duplicate code";
            // The parsed code must print back as exactly the attribute text. A text like "007" or
            // "+7" gives "7" and fails, however intAttribute reads it.
            EXPECT_EQ (juce::String (code), codeText) << "code must be plain decimal";
            EXPECT_GT (code, 0);
        }
    }
    // More than 200 algorithms in total guards against a truncated or mostly empty catalogue
    // passing every per-item check.
    EXPECT_GT (total, 200);
}

TEST_F (ShippedCatalogue, WidgetsAreKnownKindsWithDistinctParameterIds)
{
    std::set<WidgetKind> kindsSeen;
    forEachAlgorithm (
        [&] (const juce::XmlElement& algorithm, const std::vector<WidgetSpec>& widgets)
        {
            EXPECT_FALSE (widgets.empty()) << algorithm.getStringAttribute ("Name");
            std::set<int> ids;
            int volumeSliders = 0;
            for (auto& w : widgets)
            {
                SCOPED_TRACE (where (algorithm, w));
                EXPECT_NE (w.kind, WidgetKind::other) << "unknown widget tag";
                kindsSeen.insert (w.kind);
                EXPECT_TRUE (w.name.isNotEmpty());
                EXPECT_GE (w.paramId, 0);
                // Parameter ids must lie in 0 to paramsPerModule - 1, that is 0..24.
                EXPECT_LT (w.paramId, paramsPerModule);
                EXPECT_TRUE (ids.insert (w.paramId).second) << "parameter id " << w.paramId << " used twice";
                // Counts volume sliders so that at most one per algorithm can be enforced below.
                volumeSliders += w.isVolumeSlider() ? 1 : 0;
            }
            // The panel has one place for a volume slider.
            EXPECT_LE (volumeSliders, 1) << algorithm.getStringAttribute ("Name");
        });
    // count on a set is 0 or 1, so this requires each of these six kinds to occur somewhere in the
    // catalogue.
    for (auto kind : {WidgetKind::knob, WidgetKind::switchButton, WidgetKind::slider, WidgetKind::combox,
                      WidgetKind::textEditor, WidgetKind::combobox})
        EXPECT_EQ (kindsSeen.count (kind), 1u) << "no widget of kind " << (int)kind;
}

TEST_F (ShippedCatalogue, RangesDefaultsAndStepsAgree)
{
    forEachAlgorithm (
        [] (const juce::XmlElement& algorithm, const std::vector<WidgetSpec>& widgets)
        {
            for (auto& w : widgets)
            {
                SCOPED_TRACE (where (algorithm, w));
                // Switches only have on/off values, so they skip the range and step checks through
                // continue.
                if (w.kind == WidgetKind::switchButton)
                {
                    EXPECT_TRUE (w.defaultValue == 0 || w.defaultValue == 1) << w.defaultValue;
                    EXPECT_EQ (w.onValue, 1.0f);
                    EXPECT_EQ (w.offValue, 0.0f);
                    continue;
                }
                // A combox keeps going into the range checks below after its option count has been
                // checked.
                if (w.kind == WidgetKind::combox)
                {
                    EXPECT_GE (w.options.size(), 2u);
                }

                EXPECT_LT (w.displayMin, w.displayMax);
                EXPECT_LT (w.minValue, w.maxValue);
                EXPECT_GE (w.defaultValue, w.displayMin);
                EXPECT_LE (w.defaultValue, w.displayMax);
                EXPECT_GT (w.step, 0);
                // The default and the top of the range sit on the step grid.
                const auto steps = [&] (double v) { return (v - w.displayMin) / w.step; };
                EXPECT_NEAR (steps (w.defaultValue), std::round (steps (w.defaultValue)), 1e-6);
                EXPECT_NEAR (steps (w.displayMax), std::round (steps (w.displayMax)), 1e-6);
            }
        });
}

TEST_F (ShippedCatalogue, ValueCodesAreKnownAndEveryRuleIsUsed)
{
    std::set<juce::String> used;
    forEachAlgorithm (
        [&] (const juce::XmlElement& algorithm, const std::vector<WidgetSpec>& widgets)
        {
            for (auto& w : widgets)
            {
                // Widgets without a value code show plain numbers and are not checked here.
                if (w.valueCode.isEmpty())
                    continue;
                SCOPED_TRACE (where (algorithm, w));
                EXPECT_TRUE (isKnownValueCode (w.valueCode)) << w.valueCode;
                // A code that only shows the plain number is most likely a typo for a neighbour.
                EXPECT_TRUE (hasRule (w.valueCode)) << w.valueCode;
                // Codes are stored upper-cased, so the usage check below matches regardless of
                // letter case.
                used.insert (w.valueCode.toUpperCase());
                if (w.kind == WidgetKind::switchButton)
                {
                    // The comparison is exact, so a switch's code must be written with exactly
                    // this letter case.
                    EXPECT_EQ (w.valueCode, "ValToStr_000");
                }
            }
        });
    // Every known code that changes at least one probe's text must be used by some widget. Codes
    // without a rule are not required to be used.
    for (auto& code : allValueCodes())
        if (hasRule (code))
        {
            EXPECT_EQ (used.count (code.toUpperCase()), 1u) << code << " is used by no parameter";
        }
}

TEST_F (ShippedCatalogue, ListCodesStayWithinTheirLabels)
{
    int listWidgets = 0;
    forEachAlgorithm (
        [&] (const juce::XmlElement& algorithm, const std::vector<WidgetSpec>& widgets)
        {
            for (auto& w : widgets)
            {
                SCOPED_TRACE (where (algorithm, w));
                // A count of 0 means the code has no label list; such widgets skip the list
                // checks.
                const auto count = valueLabelCount (w.valueCode);
                if (w.kind == WidgetKind::combobox)
                {
                    EXPECT_GT (count, 0) << "a picture option box needs a list code";
                }
                if (w.kind == WidgetKind::combox)
                {
                    // A lamp list shows its own options; they are the code's labels, in order.
                    ASSERT_EQ ((int)w.options.size(), count) << w.valueCode;
                    for (int i = 0; i < count; ++i)
                    {
                        EXPECT_EQ (w.options[(size_t)i].label, valToStr (w.valueCode, -1, i));
                    }
                }
                // Switches are left out because their range checks were done in the ranges test.
                // Only widgets with a label list go on to the range checks below.
                if (count == 0 || w.kind == WidgetKind::switchButton)
                    continue;
                ++listWidgets;
                EXPECT_GE (w.displayMin, 0);
                // The displayed range must index existing labels. With 4 labels, displayMax may be
                // at most 3 and displayMin at least 0.
                EXPECT_LE (w.displayMax, count - 1);
                EXPECT_EQ (w.step, 1);
            }
        });
    // Proves that the list checks actually ran on some widgets.
    EXPECT_GT (listWidgets, 0);
}

TEST_F (ShippedCatalogue, IrCategoryHoldsThirtyFactoryIrsThenFiftyUserIrs)
{
    auto* ir = categoryElement ("IR");
    ASSERT_NE (ir, nullptr);
    // The ASSERT makes sure rows 0..79 exist before the loops below index them.
    ASSERT_EQ (ir->getNumChildElements(), 80);
    for (int row = 0; row < 30; ++row)
    {
        auto* algorithm = ir->getChildElement (row);
        EXPECT_EQ (algorithm->getStringAttribute ("classify"), "Acoustic IR") << row;
        // The factory bound is one below the first user IR code 0x0A100000, so factory and user
        // codes cannot overlap.
        EXPECT_LE (catalogue::intAttribute (*algorithm, "Code"), 0x0A0FFFFF) << row;
        EXPECT_FALSE (algorithm->getStringAttribute ("Name").startsWith ("User IR")) << row;
    }
    for (int n = 0; n < 50; ++n)
    {
        auto* algorithm = ir->getChildElement (30 + n);
        EXPECT_EQ (algorithm->getStringAttribute ("Name"), "User IR " + juce::String (n + 1));
        EXPECT_EQ (algorithm->getStringAttribute ("classify"), "User IR");
        // Code is compared as decimal text, so n = 0 must be "User IR 1" with the decimal form of
        // 0x0A100000.
        EXPECT_EQ (algorithm->getStringAttribute ("Code"), juce::String (0x0A100000 + n));
    }
}

TEST_F (ShippedCatalogue, TempoSyncAlgorithmsHaveTheirSwitchAndKnob)
{
    std::set<std::string> names;
    // Each row is checked on its own; a missing algorithm ends the test at the ASSERT.
    for (const auto& row : tempoSyncRows)
    {
        SCOPED_TRACE (std::string (row.category) + " / " + row.algorithm);
        names.insert (row.algorithm);
        auto* algorithm = findAlgorithm (row.category, row.algorithm);
        ASSERT_NE (algorithm, nullptr) << "missing";
        const auto widgets = catalogue::readWidgetSpecs (*algorithm);
        EXPECT_NE (widgetWithId (widgets, WidgetKind::switchButton, row.switchId), nullptr)
            << "no switch " << row.switchId;
        auto* knob = widgetWithId (widgets, WidgetKind::knob, row.knobId);
        ASSERT_NE (knob, nullptr) << "no knob " << row.knobId;
        // While synced the knob shows note names; a knob type or a list code of its own would hide them.
        EXPECT_EQ (knob->type, 0);
        EXPECT_EQ (valueLabelCount (knob->valueCode), 0);
    }
    // The set holds distinct algorithm names, so algorithms with two or four rows count once. This
    // catches a row that is accidentally deleted or renamed in the table.
    EXPECT_EQ (names.size(), 57u);
}

TEST_F (ShippedDescriptions, EveryAlgorithmIsDescribedOnce)
{
    const ShippedFile descriptions ("description.xml");
    ASSERT_NE (descriptions.modules, nullptr);
    // Items by category name and lower-case algorithm name (lookups ignore letter case).
    std::map<juce::String, std::map<juce::String, const juce::XmlElement*>> items;
    for (auto* category : descriptions.modules->getChildIterator())
    {
        const auto categoryName = category->getStringAttribute ("Name");
        // A negative result from moduleTypeFromName fails the check, flagging a description
        // category with an unrecognised name.
        EXPECT_GE (moduleTypeFromName (categoryName), 0) << categoryName;
        for (auto* item : category->getChildIterator())
        {
            // Keyed by lower-cased name, so two items differing only in letter case are reported
            // as duplicates.
            EXPECT_TRUE (items[categoryName].emplace (item->getStringAttribute ("Name").toLowerCase(), item).second)
                << "described twice: " << item->getStringAttribute ("Name");
        }
    }

    size_t algorithms = 0;
    for (auto* category : modules().getChildIterator())
        for (auto* algorithm : category->getChildIterator())
        {
            ++algorithms;
            const auto name = algorithm->getStringAttribute ("Name");
            SCOPED_TRACE ((category->getStringAttribute ("Name") + " / " + name).toStdString());
            // operator[] creates an empty list for a catalogue category with no descriptions, so
            // the lookup reports "no description" instead of failing some other way. The empty
            // list adds nothing to the count below.
            const auto& list = items[category->getStringAttribute ("Name")];
            const auto it = list.find (name.toLowerCase());
            ASSERT_TRUE (it != list.end()) << "no description";
            EXPECT_GE (it->second->getStringAttribute ("description").length(), 20);
            // A description must carry the same code as its catalogue algorithm, not just the same
            // name.
            EXPECT_EQ (catalogue::intAttribute (*it->second, "Code"), catalogue::intAttribute (*algorithm, "Code"));
        }

    size_t described = 0;
    for (auto& [category, list] : items)
        described += list.size();
    // Each catalogue algorithm matched a distinct description, so equal totals mean no description
    // is left over.
    EXPECT_EQ (described, algorithms) << "descriptions of algorithms the catalogue does not have";
}

TEST_F (ShippedTranslations, BothLanguagesCarryTheSameKeys)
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
    // Checking both directions means the two key sets must be identical, not just overlapping.
    for (auto& key : englishKeys)
    {
        EXPECT_TRUE (chineseKeys.contains (key)) << "only in English.lng: " << key;
    }
    for (auto& key : chineseKeys)
    {
        EXPECT_TRUE (englishKeys.contains (key)) << "only in SimplifiedChinese.lng: " << key;
    }

    // The five stereo phase labels are shown through the translations.
    for (auto* key : {"ValToStr_077_0", "ValToStr_077_45", "ValToStr_077_90", "ValToStr_077_135", "ValToStr_077_180"})
    {
        EXPECT_TRUE (englishKeys.contains (key)) << key;
    }
    // Checks that these keys are not only present but mapped to the expected Chinese text.
    EXPECT_EQ (chinese->translate ("ValToStr_077_180"), juce::String::fromUTF8 (u8"反相"));
    EXPECT_EQ (chinese->translate ("Volume"), juce::String::fromUTF8 (u8"音量"));
}

// Keys that name a setting ("Setting Off") are no display text: each
// language gives its own words for them.
TEST_F (ShippedTranslations, KeysNamingASettingShowTheirOwnWords)
{
    const auto english = loadTranslations ("English.lng");
    const auto chinese = loadTranslations ("SimplifiedChinese.lng");
    ASSERT_NE (english, nullptr);
    ASSERT_NE (chinese, nullptr);
    const std::pair<const char*, const char*> shown[] = {
        {"Setting Off", "Off"},
        {"Setting USB Out 1/2", "USB Out 1/2"},
        {"Setting USB Out 3/4", "USB Out 3/4"},
        {"Setting USB Out 5/6", "USB Out 5/6"},
        {"Setting USB Out 7/8", "USB Out 7/8"},
    };
    // English must strip the "Setting " prefix for these five keys, giving the words actually
    // shown.
    for (const auto& [key, text] : shown)
    {
        EXPECT_EQ (english->translate (key), text);
    }
    int named = 0;
    // Every key beginning with "Setting ", not only the five listed, must translate in both
    // languages to text without "Setting".
    for (const auto& key : keysOf (*english))
        if (key.startsWith ("Setting "))
        {
            ++named;
            for (const auto* strings : {english.get(), chinese.get()})
            {
                EXPECT_FALSE (strings->translate (key).contains ("Setting"))
                    << key << " in " << strings->getLanguageName();
            }
        }
    // At least the five listed keys must have been found by the prefix scan.
    EXPECT_GE (named, 5);
}

TEST_F (ShippedTranslations, SliderCaptionsOfTheCatalogueAreTranslated)
{
    // The module panel passes each slider's name through translate.
    const auto chinese = loadTranslations ("SimplifiedChinese.lng");
    ASSERT_NE (chinese, nullptr);
    // Keys were loaded case-sensitively, so a slider name must match its key with exactly the same
    // letter case.
    const auto keys = keysOf (*chinese);
    forEachAlgorithm (
        [&] (const juce::XmlElement& algorithm, const std::vector<WidgetSpec>& widgets)
        {
            for (auto& w : widgets)
                if (w.kind == WidgetKind::slider)
                {
                    EXPECT_TRUE (keys.contains (w.name)) << where (algorithm, w);
                }
        });
}

TEST_F (ShippedTranslations, EveryTextTheProgramTranslatesHasAnEntry)
{
    const auto english = loadTranslations ("English.lng");
    const auto chinese = loadTranslations ("SimplifiedChinese.lng");
    ASSERT_NE (english, nullptr);
    ASSERT_NE (chinese, nullptr);
    const auto englishKeys = keysOf (*english);
    const auto chineseKeys = keysOf (*chinese);
    // Every literal handed to translate or TRANS in the program sources must be a key in both
    // translation files.
    const auto literals = translatedLiteralsInSources();
    // The scan must reach the sources: the shell's own texts are among them.
    EXPECT_GT (literals.size(), 10u);
    // These two texts must be found by the scan; if either is missing, the scan did not reach the
    // sources.
    EXPECT_EQ (literals.count (") detected. Download now?"), 1u);
    EXPECT_EQ (literals.count ("Update_1"), 1u);
    for (const auto& [text, file] : literals)
    {
        EXPECT_TRUE (englishKeys.contains (text)) << "\"" << text << "\" (" << file << ") missing in English.lng";
        EXPECT_TRUE (chineseKeys.contains (text))
            << "\"" << text << "\" (" << file << ") missing in SimplifiedChinese.lng";
    }
}

TEST_F (ShippedTranslations, SourceScanFindsLiteralTranslatedTexts)
{
    // Covers the scanner's cases: a qualified juce::translate, adjacent literals joined, a
    // variable argument skipped, a literal followed by a comma with escaped quotes, and
    // mytranslate rejected by the word boundary.
    const std::string source = R"(a = juce::translate ("Save Patch") + " : ";
b = TRANS ("Delete "
           "all?");
c = translate (name);
d = translate ("Say \"hi\"", fallback);
e = mytranslate ("not ours");)";
    // The expected list is in source order, and the results for c and e are absent.
    EXPECT_EQ (translatedLiterals (source), juce::StringArray ("Save Patch", "Delete all?", "Say \"hi\""));
}
