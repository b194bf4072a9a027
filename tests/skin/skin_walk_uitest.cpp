// Walks the screens built so far, painted with the staged pictures, in
// English and Chinese at two scales: every picture they ask for exists.
// Each screen issue adds its screens to the walk.
#include "chain/ChainFixtures.h"
#include "constants/ConstVar.h"
#include "effects/model/CatalogueXml.h"
#include "effects/model/DataManager.h"
#include "support/TestSupport.h"
#include "widgets/DefaultLookAndFeel.h"
#include "widgets/InterfaceFont.h"
#include "widgets/PictureLoader.h"
#include "widgets/SearchBar.h"
#include "widgets/VolumnLookAndFeel.h"
#include "widgets/WidgetLoader.h"

#include <set>

namespace
{
// The widget window: one module panel for each widget kind the catalogue
// uses (the first algorithm that has it), the search field, the settings
// switches and image buttons of the shared widgets.
class WidgetWindowContent : public juce::Component
{
public:
    explicit WidgetWindowContent (const DataManager& data)
    {
        // Each effect model's algorithms are scanned in order. An algorithm gets a panel only when
        // one of its widget specs has a kind other than `other` that no earlier panel covered. For
        // example, with algorithms A {knob, switch}, B {knob} and C {knob, other, menu}, A adds a
        // panel, B is skipped and C adds one for menu.
        std::set<catalogue::WidgetKind> covered;
        for (auto* model : data.effectModels)
            for (auto* algorithm : model->algorithms)
            {
                // Once `adds` is true it stays true, and the short-circuit skips the remaining
                // `count` lookups.
                bool adds = false;
                for (const auto& spec : algorithm->widgetSpecs)
                    adds = adds || (spec.kind != catalogue::WidgetKind::other && covered.count (spec.kind) == 0);
                if (!adds)
                    continue;
                // Every kind of the chosen algorithm is marked, including the ones already covered
                // and `other`, so later algorithms offering only these kinds add no panel.
                for (const auto& spec : algorithm->widgetSpecs)
                    covered.insert (spec.kind);
                auto* panel = panels.add (new juce::Component());
                // `sets` owns the widgets so they outlive this loop; the panel only shows them as
                // children and does not own them.
                auto* widgets = sets.add (new AlgorithmWidgets (*algorithm));
                for (auto* w : widgets->allWidgets())
                    panel->addAndMakeVisible (w);
                addAndMakeVisible (panel);
            }
        // Held apart from the panels; `resized` puts it first in the strip under them.
        search = std::make_unique<SearchBar> (nullptr, nullptr);
        addAndMakeVisible (*search);
        // Two switch names times two states gives four switches, so each picture pair is painted
        // both on and off. The eq switch passes names without an extension, such as
        // "Switch/settings_eq_btn_on"; the other passes full "_on_nor.png" and "_off_nor.png" file
        // names.
        for (const auto* pair : {"settings_eq_btn", "settings_btn_switch"})
            for (bool on : {true, false})
            {
                const juce::String base = juce::String ("Switch/") + pair;
                auto* s = switches.add (juce::String (pair) == "settings_eq_btn"
                                            ? new ZDSwitch (base + "_on", base + "_off")
                                            : new ZDSwitch (base + "_on_nor.png", base + "_off_nor.png"));
                s->setToggleState (on, juce::dontSendNotification);
                addAndMakeVisible (s);
            }
        // Seven image buttons. Each base name goes through juce::translate first, so under the
        // Chinese mappings a name the language file maps asks for its translated pictures; an
        // unmapped name is used unchanged.
        for (const auto* base : {"close", "Manu", "previous", "next", "search", "patch_btn_cancel", "en_rename_btn_ok"})
        {
            auto* b = buttons.add (new juce::ImageButton());
            setButtonImages (*b, juce::translate (base));
            addAndMakeVisible (b);
        }
    }

    // Panels sit three to a row on a 420 by 250 grid scaled by the rate, each 410 by 240. At rate
    // 1.2, panel 4 lands at x = (4 % 3) * 420 * 1.2 = 504 and y = (4 / 3) * 250 * 1.2 = 300.
    void resized() override
    {
        const auto s = ConstVar::getInstance()->rate;
        for (int i = 0; i < panels.size(); ++i)
            panels[i]->setBounds ((int)((float)(i % 3) * 420 * s), (int)((float)(i / 3) * 250 * s), (int)(410 * s), (int)(240 * s));
        // Rounds up, so 4 panels give 2 rows and the 40-high strip starts at y = 500 * rate, just
        // below the last row.
        const int rows = (panels.size() + 2) / 3;
        auto strip = juce::Rectangle<int> (0, (int)((float)rows * 250 * s), getWidth(), (int)(40 * s));
        // The strip is used from left to right: 200 for the search field, then 90 per switch, each
        // inset by 4 pixels.
        search->setBounds (strip.removeFromLeft ((int)(200 * s)).reduced (4));
        for (auto* sw : switches)
            sw->setBounds (strip.removeFromLeft ((int)(90 * s)).reduced (4));
        // Buttons keep the width they already have; only their position is set, with 6 pixels
        // between them.
        for (auto* b : buttons)
            b->setTopLeftPosition (strip.removeFromLeft (b->getWidth() + 6).getPosition());
    }

    // An opaque fill gives the snapshot a background behind the panels.
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff181817)); }

    // `sets` is declared before `panels`, so it is destroyed after them; the widgets are deleted
    // only once the panels showing them are gone.
    juce::OwnedArray<AlgorithmWidgets> sets;
    juce::OwnedArray<juce::Component> panels;
    std::unique_ptr<SearchBar> search;
    juce::OwnedArray<ZDSwitch> switches;
    juce::OwnedArray<juce::ImageButton> buttons;
};

// One pass of a test: the language code used in traces and file names, the language file passed to
// catalogue::dataFile, and the scale written to ConstVar's rate.
struct Walk
{
    const char* language; // "en" or "cn"
    const char* languageFile;
    float rate;
};
} // namespace

TEST (SkinWalk, TheWidgetWindowFindsEveryPictureItAsksFor)
{
    // Held for the whole test, across every walk.
    const testsupport::ScopedStagedResources staged;
    // Two languages at scales 1.0 and 1.2, giving four walks.
    const Walk walks[] = {{"en", "English.lng", 1.0f}, {"en", "English.lng", 1.2f},
                          {"cn", "SimplifiedChinese.lng", 1.0f}, {"cn", "SimplifiedChinese.lng", 1.2f}};
    for (const auto& walk : walks)
    {
        // Any failure inside this walk reports its language and scale.
        SCOPED_TRACE (juce::String (walk.language) + " at " + juce::String (walk.rate));
        // The current mappings take ownership of the new LocalisedStrings, and keys are matched
        // case-sensitively.
        juce::LocalisedStrings::setCurrentMappings (
            new juce::LocalisedStrings (catalogue::dataFile (walk.languageFile), false));
        // Set before the window is built, because both its constructor and `resized` read the
        // rate.
        ConstVar::getInstance()->rate = walk.rate;
        // Releases images held only by the cache, so pictures from the previous walk must be
        // loaded again rather than reused.
        juce::ImageCache::releaseUnusedImages();
        // Cleared now so the check after the scope sees only this walk's requests.
        clearMissingPictures();
        {
            // The catalogue and window live only in this scope, so both are destroyed before the
            // check and before the next walk changes language and scale.
            DataManager data (catalogue::dataFile ("algorithm.xml"));
            auto content = std::make_unique<WidgetWindowContent> (data);
            // The catalogue is expected to yield at least three distinct panels.
            EXPECT_GE (content->sets.size(), 3);
            // The size matches `resized`: three 420-wide columns, and rows * 250 + 40 in height.
            // With 7 panels at 1.2 that is 1512 by (3 * 250 + 40) * 1.2 = 948.
            content->setSize ((int)(1260 * walk.rate), (int)(((content->panels.size() + 2) / 3 * 250 + 40) * walk.rate));
            testsupport::pumpMessages (50);

            // Painting into the snapshot makes every child paint at the current scale.
            const auto shot = content->createComponentSnapshot (content->getLocalBounds());
            auto file = testsupport::binaryDir().getChildFile ("screenshots").getChildFile (
                juce::String ("skin_walk_widgets_") + walk.language + "_" + juce::String (walk.rate, 1) + ".png");
            file.getParentDirectory().createDirectory();
            // The old file is removed first because juce::FileOutputStream writes after existing
            // content instead of replacing it.
            file.deleteFile();
            juce::FileOutputStream out (file);
            juce::PNGImageFormat().writeImageToStream (shot, out);
        }
        // The names join to an empty string only when nothing was missing; otherwise the failure
        // lists them.
        EXPECT_EQ (missingPictures().joinIntoString (", "), juce::String());
    }
    // Restores the global language, scale and missing list so later tests start from defaults.
    juce::LocalisedStrings::setCurrentMappings (nullptr);
    ConstVar::getInstance()->rate = 1.0f;
    clearMissingPictures();
}

// The chain's routing blocks and meters, and the picture sliders of the
// volume and the parameter panel.
TEST (SkinWalk, TheRoutingBlocksMetersAndPictureSlidersFindEveryPicture)
{
    // Held for the whole test.
    const testsupport::ScopedStagedResources staged;
    // The interface face, so the Chinese screenshot shows its words.
    auto face = InterfaceFont::open();
    // Installed as the default look and feel for both walks; it is removed at the end before
    // `look` is released.
    auto look = DefaultLookAndFeel::install (face);
    // Only two walks here: English at 1.0 and Chinese at 1.2.
    const Walk walks[] = {{"en", "English.lng", 1.0f}, {"cn", "SimplifiedChinese.lng", 1.2f}};
    for (const auto& walk : walks)
    {
        SCOPED_TRACE (juce::String (walk.language) + " at " + juce::String (walk.rate));
        juce::LocalisedStrings::setCurrentMappings (
            new juce::LocalisedStrings (catalogue::dataFile (walk.languageFile), false));
        ConstVar::getInstance()->rate = walk.rate;
        juce::ImageCache::releaseUnusedImages();
        clearMissingPictures();
        {
            chaintest::RoutingRig rig;
            // The edit is changed before the panel is built, so the panel starts from these
            // values.
            rig.edit().set (PatchRecord::outputTarget.at (0), 1);
            rig.edit().setFloat (PatchRecord::outputParams.at (0, 1, 1), -25.0f);
            chaintest::RoutingPanel panel (rig.engine);
            // The four meters get levels 0, 0.3, 0.6 and 0.9, so each is drawn at a different
            // height.
            for (int i = 0; i < 4; ++i)
                panel.meters[i]->level = 0.3f * (float)i;

            // This local look and feel hides the outer `look` inside the scope and is given the
            // volume track picture.
            VolumnLookAndFeel look;
            look.trackImage = loadPicture ("Background/volume_background.png");
            juce::Slider volume (juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight);
            juce::Slider band (juce::Slider::LinearVertical, juce::Slider::TextBoxBelow);
            // Both sliders get the same range and value, set without notification so nothing
            // reacts to the change.
            for (auto* slider : {&volume, &band})
            {
                slider->setLookAndFeel (&look);
                slider->setRange (0, 100, 1);
                slider->setValue (70, juce::dontSendNotification);
                panel.addAndMakeVisible (slider);
            }
            volume.setTextBoxStyle (juce::Slider::TextBoxRight, false, scaled (40), scaled (16));
            band.setTextBoxStyle (juce::Slider::TextBoxBelow, false, scaled (40), scaled (16));
            volume.setBounds (scaled (160), scaled (20), scaled (200), scaled (24));
            band.setBounds (scaled (380), scaled (10), scaled (40), scaled (70));

            // The source box of block 1 must show the translated label in Chinese and the English
            // label otherwise.
            const auto fxSend = juce::String (walk.language) == "cn" ? juce::String::fromUTF8 (u8"效果发送") : juce::String ("FX SND");
            EXPECT_EQ (panel.blocks[1]->getSourceBox().getText(), fxSend);
            const auto shot = panel.createComponentSnapshot (panel.getLocalBounds());
            auto file = testsupport::binaryDir().getChildFile ("screenshots").getChildFile (
                juce::String ("skin_walk_routing_") + walk.language + "_" + juce::String (walk.rate, 1) + ".png");
            file.getParentDirectory().createDirectory();
            file.deleteFile();
            juce::FileOutputStream out (file);
            juce::PNGImageFormat().writeImageToStream (shot, out);
            volume.setLookAndFeel (nullptr);
            band.setLookAndFeel (nullptr);
        }
        EXPECT_EQ (missingPictures().joinIntoString (", "), juce::String());
    }
    juce::LocalisedStrings::setCurrentMappings (nullptr);
    ConstVar::getInstance()->rate = 1.0f;
    clearMissingPictures();
    // The default is cleared before `look.reset()`, so the look and feel being released is no
    // longer the default.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    look.reset();
    // Drops cached typefaces so the interface face is not kept after the test.
    juce::Typeface::clearTypefaceCache();
}
