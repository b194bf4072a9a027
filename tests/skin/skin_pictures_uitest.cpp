// The pictures the editor loads: every manifest file is in the staged tree
// at its size, every name the shipped data make at run time has its picture,
// the Chinese twins are mapped, and the generator is repeatable.
#include "SkinGenerator.h"
#include "effects/model/CatalogueXml.h"
#include "effects/model/ComboboxLabels.h"
#include "effects/model/DataManager.h"
#include "effects/model/DescriptionModel.h"
#include "settings/SettingView.h"
#include "support/TestSupport.h"

#include <BuiltInPictures.h>

#include <set>

namespace
{
// Reads the manifest from the source tree, while the pictures themselves are checked in the staged
// tree.
juce::File sourceManifest() { return testsupport::sourceResources().getChildFile ("art/manifest.txt"); }

// Parse errors are a non-fatal expectation, so the calling test goes on with whatever rows were
// parsed.
skin::Manifest readManifest()
{
    auto manifest = skin::parseManifest (sourceManifest().loadFileAsString());
    EXPECT_TRUE (manifest.errors.isEmpty()) << manifest.errors.joinIntoString ("\n");
    return manifest;
}

// Returns an invalid Image when the file can't be opened or isn't a PNG, which the callers check
// with isValid.
juce::Image decode (const juce::File& file)
{
    juce::FileInputStream in (file);
    if (!in.openedOk())
        return {};
    // Read as PNG whatever the name: "Background/tips" has no extension.
    return juce::PNGImageFormat().decodeImage (in);
}

juce::File picture (const juce::String& relative) { return testsupport::stagedResources().getChildFile (relative); }

// A copy of resources/ (data and art, no tools) in a fresh temporary folder.
struct ScratchSource
{
    // A Uuid in the folder name gives each instance its own folder. Only the File and art folders
    // are copied, under source/.
    ScratchSource()
    {
        root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile ("lumora-skin-" + juce::Uuid().toString());
        root.createDirectory();
        testsupport::sourceResources().getChildFile ("File").copyDirectoryTo (root.getChildFile ("source/File"));
        testsupport::sourceResources().getChildFile ("art").copyDirectoryTo (root.getChildFile ("source/art"));
    }
    // Deletes the whole root, including the generator's output folders placed under it.
    ~ScratchSource() { root.deleteRecursively(); }

    juce::File source() const { return root.getChildFile ("source"); }
    juce::File root;
};

// Walks recursively and keys each file by its path relative to `folder`, so two trees can be
// compared name by name.
std::map<juce::String, juce::MemoryBlock> filesUnder (const juce::File& folder)
{
    std::map<juce::String, juce::MemoryBlock> files;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles))
    {
        juce::MemoryBlock bytes;
        entry.getFile().loadFileAsData (bytes);
        files[entry.getFile().getRelativePathFrom (folder)] = bytes;
    }
    return files;
}
} // namespace

// Expands the manifest with the catalogue's names into concrete files. Files under builtin/ are
// skipped here because BuiltInPicturesDecodeAtTheirSizes checks the compiled-in pictures.
TEST (SkinPictures, EveryManifestFileIsStagedDecodesAndHasItsSize)
{
    const auto manifest = readManifest();
    const auto pictures = skin::expand (manifest, skin::readCatalogueNames (testsupport::sourceResources()));
    ASSERT_GT (pictures.size(), 600u);

    std::set<juce::String> seen;
    for (const auto& p : pictures)
    {
        SCOPED_TRACE (p.path.toStdString());
        EXPECT_TRUE (seen.insert (p.path).second) << "named twice";
        if (p.path.startsWith ("builtin/"))
            continue;
        const auto image = decode (picture (p.path));
        ASSERT_TRUE (image.isValid());
        // A row 40 wide and 40 high at scale 2 with 3 frames must decode to 80 x 240, since the
        // frames are stacked vertically.
        EXPECT_EQ (image.getWidth(), p.row->width * p.row->scale);
        EXPECT_EQ (image.getHeight(), p.row->height * p.row->scale * p.row->frames);
        // Nothing invisible: every picture has some opaque pixels.
        bool opaque = false;
        // Samples about 64 rows (every 10th row of a 640-high picture, every row of a short one)
        // across all columns. It stops at the first pixel with alpha above 128.
        for (int y = 0; y < image.getHeight() && !opaque; y += juce::jmax (1, image.getHeight() / 64))
            for (int x = 0; x < image.getWidth() && !opaque; ++x)
                opaque = image.getPixelAt (x, y).getAlpha() > 128;
        EXPECT_TRUE (opaque) << "no opaque pixel";
    }
}

TEST (SkinPictures, NamesAreSpeltExactlyAsTheCodeAsks)
{
    // The awkward ones: no extension, spaces, "&", double underscores, run-time
    // names (an empty category's switch too).
    for (const auto* name : {"Background/tips",
                             "Background/ctrl_bg",
                             "Switch/settings_eq_btn_on",
                             "Switch/settings_eq_btn_off",
                             "effect_list/effects list_icon_FX LOOP.png",
                             "effect_list/effects list_icon_None.png",
                             "effect_list/effects list_icon__arrow_right.png",
                             "Switch/effects list_icon_none.png",
                             "Background/home_bg_in&put_1.png",
                             "Background/home_bg_in&put_3.png",
                             "Image/IR/User IR.png",
                             "MIC/Dyn 57.png",
                             "Switch/home_chain_btn_PRE AMP_switch_on.png",
                             "Switch/home_chain_btn__switch_on.png",
                             "Switch/home_chain_btn__switch_off.png",
                             "Switch/home_chain_icon_FX SND.png",
                             "ButtonImage/btn_selected_nor.png",
                             "ButtonImage/btn_select_hovering.png",
                             "ButtonImage/btn_select_click.png",
                             "ButtonImage/settings_eq_btn_on_7_click.png",
                             "ButtonImage/settings_eq_btn_off_0.png",
                             "Knob/knob.png"})
    {
        const auto file = picture (name);
        EXPECT_TRUE (file.existsAsFile()) << name;
        // Byte-exact: the directory lists the name as written.
        EXPECT_TRUE (file.getParentDirectory().findChildFiles (juce::File::findFiles, false).contains (file)) << name;
    }
    // The extension-less "tips" must not exist beside a "tips.png".
    EXPECT_FALSE (picture ("Background/tips.png").exists());
}

TEST (SkinPictures, TheShippedDataFindTheirPictures)
{
    // Declared first, so it lives for the whole test and outlives the models built from
    // catalogue::dataFile below.
    const testsupport::ScopedStagedResources staged;
    DataManager data (catalogue::dataFile ("algorithm.xml"));
    DescriptionModel descriptions (catalogue::dataFile ("description.xml"));
    const auto knob = decode (picture ("Knob/knob.png"));
    ASSERT_TRUE (knob.isValid());
    // The knob's frames are squares stacked downwards, so the height must be a whole multiple of
    // the width.
    ASSERT_EQ (knob.getHeight() % knob.getWidth(), 0);

    ASSERT_EQ (data.effectModels.size(), moduleTypeCount);
    int labels = 0;
    for (auto* model : data.effectModels)
    {
        SCOPED_TRACE (model->name.toStdString());
        // Every model type needs five pictures: list icon, catalogue image, chain button on and
        // off, and chain icon.
        for (const auto& name :
             {"effect_list/effects list_icon_" + model->name + ".png", "effect_list/" + model->catelogImage,
              "Switch/home_chain_btn_" + model->name + "_switch_on.png",
              "Switch/home_chain_btn_" + model->name + "_switch_off.png",
              "Switch/home_chain_icon_" + model->name + ".png"})
            EXPECT_TRUE (decode (picture (name)).isValid()) << name;
        for (auto* algorithm : model->algorithms)
            for (const auto& spec : algorithm->widgetSpecs)
            {
                if (spec.kind == catalogue::WidgetKind::combobox)
                    for (const auto& label : catalogue::comboboxLabels (spec))
                    {
                        ++labels;
                        EXPECT_TRUE (decode (picture ("MIC/" + label + ".png")).isValid()) << label;
                    }
                if (spec.kind == catalogue::WidgetKind::knob)
                {
                    // The strip holds one frame more than frameCount, e.g. a 64-wide, 6464-high
                    // strip has 101 frames and fits frameCount 100.
                    EXPECT_EQ (spec.frameCount + 1, knob.getHeight() / knob.getWidth()) << algorithm->name;
                }
            }
    }
    // These lower bounds keep the loops from passing with nothing checked.
    EXPECT_GT (labels, 0);
    int items = 0;
    for (const auto& list : descriptions.items)
        for (auto* item : list)
        {
            ++items;
            EXPECT_TRUE (decode (picture ("Image/" + item->category + "/" + item->name + ".png")).isValid())
                << item->category << "/" << item->name;
        }
    EXPECT_GT (items, 200);
}

TEST (SkinPictures, PicturesWithWordsHaveChineseTwinsMappedInTheLanguageFiles)
{
    const auto manifest = readManifest();
    const juce::LocalisedStrings chinese (testsupport::stagedResources().getChildFile ("File/SimplifiedChinese.lng"),
                                          false);
    const juce::LocalisedStrings english (testsupport::stagedResources().getChildFile ("File/English.lng"), false);
    int twins = 0;
    for (const auto& row : manifest.rows)
    {
        if (row.twin.isEmpty())
            continue;
        ++twins;
        // The code translates the picture's own name, folder included or not.
        const auto key = row.kind == skin::Kind::single ? row.name.fromLastOccurrenceOf ("/", false, false)
                                                        : row.name.fromLastOccurrenceOf ("/", false, false);
        const auto twin = row.twin.fromLastOccurrenceOf ("/", false, false);
        // The Chinese file must map the picture's name to its twin's name, and the English file
        // must leave it unchanged.
        EXPECT_EQ (chinese.translate (key), twin) << key;
        EXPECT_EQ (english.translate (key), key) << key;
        // The twin is expanded into the files its kind implies, and each file must decode.
        for (const auto& file : skin::filesOfRow (row.twin, row.kind))
            EXPECT_TRUE (decode (picture (file)).isValid()) << file;
    }
    EXPECT_GT (twins, 10);
}

TEST (SkinPictures, BuiltInPicturesDecodeAtTheirSizes)
{
    struct Case
    {
        const char* name;
        int width, height;
    };
    const Case cases[] = {{"waiting_chevron_0_png", 148, 34}, {"waiting_chevron_1_png", 148, 34},
                          {"waiting_chevron_2_png", 148, 34}, {"waiting_chevron_3_png", 148, 34},
                          {"waiting_chevron_4_png", 148, 34}, {"waiting_background_png", 1811, 640},
                          {"level_meter_png", 198, 256}};
    for (const auto& c : cases)
    {
        int size = 0;
        // getNamedResource sets size along with returning the bytes, and loadFrom finds the format
        // from the data itself.
        const auto* data = BuiltInPictures::getNamedResource (c.name, size);
        ASSERT_NE (data, nullptr) << c.name;
        const auto image = juce::ImageFileFormat::loadFrom (data, (size_t)size);
        ASSERT_TRUE (image.isValid()) << c.name;
        EXPECT_EQ (image.getWidth(), c.width) << c.name;
        EXPECT_EQ (image.getHeight(), c.height) << c.name;
    }
}

TEST (SkinGenerator, ANewAlgorithmGetsItsPictureAndTwoRunsGiveTheSameBytes)
{
    // A catalogue with one more algorithm (and its description), art untouched.
    const ScratchSource scratch;
    // Inserts `element` as a new line after the first line containing categoryLine. A failing
    // ASSERT_GE ends only this lambda, so the test goes on with that file unchanged.
    auto addItem = [&] (const juce::String& file, const juce::String& categoryLine, const juce::String& element)
    {
        const auto f = scratch.source().getChildFile ("File/" + file);
        auto text = f.loadFileAsString();
        const auto at = text.indexOf (categoryLine);
        ASSERT_GE (at, 0) << file;
        const auto end = text.indexOf (at, "\n") + 1;
        f.replaceWithText (text.substring (0, end) + element + "\n" + text.substring (end));
    };
    addItem ("algorithm.xml", "<Category Name=\"DLY\"",
             "      <Algorithm Module=\"DLY\" Name=\"Quartz Echo\" classify=\"Digital\" Code=\"720999\">"
             "<Combobox Name=\"Mic\" ID=\"0\" Codeing=\"ValToStr_153\" DefaultValue=\"0\" DisplayMin=\"0\" "
             "DisplayMax=\"3\"/>"
             "</Algorithm>");
    addItem ("description.xml", "<Category Name=\"DLY\"",
             "      <Item Name=\"Quartz Echo\" Code=\"720999\" ID=\"99\" description=\"A test echo.\"/>");

    skin::ArtContext context;
    context.face = skin::interfaceTypeface();
    ASSERT_NE (context.face, nullptr);
    context.svgFolder = scratch.source().getChildFile ("art/svg");
    const auto first = scratch.root.getChildFile ("first"), second = scratch.root.getChildFile ("second");
    // Two runs from the same source into separate folders, each with its own builtin folder, so
    // their outputs can be compared file by file.
    const auto a = skin::generate (scratch.source(), first, first.getChildFile ("builtin"), context, false);
    const auto b = skin::generate (scratch.source(), second, second.getChildFile ("builtin"), context, false);
    // The typeface is released once both runs are done; the checks below need only the files.
    context.face = nullptr;
    EXPECT_TRUE (a.errors.isEmpty()) << a.errors.joinIntoString ("\n");
    EXPECT_TRUE (b.errors.isEmpty());

    // The new algorithm's description must produce its own picture, even though the art was not
    // changed.
    EXPECT_TRUE (decode (first.getChildFile ("Image/DLY/Quartz Echo.png")).isValid());
    for (const auto* label : {"MIC/Dyn 421.png", "MIC/Rib 160.png", "MIC/Con 87.png", "MIC/Mix.png"})
        EXPECT_TRUE (decode (first.getChildFile (label)).isValid()) << label;

    // Equal counts plus a byte comparison of every file of the first run show that generation is
    // repeatable.
    const auto one = filesUnder (first), two = filesUnder (second);
    EXPECT_EQ (one.size(), two.size());
    EXPECT_GT (one.size(), 600u);
    for (const auto& [name, bytes] : one)
    {
        const auto other = two.find (name);
        ASSERT_NE (other, two.end()) << name;
        EXPECT_TRUE (other->second == bytes) << name << " differs between runs";
    }
    // The staged tree has nothing the generator does not make.
    EXPECT_FALSE (first.getChildFile ("art").exists());
    EXPECT_FALSE (first.getChildFile ("tools").exists());
}

namespace
{
// Pixels of `area` brighter than `level`: glyphs and arrows on dark ground.
int brightPixels (const juce::Image& image, juce::Rectangle<int> area, float level)
{
    // Perceived brightness runs from 0 to 1, and only values strictly above `level` count.
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += image.getPixelAt (x, y).getPerceivedBrightness() > level ? 1 : 0;
    return count;
}

// Columns of `area` holding a bright pixel, from the first to the last.
int inkedWidth (const juce::Image& image, juce::Rectangle<int> area)
{
    // Measures the span from the first to the last column with a pixel brighter than 0.5, gaps
    // included: bright columns 12 and 40 give 29, and none gives 0.
    int first = -1, last = -1;
    for (int x = area.getX(); x < area.getRight(); ++x)
        if (brightPixels (image, {x, area.getY(), 1, area.getHeight()}, 0.5f) > 0)
        {
            if (first < 0)
                first = x;
            last = x;
        }
    return first < 0 ? 0 : last - first + 1;
}
} // namespace

// Three states, two directions and two sizes make 12 cases, each rescaled to the size actually
// drawn.
TEST (SkinPictures, ValueBoxStepButtonsShowTheirArrowAtTheSizeTheyAreDrawn)
{
    // The CTRL/EXP value box draws them 10 x 6 pixels (12 x 7 at scale 1.2).
    for (const auto* state : {"", "_hovering", "_click"})
        for (const bool up : {true, false})
            for (const auto size : {juce::Point<int> (10, 6), juce::Point<int> (12, 7)})
            {
                const juce::String name = juce::String ("ButtonImage/") + (up ? "up" : "down") + state + ".png";
                SCOPED_TRACE (name + " at " + size.toString());
                const auto full = decode (picture (name));
                ASSERT_TRUE (full.isValid());
                const auto shown = full.rescaled (size.x, size.y, juce::Graphics::highResamplingQuality);
                // For a height of 7 the upper part is rows 0..2 and the lower part rows 3..6.
                const int upper = brightPixels (shown, {0, 0, size.x, size.y / 2}, 0.55f);
                const int lower = brightPixels (shown, {0, size.y / 2, size.x, size.y - size.y / 2}, 0.55f);
                // A plain arrow: a good part of the button lit, wider at its base.
                EXPECT_GE (upper + lower, size.x * size.y / 5);
                // An up arrow must be brighter in its lower half and a down arrow in its upper
                // half, since each is widest at its base.
                EXPECT_GT (up ? lower : upper, up ? upper : lower);
            }
}

TEST (SkinPictures, TheHelpPageShowsTheAddressItCopiesAndTheFirmwarePageNoEmptyCaption)
{
    // The Copy button's row (picture y 278 to 302, left of the button at x
    // 230) carries the address, as wide as the face draws it at 13.
    const auto face = skin::interfaceTypeface();
    ASSERT_NE (face, nullptr);
    // The text's width at height 13 sets the yardstick; the row's ink must span at least 90% of
    // it.
    const auto addressWidth = juce::Font (face).withHeight (13.0f).getStringWidthFloat ("support@lumora-deck.example");
    for (const auto* name : {"Background/settings_bg_help_en.png", "Background/settings_bg_help_cn.png"})
    {
        const auto help = decode (picture (name));
        ASSERT_TRUE (help.isValid()) << name;
        // The measured area covers x 10..224 and y 278..301.
        EXPECT_GE ((float)inkedWidth (help, {10, 278, 215, 24}), addressWidth * 0.9f) << name;
    }
    // Left of the download link (page x 280, picture x 250) on its row, the
    // update page's picture holds no words: it has no value to show there.
    for (const auto* name : {"Background/settings_update_bg.png", "Background/settings_update_bg_cn.png"})
    {
        const auto update = decode (picture (name));
        ASSERT_TRUE (update.isValid()) << name;
        // No pixel above 0.5 is allowed in x 10..249, y 160..195.
        EXPECT_EQ (brightPixels (update, {10, 160, 240, 36}, 0.5f), 0) << name;
    }
}

TEST (SkinPictures, PageControlsStandClearOfFramesAndTitles)
{
    for (const auto* name : {"Background/settings_bg_global_eq.png", "Background/settings_bg_global_eq_cn.png"})
    {
        // The EQ switch and Reset stand at (390, 0) and (489, 0), 24 high:
        // nothing of the picture (no panel, no frame line) lies under them.
        const auto eq = decode (picture (name));
        ASSERT_TRUE (eq.isValid()) << name;
        int drawn = 0;
        // Any non-zero alpha in x 385..574, y 0..25 counts as drawn.
        for (int y = 0; y < 26; ++y)
            for (int x = 385; x < 575; ++x)
                drawn += eq.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
        EXPECT_EQ (drawn, 0) << name;
    }
    for (const auto* name : {"Background/settings_bg_midi_en.png", "Background/settings_bg_midi_cn.png"})
    {
        // Between the MIDI switches (ending at y 211) and the document's
        // button (from y 232) only a dim rule: no title squeezed in.
        const auto midi = decode (picture (name));
        ASSERT_TRUE (midi.isValid()) << name;
        // Covers rows 212..230, where brightness above 0.5 would mean a title rather than a dim
        // rule.
        EXPECT_EQ (brightPixels (midi, {10, 212, 517, 19}, 0.5f), 0) << name;
    }
}

// The General page's rows hold its own settings: no row is titled like
// another tab, whose settings are that tab's (the Play section's switch is
// the unit's general switch, not the Global EQ's master switch).
TEST (SkinPictures, NoGeneralPageRowIsTitledLikeAnotherTab)
{
    const juce::LocalisedStrings chinese (
        testsupport::sourceResources().getChildFile ("File/SimplifiedChinese.lng").loadFileAsString(), false);
    // Without a real translation the Chinese comparisons below would pass trivially.
    ASSERT_NE (chinese.translate ("Global EQ"), "Global EQ");
    ASSERT_GE (skin::generalPageRows().size(), 10u);
    // Starts from the second caption; the first is not compared.
    for (size_t tab = 1; tab < SettingView::captions().size(); ++tab)
    {
        const juce::String caption (SettingView::captions()[tab]);
        for (const auto& row : skin::generalPageRows())
        {
            // Leading dashes are trimmed first, so a row titled "--Global EQ" still matches the
            // caption and fails.
            EXPECT_NE (juce::String (row.en).trimCharactersAtStart ("-"), caption) << row.y;
            // The Chinese titles are held as UTF-8 and compared with the caption's translation.
            EXPECT_NE (juce::String::fromUTF8 (row.cn), chinese.translate (caption)) << row.y;
        }
    }
}
