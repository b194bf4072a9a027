/*
 * Checks how DataManager builds its catalogue of effect categories from an algorithm file and how
 * DescriptionModel reads the descriptions of algorithms. Each test writes its XML into a temporary
 * resource folder and constructs the model from that file. A category is recognised only by an
 * exact module type name; recognised ones are kept in file order in effectModels and are also
 * reached by type through getModel and the named pointers, the later of a repeated name winning.
 * Algorithm and item names match in any case; a missed algorithm gives an empty one, a missed
 * description gives null. The singleton tests delete any existing instance first, so getInstance
 * builds one from the current resources.
 */
#include "constants/AppConstants.h"
#include "constants/AppSettings.h"
#include "effects/EffectsFixtures.h"
#include "effects/model/DataManager.h"
#include "effects/model/DescriptionModel.h"
#include "effects/model/InterfaceLanguage.h"

#include <map>

namespace
{
// Every category once, deliberately out of MODULE_TYPE order, plus names
// that must be skipped.
const char* const allCategories = R"(<Catalogue>
  <Modules>
    <Category Name="VOL" index="16"><Algorithm Name="Volume Pedal" Code="1"/></Category>
    <Category Name="Dyn" index="1"><Algorithm Name="Wrong Case" Code="1"/></Category>
    <Category Name="DYNAMICS" index="1"/>
    <Category Name="DYN" catelogImage="dyn" index="1">
      <Algorithm Module="DYN" Name="Studio Comp" classify="Comp" Code="1"/>
      <Algorithm Name="Noise Gate" classify="Gate" Code="2"/>
      <Algorithm Name="Opto Comp" classify="Comp" Code="3"/>
      <Algorithm Name="Twin Code" classify="Comp" Code="3"/>
    </Category>
    <Category Name="RVB" index="12"><Algorithm Name="Hall" Code="1"/></Category>
    <Category Name="FX LOOP" index="15"><Algorithm Name="Loop" Code="1"/></Category>
    <Category Name="FREQ" index="2"/>
    <Category Name="DRV" index="4"><Algorithm Name="Tube Drive" Code="5"/></Category>
    <Category Name="WAH" index="3"><Algorithm Name="Classic Wah" Code="5"/></Category>
    <Category Name="AMP" index="5"/>
    <Category Name="PRE AMP" index="6"/>
    <Category Name="CAB" index="7"/>
    <Category Name="IR" index="8"/>
    <Category Name="EQ" index="9"/>
    <Category Name="MOD" index="10"/>
    <Category Name="DLY" index="11"/>
    <Category Name="FX SND" index="13"/>
    <Category Name="FX RTN" index="14"/>
  </Modules>
</Catalogue>)";
} // namespace

// Two of the eighteen category elements, Dyn and DYNAMICS, are skipped, leaving 16 in file order
// while getModel still finds each by type.
TEST (DataManager, EverySlotPointsAtItsCategoryWhateverTheFileOrder)
{
    effectstest::ScopedResourceFolder resources;
    DataManager data (resources.write ("algorithm.xml", allCategories));

    ASSERT_EQ (data.effectModels.size(), 16);
    EXPECT_EQ (data.effectModels[0]->name, "VOL"); // file order kept
    EXPECT_EQ (data.effectModels[1]->name, "DYN");
    for (int type = 0; type < moduleTypeCount; ++type)
    {
        ASSERT_NE (data.getModel (type), nullptr) << type;
        EXPECT_EQ (data.getModel (type)->name, moduleTypeName (type));
        // A category's index is its type plus one.
        EXPECT_EQ (data.getModel (type)->index, type + 1);
        EXPECT_TRUE (data.effectModels.contains (data.getModel (type)));
    }
    EXPECT_EQ (data.dynModel, data.getModel (MODULE_DYN));
    EXPECT_EQ (data.wahModel->name, "WAH");
    EXPECT_EQ (data.drvModel->name, "DRV");
    EXPECT_EQ (data.preAmpModel->name, "PRE AMP");
    EXPECT_EQ (data.fxSndModel->name, "FX SND");
    EXPECT_EQ (data.fxRtnModel->name, "FX RTN");
    EXPECT_EQ (data.fxLoopModel->name, "FX LOOP");
    EXPECT_EQ (data.volModel->name, "VOL");
    // Types outside 0 to 15 give null.
    EXPECT_EQ (data.getModel (-1), nullptr);
    EXPECT_EQ (data.getModel (16), nullptr);
    EXPECT_EQ (data.dynModel->algorithms[0]->name, "Studio Comp"); // not the "Dyn" element
}

TEST (DataManager, CategoryReadsItsAlgorithms)
{
    effectstest::ScopedResourceFolder resources;
    DataManager data (resources.write ("algorithm.xml", allCategories));
    auto* dyn = data.dynModel;
    ASSERT_NE (dyn, nullptr);
    EXPECT_EQ (dyn->catelogImage, "dyn");
    // classifyNames starts with All and then lists each classify value in first-seen order, so the
    // repeated Comp appears once.
    EXPECT_EQ (dyn->classifyNames, juce::StringArray ({"All", "Comp", "Gate"}));
    EXPECT_TRUE (dyn->unavailable);
    ASSERT_EQ (dyn->algorithms.size(), 4);
    EXPECT_EQ (dyn->algorithms[0]->module, "DYN");
    EXPECT_EQ (dyn->algorithms[0]->code, 1);
    // An algorithm with no child elements counts no widgets.
    EXPECT_EQ (dyn->algorithms[0]->widgetCount, 0);
    // Each algorithm keeps a pointer into its category's own element.
    EXPECT_EQ (dyn->algorithms[0]->element, dyn->element->getFirstChildElement());
    EXPECT_TRUE (data.freqModel->algorithms.isEmpty());
    EXPECT_TRUE (data.freqModel->classifyNames.isEmpty()); // no "All" without algorithms
}

TEST (DataManager, LookupsByNameAndCodeAndTheirMisses)
{
    effectstest::ScopedResourceFolder resources;
    DataManager data (resources.write ("algorithm.xml", allCategories));
    auto* dyn = data.dynModel;

    // Name lookup ignores case but needs the whole name; code lookup returns the first match in
    // file order.
    EXPECT_EQ (dyn->getAlgorithm ("noise GATE"), dyn->algorithms[1]);
    EXPECT_EQ (dyn->getAlgorithm (2), dyn->algorithms[1]);
    EXPECT_EQ (dyn->getAlgorithm (3), dyn->algorithms[2]); // first of two with that code

    // Each miss gives an empty algorithm, not null, that is outside the category's list, has no
    // element and no widgets, and is not unavailable.
    for (auto* miss : {dyn->getAlgorithm ("Noise"), dyn->getAlgorithm (99), dyn->getAlgorithm (juce::String())})
    {
        ASSERT_NE (miss, nullptr);
        EXPECT_TRUE (miss->name.isEmpty());
        EXPECT_EQ (miss->element, nullptr);
        EXPECT_FALSE (miss->unavailable);
        EXPECT_TRUE (miss->widgetSpecs.empty());
        EXPECT_FALSE (dyn->algorithms.contains (miss));
    }
}

TEST (DataManager, AlgorithmStatesGoByCategoryNumber)
{
    effectstest::ScopedResourceFolder resources;
    DataManager data (resources.write ("algorithm.xml", allCategories));
    // The first argument is the category number, so 3 selects WAH although DRV also has an
    // algorithm with code 5.
    data.setAlgorithmState (3, 5, 40); // WAH, not DRV
    EXPECT_EQ (data.wahModel->algorithms[0]->state, 40);
    EXPECT_EQ (data.drvModel->algorithms[0]->state, 0);
    // Every algorithm in the category with that code takes the state: both with code 3.
    data.setAlgorithmState (1, 3, 7); // every match
    EXPECT_EQ (data.dynModel->algorithms[2]->state, 7);
    EXPECT_EQ (data.dynModel->algorithms[3]->state, 7);
    EXPECT_EQ (data.dynModel->algorithms[0]->state, 0);
    // Category numbers outside 1 to 16 are ignored.
    data.setAlgorithmState (0, 1, 9);
    data.setAlgorithmState (17, 1, 9);
    data.setAlgorithmState (-5, 1, 9);
    EXPECT_EQ (data.volModel->algorithms[0]->state, 0);
    EXPECT_EQ (data.dynModel->algorithms[0]->state, 0);
}

TEST (DataManager, RepeatedCategoryKeepsBothAndPointsAtTheLater)
{
    effectstest::ScopedResourceFolder resources;
    // Element names below Modules don't matter, and Modules itself is found in lowercase; both DLY
    // categories are kept while dlyModel points at the later one.
    DataManager data (resources.write ("algorithm.xml", R"(<r><modules>
        <c Name="DLY" index="11"><a Name="First"/></c>
        <c Name="DLY" index="11"><a Name="Second"/></c></modules></r>)"));
    ASSERT_EQ (data.effectModels.size(), 2);
    EXPECT_EQ (data.dlyModel, data.effectModels[1]);
    EXPECT_EQ (data.dlyModel->algorithms[0]->name, "Second");
    EXPECT_EQ (data.dynModel, nullptr);
    data.setAlgorithmState (1, 0, 5); // missing category: nothing happens
}

TEST (DataManager, BrokenFilesGiveAnEmptyCatalogue)
{
    effectstest::ScopedResourceFolder resources;
    const std::map<juce::String, juce::String> fixtures{
        {"empty", ""},
        {"text", "algorithm"},
        {"truncated", "<Catalogue><Modules><Category Name=\"DYN\" index=\"1\"><Algorithm Name=\"A\""},
        {"unquoted attribute", "<Catalogue><Modules><Category Name=DYN index=1/></Modules></Catalogue>"},
        {"two roots", "<a/><Catalogue><Modules><Category Name=\"DYN\"/></Modules></Catalogue>"},
        {"no modules", "<Catalogue><Category Name=\"DYN\"/></Catalogue>"},
        {"unknown names", "<C><Modules><X Name=\"dyn\"/><X Name=\" DYN\"/><X/></Modules></C>"},
    };
    for (const auto& [label, text] : fixtures)
    {
        SCOPED_TRACE (label);
        // Every malformed file, or one whose names are lowercase, padded or absent, gives no
        // categories, and setting a state on it does nothing.
        DataManager data (resources.write ("algorithm.xml", text));
        EXPECT_TRUE (data.effectModels.isEmpty());
        for (int type = 0; type < moduleTypeCount; ++type)
            EXPECT_EQ (data.getModel (type), nullptr);
        data.setAlgorithmState (1, 0, 1);
    }
    // A missing file also leaves the document and the Modules element null.
    DataManager missing (resources.root.getChildFile ("File/none.xml"));
    EXPECT_TRUE (missing.effectModels.isEmpty());
    EXPECT_EQ (missing.algorithmDocument, nullptr);
    EXPECT_EQ (missing.modulesElement, nullptr);
}

TEST (DataManager, AlgorithmKeepsWidgetSpecsAndParameterNames)
{
    effectstest::ScopedResourceFolder resources;
    DataManager data (resources.write ("algorithm.xml", R"(<r><Modules><c Name="DLY" index="11">
        <a Name="Tape Echo" Code="7" InitState="Off">
          <Knob Name="Time" ID="1" Codeing="ValToStr_025"/><Note Name="Text"/><Switch Name="Sync" ID="2" DefaultValue="1"/>
        </a></c></Modules></r>)"));
    auto* tape = data.dlyModel->getAlgorithm (7);
    // Every child element counts as a widget, even the unknown Note, and each adds its Name to
    // paramNames.
    EXPECT_EQ (tape->widgetCount, 3);
    EXPECT_EQ (tape->paramNames, juce::StringArray ({"Time", "Text", "Sync"}));
    ASSERT_EQ (tape->widgetSpecs.size(), 3u);
    EXPECT_EQ (tape->widgetSpecs[0].valueCode, "ValToStr_025");
    EXPECT_EQ (tape->widgetSpecs[1].kind, catalogue::WidgetKind::other);
    EXPECT_EQ (tape->widgetSpecs[2].index, 2);
    // As with lowercase off, the algorithm's InitState Off holds the switch off despite
    // DefaultValue 1.
    EXPECT_FALSE (tape->widgetSpecs[2].startsOn);

    // A view's own copy reads the same element.
    AlgorithmModel copy (tape->element);
    // Building again from the same element gives the same name and parameter names.
    EXPECT_EQ (copy.name, "Tape Echo");
    EXPECT_EQ (copy.paramNames, tape->paramNames);
    // A null element gives an algorithm with an empty name.
    AlgorithmModel none (nullptr);
    EXPECT_TRUE (none.name.isEmpty());
}

TEST (EffectModel, DefaultAndSharingCopies)
{
    effectstest::ScopedResourceFolder resources;
    DataManager data (resources.write ("algorithm.xml", allCategories));

    // A default EffectModel is a None placeholder with index 1, marked unavailable and without an
    // element.
    EffectModel placeholder;
    EXPECT_EQ (placeholder.name, "None");
    EXPECT_EQ (placeholder.index, 1);
    EXPECT_TRUE (placeholder.unavailable);
    EXPECT_EQ (placeholder.element, nullptr);

    {
        // The browser's copy of a category holds the catalogue's algorithms.
        EffectModel copy;
        // With sharesAlgorithms set, destroying the copy leaves the catalogue's algorithms in
        // place, as the check after the block shows.
        copy.sharesAlgorithms = true;
        for (auto* algorithm : data.dynModel->algorithms)
            copy.algorithms.add (algorithm);
    }
    EXPECT_EQ (data.dynModel->algorithms[0]->name, "Studio Comp");
}

TEST (DataManager, SingletonChoosesTheLanguageThenLoadsTheCatalogue)
{
    testsupport::ScopedTempHome home;
    effectstest::ScopedResourceFolder resources;
    resources.write ("algorithm.xml", allCategories);
    resources.write ("English.lng", "\"Hello\" = \"Hi\"");
    // An English system language, so the singleton chooses English, installs the English file and
    // stores en.
    InterfaceLanguage::setSystemLanguageSource ([] { return juce::String ("en_GB.UTF-8"); });

    // Removes any instance left by another test, so getInstance builds a new one from this folder.
    delete DataManager::getInstanceWithoutCreating();
    auto* data = DataManager::getInstance();
    EXPECT_EQ (DataManager::getInstance(), data);
    // isEnglish is 1 when English is chosen.
    EXPECT_EQ (data->isEnglish, 1);
    EXPECT_EQ (juce::translate ("Hello"), "Hi");
    EXPECT_EQ (readAppSetting (AppConstants::Language), "en");
    EXPECT_EQ (data->effectModels.size(), 16);
    // Deleting the instance clears the pointer getInstanceWithoutCreating returns.
    delete data;
    EXPECT_EQ (DataManager::getInstanceWithoutCreating(), nullptr);

    // Restores the English system language and drops the mappings the singleton installed.
    testsupport::useEnglishSystemLanguage();
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

namespace
{
// Category names match exactly, so RVB with a trailing blank is skipped; a second DYN element adds
// to the same list, and one item name can sit under two categories, each found by its own number.
const char* const descriptions = R"(<Descriptions>
  <Modules>
    <Category Name="DYN">
      <Item Name="Studio Comp" description="A studio compressor." Code="1" ID="11"/>
      <Item Name="Noise Gate" Code="2"/>
    </Category>
    <Category Name="FX SND"><Item Name="Tube Drive" description="wrong list" Code="5"/></Category>
    <Category Name="DRV"><Item Name="Tube Drive" description="Warm valve drive." Code="5"/></Category>
    <Category Name="RVB "><Item Name="Hall" description="skipped"/></Category>
    <Category Name="DYN"><Item Name="Opto Comp" description="Optical." Code="3"/></Category>
  </Modules>
</Descriptions>)";
} // namespace

TEST (DescriptionModel, LookupByCategoryNumberAndName)
{
    effectstest::ScopedResourceFolder resources;
    DescriptionModel model (resources.write ("description.xml", descriptions));

    // Category number 1 selects DYN and the name matches in any case; the ID attribute becomes the
    // PARAM_ID property.
    auto* comp = model.getItem (1, "STUDIO comp");
    ASSERT_NE (comp, nullptr);
    EXPECT_EQ (comp->description, "A studio compressor.");
    EXPECT_EQ (comp->category, "DYN");
    EXPECT_EQ (comp->code, 1);
    EXPECT_EQ ((int)comp->getProperties()[AppConstants::PARAM_ID], 11);

    ASSERT_NE (model.getItem (4, "tube drive"), nullptr);
    EXPECT_EQ (model.getItem (4, "tube drive")->description, "Warm valve drive.");
    // Category 13 is FX SND, so the Tube Drive filed there is found apart from DRV's.
    EXPECT_EQ (model.getItem (13, "Tube Drive")->description, "wrong list");

    auto* gate = model.getItem (1, "Noise Gate");
    ASSERT_NE (gate, nullptr);
    EXPECT_TRUE (gate->description.isEmpty());
    // Without ID, PARAM_ID reads 0; without a description attribute the text is empty.
    EXPECT_EQ ((int)gate->getProperties()[AppConstants::PARAM_ID], 0);

    ASSERT_NE (model.getItem (1, "Opto Comp"), nullptr); // second DYN element joins the list
    EXPECT_EQ (model.items[MODULE_DYN].size(), 3);
    EXPECT_EQ (model.getItem (12, "Hall"), nullptr); // "RVB " is no category
    // Numbers outside 1 to 16 and partial names give null, unlike the algorithm lookup.
    EXPECT_EQ (model.getItem (0, "Studio Comp"), nullptr);
    EXPECT_EQ (model.getItem (17, "Studio Comp"), nullptr);
    EXPECT_EQ (model.getItem (1, "Studio"), nullptr);
}

// The pane's text editor lays a word too long for its line out again for
// every line: 40,000 characters without a blank froze the screen for 100 s.
TEST (DescriptionModel, TextsThePaneCannotShowQuicklyAreNoDescription)
{
    using Item = DescriptionItem;
    // `length` characters of words of `letters` letters and a blank.
    const auto words = [] (int length, int letters)
    {
        // For length 10 and 3 letters the word is 'www ', repeated 10 / 4 + 1 = 3 times to 12
        // characters, then cut to the first 10.
        const auto word = juce::String::repeatedString ("w", letters) + " ";
        return juce::String::repeatedString (word, length / word.length() + 1).substring (0, length);
    };
    const struct
    {
        const char* label;
        juce::String text;
        bool shown;
    } cases[] = {
        {"the longest text", words (Item::maxDescriptionLength, 7), true},
        {"one character longer", words (Item::maxDescriptionLength + 1, 7), false},
        {"the longest words", words (Item::maxDescriptionLength, Item::maxWordLength), true},
        {"a word one character longer", "A " + juce::String::repeatedString ("w", Item::maxWordLength + 1), false},
        {"40,000 characters without a blank", juce::String::repeatedString ("w", 40000), false},
        {"lines of the longest words",
         juce::String::repeatedString (juce::String::repeatedString ("w", Item::maxWordLength) + "\n", 20), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        juce::XmlElement element ("Item");
        element.setAttribute ("Name", "A");
        element.setAttribute ("description", c.text);
        // A description is kept only when it is at most maxDescriptionLength long with no word
        // over maxWordLength, newlines separating words like blanks; otherwise the item's
        // description is empty.
        EXPECT_EQ (Item (element).description, c.shown ? c.text : juce::String());
    }
}

TEST (DescriptionModel, BrokenFilesGiveEmptyLists)
{
    effectstest::ScopedResourceFolder resources;
    // Empty, unclosed, mismatched and Modules-less files all give no items.
    for (auto* text : {"", "<", "<d><Modules><c Name=\"DYN\"><i Name=\"A\"></c></Modules></d>", "<d/>"})
    {
        DescriptionModel model (resources.write ("description.xml", text));
        EXPECT_EQ (model.getItem (1, "A"), nullptr) << text;
    }
    DescriptionModel missing (resources.root.getChildFile ("File/none.xml"));
    EXPECT_EQ (missing.getItem (1, "A"), nullptr);

    delete DescriptionModel::getInstance(); // reads the (missing) resource file
    // getInstance builds a new model after the delete.
    EXPECT_NE (DescriptionModel::getInstance(), nullptr);
    EXPECT_EQ (DescriptionModel::getInstance()->getItem (1, "A"), nullptr);
    // Deleted again, so no instance outlives the test.
    delete DescriptionModel::getInstance();
}
