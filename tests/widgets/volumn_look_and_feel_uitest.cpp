/*
 * Tests VolumnLookAndFeel, which draws horizontal and vertical linear sliders from pictures: a
 * track, a level bar, a thumb and a pressed thumb. It also tests the look's slider layout, value
 * box colours, fonts and popup menus. The fixture writes each picture as a flat-coloured file of a
 * distinct colour into a scoped folder, and the look is made after the files exist. Drawn output
 * can then be read back as runs of one colour along a row or column. Each test must also end with
 * no JUCE assertion logged.
 */
#include "widgets/PictureLoader.h"
#include "widgets/PopupMenuLookAndFeel.h"
#include "widgets/VolumnLookAndFeel.h"
#include "widgets/WidgetFixtures.h"

namespace
{
// Each part has its own colour so that an exact pixel match tells which part was drawn there.
const juce::Colour track (0xffff0000), bar (0xff00ff00), thumb (0xff0000ff), pressedThumb (0xffff00ff),
    ground (0xff000000);

struct VolumnLookTest : testing::Test
{
    // The constructor drains any earlier assertions, so the destructor's check covers only what
    // this test logged.
    VolumnLookTest() { testsupport::takeLoggedAssertions(); }
    ~VolumnLookTest() override { EXPECT_TRUE (testsupport::takeLoggedAssertions().isEmpty()); }

    // Every picture of both styles in a flat colour of its part, less the
    // ones named.
    void writePictures (const juce::StringArray& leaveOut = {})
    {
        // Each style's track, bar, thumb and pressed-thumb picture, paired with the colour of its
        // part.
        const std::pair<const char*, juce::Colour> files[] = {
            {"Background/volume_background.png", track},
            {"Background/edit_eq_bg_slider.png", track},
            {"Background/edit_eq_level_img_slider.png", bar},
            {"Background/edit_eq_img_slider.png", bar},
            {"ButtonImage/volume_slider.png", thumb},
            {"ButtonImage/eq_slider.png", thumb},
            {"ButtonImage/volume_slider_click.png", pressedThumb},
            {"ButtonImage/eq_slider_click.png", pressedThumb},
        };
        // Leaving names out lets a test see how the look draws when those pictures are missing.
        for (const auto& [name, colour] : files)
            if (!leaveOut.contains (name))
                pictures.writeFlat (name, colour);
    }

    // The look's slider drawn alone into a black image of the given size.
    juce::Image draw (VolumnLookAndFeel& look, juce::Slider::SliderStyle style, juce::Rectangle<int> area, float pos,
                      int imageWidth, int imageHeight)
    {
        // The slider is passed only for its style and state. Its size and value play no part,
        // because the drawing area and position are given directly.
        juce::Slider slider (style, juce::Slider::NoTextBox);
        juce::Image image (juce::Image::ARGB, imageWidth, imageHeight, true);
        juce::Graphics g (image);
        g.fillAll (ground);
        // pos is the pixel position along the slider, as JUCE passes it, not a value. The 0.0f
        // arguments fill the unused min and max positions.
        look.drawLinearSlider (g, area.getX(), area.getY(), area.getWidth(), area.getHeight(), pos, 0.0f, 0.0f, style,
                               slider);
        return image;
    }

    // Columns of row y in colour c, as "first..last" runs.
    static juce::String runsInRow (const juce::Image& image, int y, juce::Colour c)
    {
        // Each match is stretched to its last adjacent match and recorded as "first..last", then
        // the scan jumps past it. For example, a blue stretch over columns 93 to 105 gives
        // "93..105"; no match gives "".
        juce::StringArray runs;
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) == c)
            {
                int last = x;
                while (last + 1 < image.getWidth() && image.getPixelAt (last + 1, y) == c)
                    ++last;
                runs.add (juce::String (x) + ".." + juce::String (last));
                x = last;
            }
        return runs.joinIntoString (" ");
    }
    static juce::String runsInColumn (const juce::Image& image, int x, juce::Colour c)
    {
        // Copies the column into a one-row image so that runsInRow can scan it unchanged.
        juce::Image column (juce::Image::ARGB, image.getHeight(), 1, true);
        for (int y = 0; y < image.getHeight(); ++y)
            column.setPixelAt (y, 0, image.getPixelAt (x, y));
        return runsInRow (column, 0, c);
    }

    widgetstest::ScopedPictureFolder pictures;
};
} // namespace

// Area x 10, width 180, height 20 in a 200 x 20 image: the bar is the row
// pair 8..10, the thumb 13 pixels wide.
TEST_F (VolumnLookTest, HorizontalTrackBarAndThumb)
{
    writePictures();
    VolumnLookAndFeel look;
    // The horizontal track is set here by the test; without this call it stays unpainted, as the
    // missing-picture test shows.
    look.setTrackImage (loadPicture ("Background/volume_background.png"));
    const juce::Rectangle<int> area (10, 0, 180, 20);

    struct Row
    {
        float pos;
        const char *barRow, *thumbRow;
    };
    const Row rows[] = {
        {10.0f, "", "14..26"},           // minimum: no bar, thumb held at x + 4
        {20.0f, "", "14..26"},           // bar width 6 is below x: still none
        {100.0f, "14..92", "93..105"},   // bar from x + 4 to the value less 4, under the thumb
        {190.0f, "14..175", "176..188"}, // maximum: width - 8, thumb held at width - 4
    };
    for (const auto& row : rows)
    {
        const auto image = draw (look, juce::Slider::LinearHorizontal, area, row.pos, 200, 20);
        // Row 9 is the middle of the bar. Row 2 lies above the bar, so only the thumb can be blue
        // there.
        EXPECT_EQ (runsInRow (image, 9, bar), row.barRow) << row.pos;
        EXPECT_EQ (runsInRow (image, 2, thumb), row.thumbRow) << row.pos;
        // Three rows high at every scale: 8, 9, 10.
        EXPECT_EQ (runsInRow (image, 8, bar), row.barRow) << row.pos;
        EXPECT_EQ (runsInRow (image, 10, bar), row.barRow) << row.pos;
        EXPECT_EQ (runsInRow (image, 7, bar), "") << row.pos;
        EXPECT_EQ (runsInRow (image, 11, bar), "") << row.pos;
        // The track starts at the area's x of 10, so column 12 is track and column 5, left of the
        // area, is ground.
        EXPECT_EQ (image.getPixelAt (12, 2), track) << row.pos;
        EXPECT_EQ (image.getPixelAt (5, 2), ground) << row.pos;
    }
}

TEST_F (VolumnLookTest, VerticalTrackBarAndThumb)
{
    writePictures();
    VolumnLookAndFeel look;
    // The area spans x 4..23 and y 10..109 inside a 30 x 120 image.
    const juce::Rectangle<int> area (4, 10, 20, 100);

    struct Row
    {
        float pos;
        const char *barColumn, *thumbColumn;
    };
    const Row rows[] = {
        {60.0f, "66..109", "54..65"}, // the bar runs from the value down, under the thumb
        {10.0f, "22..109", "10..21"}, // maximum: the bar covers the area, the thumb is held at y
        {110.0f, "", "100..111"},     // minimum: no bar; the thumb top is held at the area's height
    };
    for (const auto& row : rows)
    {
        const auto image = draw (look, juce::Slider::LinearVertical, area, row.pos, 30, 120);
        EXPECT_EQ (runsInColumn (image, 13, bar), row.barColumn) << row.pos;    // columns 12..14
        EXPECT_EQ (runsInColumn (image, 1, thumb), row.thumbColumn) << row.pos; // from the left edge, not x
        // The bar runs from its start down to y 109, so row 105 holds bar columns 12..14 only
        // while pos is above 105. At 110 there is no bar.
        EXPECT_EQ (runsInRow (image, 105, bar), row.pos < 105 ? "12..14" : "") << row.pos;
        // Column 6 lies inside the area, so the track picture is drawn there without any
        // setTrackImage call. Column 26 lies past its right edge at 24, so it stays ground.
        EXPECT_EQ (image.getPixelAt (6, 35), track) << row.pos;
        EXPECT_EQ (image.getPixelAt (26, 35), ground) << row.pos;
    }

    widgetstest::ScopedScale scale (2.0f);
    const auto image = draw (look, juce::Slider::LinearVertical, area, 60.0f, 30, 120);
    EXPECT_EQ (runsInRow (image, 80, bar), "11..16"); // 3 x scale wide, centred
}

TEST_F (VolumnLookTest, AMissingPictureLeavesOutOnlyItsPart)
{
    // Removes one bar picture and one thumb picture. The horizontal slider loses its bar and the
    // vertical one loses its thumb, so each missing picture maps to one part.
    writePictures ({"Background/edit_eq_level_img_slider.png", "ButtonImage/eq_slider.png"});
    VolumnLookAndFeel look;
    const auto noTrack = draw (look, juce::Slider::LinearHorizontal, {10, 0, 180, 20}, 100.0f, 200, 20);
    EXPECT_EQ (runsInRow (noTrack, 9, bar), "");
    EXPECT_EQ (runsInRow (noTrack, 2, thumb), "93..105");
    // No setTrackImage is called here, so the horizontal track stays ground.
    EXPECT_EQ (noTrack.getPixelAt (50, 2), ground); // no track picture given

    const auto vertical = draw (look, juce::Slider::LinearVertical, {4, 10, 20, 100}, 60.0f, 30, 120);
    // With no thumb picture, the vertical bar starts at 60, the position itself, rather than at 66
    // below the thumb.
    EXPECT_EQ (runsInColumn (vertical, 13, bar), "60..109");
    EXPECT_EQ (runsInColumn (vertical, 1, thumb), "");
    EXPECT_EQ (vertical.getPixelAt (6, 56), track);

    // Any style other than linear horizontal or vertical draws nothing: both the track place and
    // the thumb place keep the ground.
    for (auto style : {juce::Slider::LinearBar, juce::Slider::Rotary, juce::Slider::TwoValueHorizontal,
                       juce::Slider::ThreeValueVertical})
    {
        const auto nothing = draw (look, style, {4, 10, 20, 100}, 60.0f, 30, 120);
        EXPECT_EQ (nothing.getPixelAt (6, 30), ground) << (int)style;
        EXPECT_EQ (nothing.getPixelAt (1, 56), ground) << (int)style;
    }
}

TEST_F (VolumnLookTest, PressedThumbOnlyOnAnEnabledSlider)
{
    VolumnLookAndFeel look;
    juce::Component parent;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight);
    parent.addAndMakeVisible (slider);
    // A freshly shown slider has no pointer over it. Once disabled through its parent, it must
    // still not show the pressed thumb.
    EXPECT_FALSE (VolumnLookAndFeel::showsPressedThumb (slider)); // no pointer over it
    parent.setEnabled (false);
    EXPECT_FALSE (slider.isEnabled());
    EXPECT_FALSE (VolumnLookAndFeel::showsPressedThumb (slider));
}

TEST_F (VolumnLookTest, LayoutBesideTheValueBox)
{
    VolumnLookAndFeel look;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight);
    slider.setLookAndFeel (&look);
    slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 40, 16);
    slider.setSize (200, 30);
    auto layout = look.getSliderLayout (slider);
    // The 40 x 16 box is centred at y 7 in a 30-high slider. The slider gets the 160 columns left
    // of the box, less 12 at each end: 12 + 136 = 148.
    EXPECT_EQ (layout.textBoxBounds, juce::Rectangle<int> (162, 7, 40, 16));
    EXPECT_EQ (layout.sliderBounds, juce::Rectangle<int> (12, 0, 160 - 24, 30));

    slider.setSliderStyle (juce::Slider::LinearVertical);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 40, 16);
    slider.setSize (40, 200);
    {
        widgetstest::ScopedScale scale (1.5f);
        layout = look.getSliderLayout (slider);
        // Vertically, the box sits below at y 184. The slider loses 18 at the top and at the
        // bottom of the 184 above the box.
        EXPECT_EQ (layout.textBoxBounds, juce::Rectangle<int> (0, 184, 40, 16));
        EXPECT_EQ (layout.sliderBounds, juce::Rectangle<int> (0, 18, 40, 184 - 36)); // radius 12 x 1.5

        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle (juce::Slider::TextBoxLeft, false, 40, 16);
        slider.setSize (200, 30);
        layout = look.getSliderLayout (slider);
        EXPECT_EQ (layout.textBoxBounds, juce::Rectangle<int> (0, 7, 40, 16));
        // With the box on the left, the slider starts 12 past the box's 40 columns.
        EXPECT_EQ (layout.sliderBounds, juce::Rectangle<int> (52, 0, 160 - 24, 30)); // not scaled
    }

    slider.setSliderStyle (juce::Slider::LinearBar);
    layout = look.getSliderLayout (slider);
    EXPECT_EQ (layout.textBoxBounds, juce::Rectangle<int> (0, 0, 200, 30));
    // As a bar, the box covers the whole slider and the slider is inset by one pixel all round.
    EXPECT_EQ (layout.sliderBounds, juce::Rectangle<int> (1, 1, 198, 28));

    // A box wider than the room leaves 30 pixels to the slider.
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 400, 16);
    layout = look.getSliderLayout (slider);
    // A 400-wide box is cut to 200 - 30 = 170.
    EXPECT_EQ (layout.textBoxBounds.getWidth(), 170);

    std::unique_ptr<juce::Label> box (look.createSliderTextBox (slider));
    // By default the value box has a dark background, white text, an invisible outline and a fully
    // transparent background while editing.
    EXPECT_EQ (box->findColour (juce::Label::backgroundColourId), juce::Colour (0xff151413));
    EXPECT_EQ (box->findColour (juce::Label::textColourId), juce::Colour (0xffffffff));
    EXPECT_EQ (box->findColour (juce::Label::outlineColourId).getAlpha(), 0);
    EXPECT_EQ (box->findColour (juce::Label::backgroundWhenEditingColourId), juce::Colour (0x00000000));
    look.setTransparentTextBox (true);
    box.reset (look.createSliderTextBox (slider));
    // The transparent setting applies to boxes made after it, so the box is made again to see it.
    EXPECT_EQ (box->findColour (juce::Label::backgroundColourId), juce::Colour (0x00000000));
    slider.setLookAndFeel (nullptr);

    widgetstest::ScopedScale scale (1.2f);
    juce::Label label;
    // At scale 1.2 both the label font and the popup menu font are 12 high.
    EXPECT_FLOAT_EQ (look.getLabelFont (label).getHeight(), 12.0f);
    EXPECT_FLOAT_EQ (look.getPopupMenuFont().getHeight(), 12.0f);
}

// Both looks must draw popup menus the same way, so every check runs on each of them.
TEST_F (VolumnLookTest, PopupMenuLookDrawsTheGoldBarUnderTheHighlightedItem)
{
    PopupMenuLookAndFeel popupLook;
    VolumnLookAndFeel volumnLook;
    for (juce::LookAndFeel* look : {(juce::LookAndFeel*)&popupLook, (juce::LookAndFeel*)&volumnLook})
    {
        juce::Image body (juce::Image::ARGB, 40, 30, true);
        {
            juce::Graphics g (body);
            look->drawPopupMenuBackground (g, 40, 30);
        }
        // The background is filled to both opposite corners in one solid colour.
        EXPECT_EQ (body.getPixelAt (0, 0), juce::Colour (0xff232120));
        EXPECT_EQ (body.getPixelAt (39, 29), juce::Colour (0xff232120));

        juce::Image item (juce::Image::ARGB, 120, 20, true);
        {
            juce::Graphics g (item);
            // The item is not a separator, is active and is highlighted. Its gold fill must reach
            // both corners, with dark text somewhere in columns 20..59.
            look->drawPopupMenuItem (g, {0, 0, 120, 20}, false, true, true, false, false, "Hall", {}, nullptr, nullptr);
        }
        EXPECT_EQ (item.getPixelAt (1, 1), juce::Colour (0xffe4b262));
        EXPECT_EQ (item.getPixelAt (119, 19), juce::Colour (0xffe4b262));
        bool darkText = false;
        for (int x = 20; x < 60; ++x)
            for (int y = 2; y < 18; ++y)
                darkText = darkText || item.getPixelAt (x, y).getBrightness() < 0.3f;
        EXPECT_TRUE (darkText); // the highlighted item's text is dark on the gold

        juce::Image inactive (juce::Image::ARGB, 120, 20, true);
        {
            juce::Graphics g (inactive);
            look->drawPopupMenuItem (g, {0, 0, 120, 20}, false, false, true, false, false, "Hall", {}, nullptr,
                                     nullptr);
        }
        // Still highlighted, but inactive, this item gets no gold: its corner pixel stays fully
        // transparent.
        EXPECT_EQ (inactive.getPixelAt (1, 1).getAlpha(), 0);

        juce::Image separator (juce::Image::ARGB, 50, 7, true);
        {
            juce::Graphics g (separator);
            look->drawPopupMenuItem (g, {0, 0, 50, 7}, true, true, false, false, false, {}, {}, nullptr, nullptr);
        }
        // The separator draws only on row 3, the middle row of 7; every other row at x 25 stays
        // transparent.
        for (int y = 0; y < 7; ++y)
            EXPECT_EQ (separator.getPixelAt (25, y).getAlpha() > 0, y == 3) << y;
    }
    widgetstest::ScopedScale scale (1.2f);
    EXPECT_FLOAT_EQ (popupLook.getPopupMenuFont().getHeight(), 12.0f);
}
