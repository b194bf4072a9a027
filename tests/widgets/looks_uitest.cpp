/*
 * Checks the widget looks by their geometry and by sampling painted pixels. It covers the search
 * bar's layout and typing, the text button's arrow, text box and pictures, borderless combo boxes
 * and menu items, the ticks of ticked items, slider and knob layouts, and the style picker's
 * labels and choices. The fixture empties the log of JUCE assertions on entry and expects it still
 * empty on exit, so an assertion raised inside a look fails its test. It also holds a picture
 * folder that tests write button pictures into.
 */
#include "device/stores/PresetManager.h"
#include "widgets/KnobLookAndFeel.h"
#include "widgets/LinearSliderLooks.h"
#include "widgets/NoBordsLookAndFeel.h"
#include "widgets/SearchBar.h"
#include "widgets/TextButtonLooks.h"
#include "widgets/WidgetFixtures.h"
#include "widgets/ZDGradientsCombox.h"

namespace
{
struct LooksTest : testing::Test
{
    LooksTest() { testsupport::takeLoggedAssertions(); }
    ~LooksTest() override { EXPECT_TRUE (testsupport::takeLoggedAssertions().isEmpty()); }
    widgetstest::ScopedPictureFolder pictures;
};

bool anyLitPixel (const juce::Image& image, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.3f)
                return true;
    return false;
}
} // namespace

TEST_F (LooksTest, SearchBarLayout)
{
    {
        SearchBar bar (nullptr, nullptr);
        bar.setSize (200, 30);
        // At scale one the 24-square button sits 3 in and 4 down, and the text box takes the rest
        // of the 200 width from x 27.
        EXPECT_EQ (bar.getSearchButton().getBounds(), juce::Rectangle<int> (3, 4, 24, 24));
        EXPECT_EQ (bar.getTextBox().getBounds(), juce::Rectangle<int> (27, 0, 173, 30));
        EXPECT_EQ (bar.getSearchButton().getName(), "search");
        EXPECT_EQ (bar.getTextBox().getTextToShowWhenEmpty(), "Search");
        EXPECT_TRUE (bar.getTextBox().isReadOnly() == false);
    }
    widgetstest::ScopedScale scale (1.2f);
    SearchBar bar (nullptr, nullptr);
    bar.setSize (200, 30);
    // At 1.2 the button keeps its size, the text box comes out one narrower, and its font is 12
    // times 1.2.
    EXPECT_EQ (bar.getSearchButton().getBounds(), juce::Rectangle<int> (3, 4, 24, 24));
    EXPECT_EQ (bar.getTextBox().getBounds(), juce::Rectangle<int> (27, 0, 172, 30));
    EXPECT_FLOAT_EQ (bar.getTextBox().getFont().getHeight(), 14.4f);
}

TEST_F (LooksTest, SearchBarReportsTypingToItsOwner)
{
    struct Owner : juce::TextEditor::Listener
    {
        void textEditorTextChanged (juce::TextEditor& e) override { texts.add (e.getText()); }
        juce::StringArray texts;
    } owner;
    SearchBar bar (&owner, nullptr);
    bar.getTextBox().insertTextAtCaret ("dly");
    // TextEditor reports changes through a posted message, so the message loop is pumped until the
    // owner has heard something.
    testsupport::pumpUntil ([&owner] { return !owner.texts.isEmpty(); });
    EXPECT_EQ (owner.texts, juce::StringArray ({"dly"}));
}

TEST_F (LooksTest, TextButtonArrowAndTextBox)
{
    const auto bounds = dropListArrow (100, 30).getBounds();
    EXPECT_EQ (bounds, juce::Rectangle<float> (85, 10, 12, 9)); // (85, 10), (91, 19), (97, 10)
    EXPECT_EQ (selectIRFileArrow (100, 30).getBounds(), juce::Rectangle<float> (86, 6, 13, 18));

    TextButtonLook look;
    juce::TextButton button ("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    button.setLookAndFeel (&look);
    button.setSize (100, 30);
    const auto image = widgetstest::paintAlone (button);
    // Ink in the text area and none in the gap before the arrow shows the long text is cut at the
    // box; the last check samples inside the arrow's bounds.
    EXPECT_TRUE (anyLitPixel (image, {0, 0, 79, 30}));
    EXPECT_FALSE (anyLitPixel (image, {79, 0, 6, 30})); // the text box is 79 wide, the arrow starts at 85
    EXPECT_TRUE (anyLitPixel (image, {88, 12, 6, 4}));
    button.setLookAndFeel (nullptr);

    // The pressed picture wins over the hovering one.
    pictures.writeFlat ("ButtonImage/home_preset_btn_drop_list.png", juce::Colours::red);
    pictures.writeFlat ("ButtonImage/home_preset_btn_drop_list_hovering.png", juce::Colours::green);
    pictures.writeFlat ("ButtonImage/home_preset_btn_drop_list_click.png", juce::Colours::blue);
    juce::Image canvas (juce::Image::ARGB, 100, 30, true);
    juce::Graphics g (canvas);
    // The last two arguments are highlighted and down. With both set the click picture is drawn,
    // with only highlighted the hovering one; the red plain picture is never reached by these
    // calls.
    look.drawButtonBackground (g, button, juce::Colours::yellow, true, true);
    EXPECT_EQ (canvas.getPixelAt (5, 5), juce::Colours::blue);
    look.drawButtonBackground (g, button, juce::Colours::yellow, true, false);
    EXPECT_EQ (canvas.getPixelAt (5, 5), juce::Colours::green);
}

TEST_F (LooksTest, NoBordsComboArrowAndMenuItems)
{
    NoBordsLookAndFeel look;
    juce::ComboBox box;
    juce::Image canvas (juce::Image::ARGB, 100, 20, true);
    {
        juce::Graphics g (canvas);
        // The button area is all zero and the box is not pressed; the picture starts transparent,
        // so anything undrawn keeps alpha 0.
        look.drawComboBox (g, 100, 20, false, 0, 0, 0, 0, box);
    }
    EXPECT_GT (canvas.getPixelAt (92, 9).getAlpha(), 100); // inside (87.6, 7.2) (96.4, 7.2) (92, 12.6)
    EXPECT_EQ (canvas.getPixelAt (50, 10).getAlpha(), 0);  // no background, no outline
    EXPECT_EQ (canvas.getPixelAt (0, 0).getAlpha(), 0);

    // Draws a separator item of height h and returns the first row with ink at x 25, or -1 if
    // nothing was drawn. The flags after the area are separator, active, highlighted, ticked and
    // has-submenu.
    const auto separatorRow = [&look] (int h)
    {
        juce::Image item (juce::Image::ARGB, 50, h, true);
        juce::Graphics g (item);
        look.drawPopupMenuItem (g, {0, 0, 50, h}, true, true, false, false, false, {}, {}, nullptr, nullptr);
        for (int y = 0; y < h; ++y)
            if (item.getPixelAt (25, y).getAlpha() > 0)
                return y;
        return -1;
    };
    // Heights 10, 11 and 12 put the line at rows 4, 5 and 6, and a one-row item still draws in row
    // 0.
    EXPECT_EQ (separatorRow (10), 4);
    EXPECT_EQ (separatorRow (11), 5);
    EXPECT_EQ (separatorRow (12), 6);
    EXPECT_EQ (separatorRow (1), 0);

    juce::Image item (juce::Image::ARGB, 80, 20, true);
    {
        juce::Graphics g (item);
        look.drawPopupMenuItem (g, {0, 0, 80, 20}, false, true, true, false, false, "Hall", {}, nullptr, nullptr);
    }
    EXPECT_EQ (item.getPixelAt (1, 1), juce::Colour (0xffe4b262)); // highlighted: gold
    juce::Image inactive (juce::Image::ARGB, 80, 20, true);
    {
        juce::Graphics g (inactive);
        look.drawPopupMenuItem (g, {0, 0, 80, 20}, false, false, true, false, false, "Hall", {}, nullptr, nullptr);
    }
    EXPECT_EQ (inactive.getPixelAt (1, 1).getAlpha(), 0); // not filled

    // The knob look and the linear look draw items the same way.
    KnobLookAndFeel knobLook;
    ZDLinearSliderLookAndFeel linearLook;
    for (juce::LookAndFeel* other : {(juce::LookAndFeel*)&knobLook, (juce::LookAndFeel*)&linearLook})
    {
        juce::Image same (juce::Image::ARGB, 80, 20, true);
        juce::Graphics g (same);
        other->drawPopupMenuItem (g, {0, 0, 80, 20}, false, true, true, false, false, "Hall", {}, nullptr, nullptr);
        EXPECT_EQ (same.getPixelAt (1, 1), juce::Colour (0xffe4b262));
    }

    juce::FilenameComponent files ("f", {}, false, false, false, {}, {}, {});
    files.setLookAndFeel (&look);
    files.setSize (200, 24);
    files.resized();
    // The text box takes 200 minus 24, and the browse button is a 24 square at the right.
    EXPECT_EQ (files.getChildComponent (0)->getBounds(), juce::Rectangle<int> (0, 0, 176, 24));
    EXPECT_EQ (files.getChildComponent (1)->getBounds(), juce::Rectangle<int> (176, 0, 24, 24));
    files.setLookAndFeel (nullptr);
}

TEST_F (LooksTest, ATickedMenuItemKeepsItsTickClearOfItsText)
{
    // Row heights of the settings lists and the CTRL/EXP lists, at both scales.
    NoBordsLookAndFeel look;
    // Each height is drawn on the gold highlight and on the dark fill. A pixel counts as ink when
    // its perceived brightness differs from the top-right corner's by 0.15 or more.
    for (const int h : {14, 17, 20, 24, 29})
        for (const bool highlighted : {true, false})
        {
            SCOPED_TRACE (juce::String (h) + (highlighted ? " highlighted" : ""));
            juce::Image item (juce::Image::ARGB, 120, h, true);
            {
                juce::Graphics g (item);
                g.fillAll (juce::Colour (0xff232120));
                look.drawPopupMenuItem (g, {0, 0, 120, h}, false, true, highlighted, true, false, "Wide Words", {},
                                        nullptr, nullptr);
            }
            // The tick is drawn in white, the text dark on gold or white on dark.
            const auto ground = item.getPixelAt (119, 0);
            int tickRight = -1, textLeft = -1, tickTop = h, tickBottom = -1;
            // Columns go left to right, so tickRight ends as the rightmost inked column within the
            // first h, and textLeft as the leftmost inked column after them.
            for (int x = 0; x < item.getWidth(); ++x)
                for (int y = 0; y < h; ++y)
                {
                    const auto c = item.getPixelAt (x, y);
                    if (std::abs (c.getPerceivedBrightness() - ground.getPerceivedBrightness()) < 0.15f)
                        continue;
                    if (x < h)
                    {
                        tickRight = x;
                        tickTop = juce::jmin (tickTop, y);
                        tickBottom = juce::jmax (tickBottom, y);
                    }
                    else if (textLeft < 0)
                    {
                        textLeft = x;
                    }
                }
            // Both must be found, or the gap would be measured from -1. The gap required is max(3,
            // h / 4): 3 for a 14-high row and 7 for a 29-high one.
            ASSERT_GE (tickRight, 0);
            ASSERT_GE (textLeft, 0);
            // A clear gap before the text, and the tick inside its row: one
            // that fills the row's height reads as part of the row above.
            EXPECT_GE (textLeft - tickRight, juce::jmax (3, h / 4));
            // At least 2 clear rows above the tick and 2 below it.
            EXPECT_GE (tickTop, 2);
            EXPECT_LE (tickBottom, h - 3);
        }
}

TEST_F (LooksTest, LinearSliderFillAndLayout)
{
    // The result is two short of the full 100. A zero span, or a second argument below the first,
    // gives 0 rather than a negative width.
    EXPECT_EQ (ZDLinearSliderLookAndFeel::fillWidth (0, 100), 98);
    EXPECT_EQ (ZDLinearSliderLookAndFeel::fillWidth (0, 0), 0);
    EXPECT_EQ (ZDLinearSliderLookAndFeel::fillWidth (10, 5), 0);

    ZDLinearSliderLookAndFeel look;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight);
    slider.setLookAndFeel (&look);
    slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 30, 20);
    slider.setSize (200, 30);
    auto layout = look.getSliderLayout (slider);
    const int t = look.getSliderThumbRadius (slider);
    // The box comes out 35 wide, 5 wider than asked, centred in the 30 height at y 5. The track is
    // inset by the thumb radius t on each side of what is left.
    EXPECT_EQ (layout.textBoxBounds, juce::Rectangle<int> (160, 5, 35, 20));
    EXPECT_EQ (layout.sliderBounds, juce::Rectangle<int> (t, 0, 200 - 35 - 2 * t, 30));

    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 40, 10);
    layout = look.getSliderLayout (slider);
    // Again 5 wider than asked; (200 - 45) / 2 = 77.5 becomes 77. The box takes the bottom 10 rows
    // and the track the 20 above.
    EXPECT_EQ (layout.textBoxBounds, juce::Rectangle<int> (77, 20, 45, 10));
    EXPECT_EQ (layout.sliderBounds, juce::Rectangle<int> (0, 0, 200, 20));
    slider.setLookAndFeel (nullptr);
}

TEST_F (LooksTest, KnobLookLiftsTheValueBoxAndDarkensIt)
{
    KnobLookAndFeel look;
    juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow);
    knob.setLookAndFeel (&look);
    knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 50, 10);
    knob.setSize (100, 120);
    const auto layout = look.getSliderLayout (knob);
    EXPECT_EQ (layout.textBoxBounds.getY(), 98); // 120 - 10 - 12
    EXPECT_EQ (layout.textBoxBounds.getHeight(), 10);
    std::unique_ptr<juce::Label> box (look.createSliderTextBox (knob));
    EXPECT_EQ (box->findColour (juce::Label::backgroundColourId), juce::Colour (0xff000000));
    EXPECT_EQ (box->findColour (juce::Label::textColourId), juce::Colour (0xffffffff));
    EXPECT_EQ (box->findColour (juce::Label::outlineColourId).getAlpha(), 0);
    knob.setLookAndFeel (nullptr);
}

TEST_F (LooksTest, StylePickerLabelsAndChoices)
{
    PresetManager store;
    // Every style gets a plain name, then two get raw bytes: style 11's start with 0xF7, and style
    // 3's have a zero and a 7 among the letters.
    for (int s = 0; s < PresetManager::numStyles; ++s)
        store.findStyle (s)->setName ("Style" + juce::String (s));
    const std::uint8_t ended[] = {0xf7, 'A', 'B'};
    store.findStyle (11)->setTextBytes (StyleNameRecord::text, ended, 3);
    const std::uint8_t gaps[] = {'R', 0, 'o', 7, 'c', 'k'};
    store.findStyle (3)->setTextBytes (StyleNameRecord::text, gaps, 6);

    ZDGradientsCombox picker;
    picker.setMode (1);
    picker.setStyleName ([&store] (int s) { return store.getStyleName (s); });
    juce::Array<int> reported;
    picker.setOnSelect ([&reported] (juce::int16 i) { reported.add (i); });
    picker.setText ("Before");

    picker.fillMenu();
    // Style s sits at position 2 + s among the labels.
    EXPECT_EQ (picker.getMenu().getNumItems(), 62);
    juce::PopupMenu::MenuItemIterator it (picker.getMenu());
    juce::StringArray labels;
    while (it.next())
        labels.add (it.getItem().text);
    EXPECT_EQ (labels[1], "All");
    EXPECT_EQ (labels[2 + 5], "Style5");
    // Styles from 10 on get a two-digit number counted from 1, so 10 shows 01 and 19 shows 10.
    // Lower styles show the bare name, and style 3's stray bytes are dropped.
    EXPECT_EQ (labels[2 + 10], "01 - Style10");
    EXPECT_EQ (labels[2 + 11], "02 - "); // a name starting with 0xF7 is empty
    EXPECT_EQ (labels[2 + 3], "Rock");
    EXPECT_EQ (labels[2 + 19], "10 - Style19");

    picker.menuFinished (0); // escape or a click outside
    EXPECT_EQ (picker.getText(), "Before");
    EXPECT_EQ (picker.getSelectedIndex(), -1);
    EXPECT_TRUE (reported.isEmpty());

    struct Case
    {
        int result;
        const char* text;
        int index;
    };
    // Results are 3 plus the style number, so 13 picks style 10. Result 2 is All, which selects
    // and reports -1.
    for (const auto& c : {Case{3 + 10, "01 -Style10", 10}, Case{3 + 19, "10 -Style19", 19}, Case{3 + 5, "Style5", 5},
                          Case{2, "All", -1}})
    {
        picker.menuFinished (c.result);
        EXPECT_EQ (picker.getText(), c.text);
        EXPECT_EQ (picker.getSelectedIndex(), c.index);
        EXPECT_EQ (reported.getLast(), c.index);
    }

    // List mode, and a picker without a handler keeps its index.
    picker.setMode (0);
    picker.setItems ({"P1", "P2", "P3"});
    picker.fillMenu();
    EXPECT_EQ (picker.getMenu().getNumItems(), 3);
    // In list mode result 3 picks the third item and reports 2: results count from 1, indices from
    // 0.
    picker.menuFinished (3);
    EXPECT_EQ (picker.getText(), "P3");
    EXPECT_EQ (reported.getLast(), 2);
    picker.setOnSelect (nullptr);
    // With no handler the text still follows the choice, but the selected index stays at 2.
    picker.menuFinished (1);
    EXPECT_EQ (picker.getText(), "P1");
    EXPECT_EQ (picker.getSelectedIndex(), 2);

    // Unset mode: a click shows nothing.
    ZDGradientsCombox unset;
    EXPECT_EQ (unset.getMode(), -1);
    EXPECT_EQ (unset.getMenuParent(), nullptr);
    unset.fillMenu();
    EXPECT_EQ (unset.getMenu().getNumItems(), 0);
}
