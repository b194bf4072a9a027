/*
 * Checks the parameter widgets built from an algorithm's XML: knobs, sliders, picture option
 * boxes, lamp lists, switches and text editors. The tests cover their placement, parameter ids,
 * value text, click and wheel handling, and what they paint. Most tests parse a snippet with
 * widgetsFrom into an AlgorithmWidgets. The others build one widget directly and use the access
 * structs to fill in the fields the catalogue would set. WidgetTest expects no logged assertions
 * when it is destroyed, so any assertion raised while a widget is built or painted fails the test.
 * Painting is checked by rendering a widget on its own with paintAlone and sampling pixels.
 */
#include "constants/AppConstants.h"
#include "constants/ConstVar.h"
#include "widgets/WidgetFixtures.h"
#include "widgets/WidgetLoader.h"

// Sets what the catalogue would, on widgets made without one, and shows the
// option box's parts.
struct ParameterWidgetTestAccess
{
    // KnobValueText calls this for each case before setting the display mode and range, so the
    // value text is formatted from these three fields.
    static void setText (ZDKnob& knob, double step, const juce::String& code, int type)
    {
        knob.step = step;
        knob.valueCode = code;
        knob.type = type;
    }
    static void setName (ZDBaseSlider& slider, const juce::String& name) { slider.name = name; }
    // KnobDrawsTheFrameOfItsValue shows the effect: with 0.2 and 0.8 on a 0..100 knob, value 0
    // draws frame 20 and value 100 draws frame 80.
    static void setPositions (ZDKnob& knob, double minPos, double maxPos)
    {
        knob.minPos = minPos;
        knob.maxPos = maxPos;
    }
    // Each option becomes one lamp row. LampListRowsClicksAndWheel repaints after adding options
    // and before it reads the new row tops.
    static void addOption (ZDCombox& list, const juce::String& label) { list.items.add (new ComboxItem (label, {})); }
    // The caller must pass an index that exists in the list's items.
    static const juce::String& optionLabel (const ZDCombox& list, int i) { return list.items[i]->getLabel(); }
    static const juce::StringArray& labels (const ZDComboBox& box) { return box.items; }
    static juce::ComboBox& combo (ZDComboBox& box) { return *box.comboBox; }
    static juce::Image picture (const ZDComboBox& box) { return box.imageView.getImage(); }
};

// offChannel and subType are otherwise set only by the widget itself or by the catalogue's SubType
// attribute.
struct ZDSwitchTestAccess
{
    static int offChannel (const ZDSwitch& button) { return button.offChannel; }
    static void setSubType (ZDSwitch& button, int subType) { button.subType = subType; }
};

namespace
{
using Access = ParameterWidgetTestAccess;

// Builds widgets from the children of the snippet's root element, and the returned object owns
// them. The jassert fires if the XML does not parse.
std::unique_ptr<AlgorithmWidgets> widgetsFrom (const char* algorithmXml)
{
    auto element = juce::parseXML (algorithmXml);
    jassert (element != nullptr);
    return std::make_unique<AlgorithmWidgets> (catalogue::readWidgetSpecs (*element));
}

// Reads the PARAM_ID property that the builder stores on each component. A component without that
// property reads as 0, because an empty juce::var converts to 0.
int paramIdOf (const juce::Component& c) { return (int)c.getProperties()[AppConstants::PARAM_ID]; }

struct WidgetTest : testing::Test
{
    // Discards assertions logged before the test starts, so the destructor's check sees only those
    // raised during it.
    WidgetTest() { testsupport::takeLoggedAssertions(); }
    ~WidgetTest() override { EXPECT_TRUE (testsupport::takeLoggedAssertions().isEmpty()); }
    widgetstest::ScopedPictureFolder pictures;
};
} // namespace

// Three knobs sit side by side at x 51, 154 and 256, each 102 pixels square at y 69. Each has the
// index of its place among the children and the id from its ID attribute, held both in the getter
// and the component property. All of them use the panel's knob look.
TEST_F (WidgetTest, KnobsAndSlidersArePlacedByChildPosition)
{
    auto knobs = widgetsFrom (R"(<a><Knob Name="A" ID="3"/><Knob Name="B" ID="4"/><Knob Name="C" ID="5"/></a>)");
    ASSERT_EQ (knobs->getKnobs().size(), 3);
    const int xs[] = {51, 154, 256};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (knobs->getKnobs()[i]->getBounds(), juce::Rectangle<int> (xs[i], 69, 102, 102)) << i;
        EXPECT_EQ (knobs->getKnobs()[i]->getKnobSize(), 102.0f);
        EXPECT_EQ (knobs->getKnobs()[i]->getIndex(), i);
        EXPECT_EQ (knobs->getKnobs()[i]->getParamId(), 3 + i);
        EXPECT_EQ (paramIdOf (*knobs->getKnobs()[i]), 3 + i);
        EXPECT_EQ (&knobs->getKnobs()[i]->getLookAndFeel(), &knobs->getKnobLook());
    }

    // Only the first slider and Level carry an ID. The first five stand as 24 by 192 columns, 72
    // pixels apart from x 48. Level is laid out as a horizontal bar at (67, 216), 270 by 13, and
    // has kind 4.
    auto sliders = widgetsFrom (R"(<a><Slider Name="1" ID="1"/><Slider Name="2"/><Slider Name="3"/><Slider Name="4"/>
        <Slider Name="5"/><Slider Name="Level" ID="9"/></a>)");
    ASSERT_EQ (sliders->getSliders().size(), 6);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (sliders->getSliders()[i]->getBounds(), juce::Rectangle<int> (48 + 72 * i, 12, 24, 192)) << i;
    EXPECT_EQ (sliders->getSliders()[5]->getBounds(), juce::Rectangle<int> (67, 216, 270, 13));
    EXPECT_EQ (sliders->getSliders()[5]->getKind(), 4);
    EXPECT_EQ (paramIdOf (*sliders->getSliders()[5]), 9);
    EXPECT_EQ (sliders->getSliders()[0]->getParamId(), 1);

    // The knob comes first, so the sliders move right to start at x 120 instead of 48. getIndex
    // counts every child, not only sliders, so the fourth slider has index 4.
    auto mixed = widgetsFrom (
        R"(<a><Knob Name="K"/><Slider Name="1"/><Slider Name="2"/><Slider Name="3"/><Slider Name="4"/></a>)");
    ASSERT_EQ (mixed->getSliders().size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (mixed->getSliders()[i]->getX(), 120 + 72 * i);
    EXPECT_EQ (mixed->getSliders()[3]->getIndex(), 4);
}

// A knob being built makes its value box once, at the end: the box must be
// the panel look's, showing the knob's value, laid out below the picture.
TEST_F (WidgetTest, PanelKnobsShowTheirValueInTheLooksBox)
{
    auto knobs = widgetsFrom (R"(<a><Knob Name="A" ID="3"/><Knob Name="B" ID="4"/></a>)");
    ASSERT_EQ (knobs->getKnobs().size(), 2);
    for (auto* knob : knobs->getKnobs())
    {
        juce::Label* box = nullptr;
        int boxes = 0;
        // Counts the Label children so the test fails if building left more than one value box on
        // the knob.
        for (auto* child : knob->getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
            {
                box = label;
                ++boxes;
            }
        ASSERT_EQ (boxes, 1);
        // The box uses the look's colours (white text on black, transparent outline) and a scaled
        // 9-point font.
        EXPECT_EQ (box->findColour (juce::Label::textColourId), juce::Colour (0xffffffff));
        EXPECT_EQ (box->findColour (juce::Label::backgroundColourId), juce::Colour (0xff000000));
        EXPECT_EQ (box->findColour (juce::Label::outlineColourId), juce::Colour (0x00ffffff));
        EXPECT_EQ (box->getFont().getHeight(), scaledf (9));
        // The box must show the same text the knob gives for its current value.
        EXPECT_EQ (box->getText(), knob->getTextFromValue (knob->getValue()));
        EXPECT_FALSE (box->getBounds().isEmpty());
        EXPECT_TRUE (knob->getLocalBounds().contains (box->getBounds()));
    }
}

// Covers a Combobox, a Switch, a TextEditor and an unknown Note tag. getParamNames still lists the
// unknown tag's name, in document order.
TEST_F (WidgetTest, OptionBoxSwitchTextEditorAndUnknownTags)
{
    // The option box shows the picture named after its selected label. With DefaultValue 2 it
    // starts on the red picture, and moving to 3 shows the green one.
    pictures.writeFlat ("MIC/2.png", juce::Colours::red);
    pictures.writeFlat ("MIC/3.png", juce::Colours::green);
    auto w = widgetsFrom (R"(<a InitState="Off">
        <Combobox Name="Mic" ID="6" DisplayMin="0" DisplayMax="3" DefaultValue="2"/>
        <Switch Name="On" ID="7" SubType="param" DefaultValue="1"/>
        <TextEditor Name="Steps" ID="8" CenterX="100" CenterY="50" SizeW="41" SizeH="20"/>
        <Note Name="Free"/></a>)");
    EXPECT_EQ (w->getParamNames(), juce::StringArray ({"Mic", "On", "Steps", "Free"}));

    ASSERT_EQ (w->getComboBoxes().size(), 1);
    auto& box = *w->getComboBoxes()[0];
    // DisplayMin 0 to DisplayMax 3 gives four labels. JUCE reserves item id 0 for "nothing
    // selected", so ids run from 1 to 4, and the default value 2 selects id 3.
    EXPECT_EQ (Access::labels (box), juce::StringArray ({"0", "1", "2", "3"}));
    EXPECT_EQ (Access::combo (box).getNumItems(), 4);
    EXPECT_EQ (Access::combo (box).getItemId (0), 1);
    EXPECT_EQ (Access::combo (box).getItemId (3), 4);
    EXPECT_EQ (Access::combo (box).getSelectedId(), 3);
    EXPECT_EQ (Access::picture (box).getPixelAt (0, 0), juce::Colours::red);
    EXPECT_EQ (paramIdOf (box), 6);
    EXPECT_EQ (box.getWidth(), box.getHeight()); // always square
    // A value the unit sets moves the selection and the picture; one beyond
    // the labels keeps both.
    EXPECT_EQ (box.getTextFromValue (3), "3");
    EXPECT_EQ (Access::combo (box).getSelectedId(), 4);
    EXPECT_EQ (Access::picture (box).getPixelAt (0, 0), juce::Colours::green);
    EXPECT_EQ (box.getTextFromValue (7), "3");
    EXPECT_EQ (Access::picture (box).getPixelAt (0, 0), juce::Colours::green);
    // dontSendNotification stops JUCE from calling the handler, so the test calls
    // onSelectionChanged itself to run the empty-selection path.
    Access::combo (box).setSelectedId (0, juce::dontSendNotification); // no selection
    box.onSelectionChanged();
    EXPECT_EQ (Access::picture (box).getPixelAt (0, 0), juce::Colours::green);

    ASSERT_EQ (w->getSwitches().size(), 1);
    // SubType "param" reads as subtype 2. The root's InitState="Off" leaves the switch off even
    // though its DefaultValue is 1.
    EXPECT_EQ (w->getSwitches()[0]->getSubType(), 2);
    EXPECT_FALSE (w->getSwitches()[0]->getToggleState()); // the algorithm starts off
    EXPECT_EQ (paramIdOf (*w->getSwitches()[0]), 7);
    EXPECT_EQ (w->getSwitches()[0]->getIndex(), 1);

    ASSERT_EQ (w->getTextEditors().size(), 1);
    // The editor is centred on CenterX and CenterY. In integer arithmetic x = 100 - 41 / 2 = 80
    // and y = 50 - 20 / 2 = 40.
    EXPECT_EQ (w->getTextEditors()[0]->getBounds(), juce::Rectangle<int> (80, 40, 41, 20));
    EXPECT_EQ (w->getTextEditors()[0]->getKind(), 5);
    EXPECT_EQ (paramIdOf (*w->getTextEditors()[0]), 8);

    // With no InitState on the root, the switch's DefaultValue of 1 turns it on.
    auto on = widgetsFrom (R"(<a><Switch Name="On" SubType="Param" DefaultValue="1"/><Knob/></a>)");
    EXPECT_TRUE (on->getSwitches()[0]->getToggleState());
    EXPECT_EQ (on->getSwitches()[0]->getBounds(), juce::Rectangle<int> (68, 52, 136, 136)); // counts the knob
    // A ChannelIndicator switch does not change state when clicked.
    auto indicator = widgetsFrom (R"(<a><Switch SubType="ChannelIndicator"/></a>)");
    EXPECT_FALSE (indicator->getSwitches()[0]->getClickingTogglesState());
}

// JUCE refuses ranges whose maximum is not above the minimum, so the widgets keep such ranges
// themselves. This test checks what they report, that they paint and that input leaves them
// unchanged.
TEST_F (WidgetTest, RangesJuceRefusesAreHeldAndPaintQuietly)
{
    pictures.writeFilmstrip();
    pictures.writeLamps();
    auto w = widgetsFrom (R"(<a>
        <Combox Name="One" ID="12"><o Name="Only"/></Combox>
        <Combox Name="None"/>
        <Knob Name="Flat" DisplayMin="5" DisplayMax="5" DefaultValue="9"/>
        <Slider Name="Flat" DisplayMin="2" DisplayMax="2"/>
        <Combobox Name="Huge" DisplayMin="0" DisplayMax="1e300"/>
        <Combobox Name="Empty" DisplayMin="3" DisplayMax="1" DefaultValue="-1"/></a>)");
    ASSERT_EQ (w->getComboxes().size(), 2);
    auto& one = *w->getComboxes()[0];
    auto& none = *w->getComboxes()[1];
    // A list's DisplayMax is its option count minus one: 0 for the single option and -1 for the
    // list with none.
    EXPECT_EQ (one.getDisplayMax(), 0);
    EXPECT_EQ (one.getStep(), 0);
    EXPECT_EQ (none.getDisplayMax(), -1);
    EXPECT_TRUE (one.holdsValue());
    EXPECT_EQ (one.getKind(), 3);
    EXPECT_EQ (one.getParamId(), 12);
    EXPECT_EQ (paramIdOf (one), 12);
    EXPECT_EQ (Access::optionLabel (one, 0), "Only");
    EXPECT_EQ (none.getIndex(), 1);
    EXPECT_TRUE (none.holdsValue());

    auto& knob = *w->getKnobs()[0];
    // The flat knob keeps 5 as both ends, and DefaultValue 9 is held to 5. snapValue also maps 8
    // to 5, and the frame for that value is 0.
    EXPECT_EQ (knob.getDisplayMin(), 5);
    EXPECT_EQ (knob.getDisplayMax(), 5);
    EXPECT_EQ (knob.getValue(), 5);
    EXPECT_EQ (knob.snapValue (8, juce::Slider::notDragging), 5); // drags and typed text are held
    EXPECT_EQ (knob.frameForValue (knob.getValue()), 0);
    EXPECT_EQ (w->getSliders()[0]->getValue(), 2);

    // DisplayMax 1e300 is capped at maxLabels labels. The reversed range from 3 to 1 gives no
    // labels at all.
    EXPECT_EQ (Access::labels (*w->getComboBoxes()[0]).size(), ZDComboBox::maxLabels);
    EXPECT_TRUE (Access::labels (*w->getComboBoxes()[1]).isEmpty());

    // Each widget is painted on its own. Any assertion this raises is caught by the fixture's
    // destructor.
    for (auto* c : w->allWidgets())
        widgetstest::paintAlone (*c);

    // A list without options ignores clicks and the wheel.
    const auto at = [] (juce::Component& c, int x, int y)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {(float)x, (float)y},
                                 juce::ModifierKeys(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, juce::Time(),
                                 {(float)x, (float)y}, juce::Time(), 1, false);
    };
    none.mouseDown (at (none, 30, 40));
    juce::MouseWheelDetails down{0.0f, -1.0f, false, false, false};
    none.mouseWheelMove (at (none, 30, 40), down);
    one.mouseWheelMove (at (one, 30, 40), down);
    // Lets posted messages run, so an asynchronous value change would show up before the values
    // are read.
    testsupport::pumpMessages();
    EXPECT_EQ (none.getValue(), 0);
    EXPECT_EQ (one.getValue(), 0);
}

TEST_F (WidgetTest, KnobValueText)
{
    // Each case sets step, value code, type and display mode on a fresh knob, then sets the range
    // 0..rangeMax and formats one value.
    struct Case
    {
        double step;
        const char* code;
        int type;
        ZDKnob::Display displayMode;
        double rangeMax, value;
        const char* expected;
    };
    // With an empty code and step 1, the value mode prints a whole number. tempoNotes picks a note
    // name from the value's place in the range: on 0..10, values 0, 4 and 10 give 1/1, 1/4 and
    // 1/16; on 0..100, 46 already gives the dotted 1/4D; on 0..5, value 1 is already 1/16. In the
    // last case, type 1 with a code formats through the code even in tempoNotes mode.
    const Case cases[] = {
        {0.1, "ValToStr_025", 0, ZDKnob::Display::value, 100, 12, "12.0ms"},
        {1, "", 0, ZDKnob::Display::value, 100, 12, "12"},
        {1, "", 0, ZDKnob::Display::tempoNotes, 10, 0, "1/1"},
        {1, "", 0, ZDKnob::Display::tempoNotes, 10, 4, "1/4"},
        {1, "", 0, ZDKnob::Display::tempoNotes, 10, 10, "1/16"},
        {1, "", 0, ZDKnob::Display::tempoNotes, 100, 45, "1/4"},
        {1, "", 0, ZDKnob::Display::tempoNotes, 100, 46, "1/4D"},
        {1, "", 0, ZDKnob::Display::tempoNotes, 5, 0, "1/1"},
        {1, "", 0, ZDKnob::Display::tempoNotes, 5, 1, "1/16"},
        {0.1, "ValToStr_025", 1, ZDKnob::Display::tempoNotes, 100, 12, "12.0ms"},
    };
    for (const auto& c : cases)
    {
        // A new knob for each case keeps state from one case out of the next.
        ZDKnob knob;
        Access::setText (knob, c.step, c.code, c.type);
        knob.setDisplayMode (c.displayMode);
        knob.setRange (0, c.rangeMax, c.step);
        EXPECT_EQ (knob.getTextFromValue (c.value), c.expected)
            << c.code << " mode " << (int)c.displayMode << " value " << c.value;
    }
}

// A 60 by 80 knob with knob size 60 draws the filmstrip frame for its value in (10, 20, 40, 40).
// frameColour(n) is the colour of frame n in the test strip.
TEST_F (WidgetTest, KnobDrawsTheFrameOfItsValue)
{
    pictures.writeFilmstrip();
    ZDKnob knob;
    knob.setRange (0, 100, 1);
    knob.setSize (60, 80);
    knob.setKnobSize (60);
    const auto frameShown = [&knob] (double value)
    {
        knob.setValue (value, juce::dontSendNotification);
        return widgetstest::paintAlone (knob).getPixelAt (30, 40); // the middle of (10, 20, 40, 40)
    };
    using widgetstest::ScopedPictureFolder;
    EXPECT_EQ (frameShown (50), ScopedPictureFolder::frameColour (50));
    EXPECT_EQ (frameShown (100), ScopedPictureFolder::frameColour (100));
    EXPECT_EQ (frameShown (0), ScopedPictureFolder::frameColour (0));

    const auto image = widgetstest::paintAlone (knob);
    // The frame's top-left pixel sits at (10, 20). The pixels just left of it and just above it
    // stay black.
    EXPECT_EQ (image.getPixelAt (10, 20), ScopedPictureFolder::frameColour (0)); // top-left of the picture
    EXPECT_EQ (image.getPixelAt (9, 30), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (30, 19), juce::Colours::black);

    Access::setPositions (knob, 0.2, 0.8);
    EXPECT_EQ (frameShown (0), ScopedPictureFolder::frameColour (20));
    EXPECT_EQ (frameShown (100), ScopedPictureFolder::frameColour (80));

    // Positions beyond the strip stay on its ends.
    Access::setPositions (knob, -3, 7);
    // Positions beyond 0..1 are clamped to the strip, so values 0 and 100 reach only frames 0 and
    // 100.
    EXPECT_EQ (knob.frameForValue (0), 0);
    EXPECT_EQ (knob.frameForValue (100), 100);
}

// The panel's knobs draw through holders of the panel that outlive them:
// each still shows the frame of its own value, one after the other and
// after the knob that drew a frame first is gone.
TEST_F (WidgetTest, KnobsSharingThePanelsFramesEachDrawTheirOwn)
{
    // The holders are declared before the knobs, so they outlive every knob that draws through
    // them.
    pictures.writeFilmstrip();
    HeldPictures strip;
    ScaledPictures frames (4);
    const auto makeKnob = [&] (double value)
    {
        auto knob = std::make_unique<ZDKnob>();
        knob->setRange (0, 100, 1);
        knob->setSize (60, 80);
        knob->setKnobSize (60);
        knob->shareDrawing (strip, frames);
        knob->setValue (value, juce::dontSendNotification);
        return knob;
    };
    const auto frameShown = [] (ZDKnob& knob) { return widgetstest::paintAlone (knob).getPixelAt (30, 40); };
    using widgetstest::ScopedPictureFolder;
    auto first = makeKnob (30);
    auto second = makeKnob (70);
    EXPECT_EQ (frameShown (*first), ScopedPictureFolder::frameColour (30));
    EXPECT_EQ (frameShown (*second), ScopedPictureFolder::frameColour (70));
    EXPECT_EQ (frameShown (*first), ScopedPictureFolder::frameColour (30));
    first = nullptr;
    auto third = makeKnob (30);
    EXPECT_EQ (frameShown (*third), ScopedPictureFolder::frameColour (30));
    // second draws correctly again after third has drawn through the same holders with another
    // value.
    second->setValue (10, juce::dontSendNotification);
    EXPECT_EQ (frameShown (*second), ScopedPictureFolder::frameColour (10));
}

// A lamp list with two options in 100 by 100 has rows starting at 22 and 50. Row 0 spans y 22 to
// 38, and the lamps sit at x 36 to 51. The row's label starts at x 56.
TEST_F (WidgetTest, LampListRowsClicksAndWheel)
{
    pictures.writeLamps();
    ZDCombox list;
    for (auto label : {"Off", "On"})
        Access::addOption (list, label);
    list.setRange (0, 1, 1);
    list.setSize (100, 100);

    auto image = widgetstest::paintAlone (list);
    ASSERT_EQ (list.getRowTops().size(), 2);
    EXPECT_EQ (list.getRowTops()[0], 22.0f);
    EXPECT_EQ (list.getRowTops()[1], 50.0f);
    EXPECT_EQ (image.getPixelAt (44, 30), juce::Colour (widgetstest::ScopedPictureFolder::brightLamp));
    EXPECT_EQ (image.getPixelAt (44, 58), juce::Colour (widgetstest::ScopedPictureFolder::darkLamp));
    EXPECT_EQ (image.getPixelAt (35, 30), juce::Colours::black); // lamp column starts at 36
    // Labels start at x 56, after the 16-pixel lamp and a gap.
    const auto litIn = [&image] (juce::Rectangle<int> area)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y).getBrightness() > 0.2f)
                    return true;
        return false;
    };
    EXPECT_FALSE (litIn ({52, 22, 4, 16}));
    EXPECT_TRUE (litIn ({56, 22, 30, 16}));

    // The clicks are at x 60, on the labels. The list is left at 1 first, so a click that picks
    // nothing leaves it at 1.
    const auto clickAt = [&list] (int y)
    {
        list.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {60.0f, (float)y},
                                          juce::ModifierKeys(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &list, &list,
                                          juce::Time(), {60.0f, (float)y}, juce::Time(), 1, false));
        testsupport::pumpMessages();
        return list.getValue();
    };
    list.setValue (1);
    EXPECT_EQ (clickAt (22), 1); // row edges pick nothing
    EXPECT_EQ (clickAt (38), 1);
    // y 30 falls inside row 0 and y 55 inside row 1. The row's top at 22 and its bottom at 38
    // count as outside.
    EXPECT_EQ (clickAt (30), 0);
    EXPECT_EQ (clickAt (55), 1);

    // A negative deltaY moves to the next option and a positive one to the previous, holding at
    // the ends.
    const auto wheel = [&list] (float deltaY)
    {
        list.mouseWheelMove (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f,
                                               0.0f, 0.0f, 0.0f, &list, &list, juce::Time(), {}, juce::Time(), 1,
                                               false),
                             {0.0f, deltaY, false, false, false});
        testsupport::pumpMessages();
        return list.getValue();
    };
    EXPECT_EQ (wheel (-1), 1); // down on the last keeps it
    EXPECT_EQ (wheel (1), 0);
    EXPECT_EQ (wheel (1), 0); // up on the first keeps it

    Access::addOption (list, "Hi");
    Access::addOption (list, "Lo");
    widgetstest::paintAlone (list);
    // With four options the rows start 21 apart, from 18.5, instead of 28 apart.
    EXPECT_EQ (list.getRowTops(), juce::Array<float> ({18.5f, 39.5f, 60.5f, 81.5f}));

    // These are compared with exact float equality, so each factor must come out exactly as the
    // literal.
    EXPECT_EQ (ZDCombox::spacingFactor (11, 6), 0.035f);
    EXPECT_EQ (ZDCombox::spacingFactor (12, 6), 0.04f);
    EXPECT_EQ (ZDCombox::spacingFactor (12, 3), 0.02f);
    EXPECT_EQ (ZDCombox::spacingFactor (3, 15), 0.045f);
}

// With subtype 2, an 80 by 80 switch draws its picture in the centred 40 by 40 square from (20,
// 20) to (59, 59) and leaves the rest black. The picture follows the toggle state.
TEST_F (WidgetTest, SwitchPicturesAndCaption)
{
    pictures.writeFlat ("Switch/para_switch_on.png", juce::Colours::red);
    pictures.writeFlat ("Switch/para_switch_off.png", juce::Colours::blue);
    ZDSwitch button ("Switch/para_switch_on.png", "Switch/para_switch_off.png");
    EXPECT_EQ (button.getSubType(), 0);
    // A new switch has subtype 0 and offChannel -1.
    EXPECT_EQ (ZDSwitchTestAccess::offChannel (button), -1);
    ZDSwitchTestAccess::setSubType (button, 2);
    button.setSize (80, 80);
    button.setToggleState (true, juce::dontSendNotification);
    auto image = widgetstest::paintAlone (button);
    EXPECT_EQ (image.getPixelAt (20, 20), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (59, 59), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (19, 40), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (60, 40), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (40, 61), juce::Colours::black);

    button.setToggleState (false, juce::dontSendNotification);
    EXPECT_EQ (widgetstest::paintAlone (button).getPixelAt (40, 40), juce::Colours::blue);

    // Plain switches fit their picture into (0, offset, w, h): centred in a
    // rectangle that starts 10 down and is as high as the switch.
    pictures.writeFlat ("Switch/a.png", juce::Colours::green);
    // setImages leaves the subtype at 0. In a 40 by 60 switch the picture starts at y 20 and runs
    // down to the bottom row.
    button.setImages ("Switch/a.png", "Switch/a.png");
    EXPECT_EQ (button.getSubType(), 0);
    button.setSize (40, 60);
    image = widgetstest::paintAlone (button);
    EXPECT_EQ (image.getPixelAt (20, 19), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (20, 20), juce::Colours::green);
    EXPECT_EQ (image.getPixelAt (20, 59), juce::Colours::green);

    // When neither picture exists, the switch paints black without raising an assertion.
    ZDSwitch missing ("Switch/none_on.png", "Switch/none_off.png");
    missing.setSize (30, 30);
    EXPECT_EQ (widgetstest::paintAlone (missing).getPixelAt (15, 15), juce::Colours::black);
}

// The name is painted in its caption colour; no pixel of it may land on the
// picture, whose arc runs to the top of its frame.
TEST_F (WidgetTest, KnobCaptionStaysClearOfThePicture)
{
    // Covers two scales and both square and tall knobs. The knob size is the shorter side.
    struct Case
    {
        float scale;
        int width, height;
    };
    const Case cases[] = {{1.0f, 102, 102}, {1.2f, 122, 122}, {1.0f, 60, 80}, {1.2f, 72, 96}};
    for (const auto& c : cases)
    {
        // rate is the shared scale on the ConstVar singleton. It is put back to 1 after the loop
        // so later tests are not affected.
        ConstVar::getInstance()->rate = c.scale;
        ZDKnob knob;
        // Sixteen wide letters make the caption as wide as the knob lets it be.
        Access::setName (knob, "WWWWWWWWWWWWWWWW");
        knob.setRange (0, 100, 1);
        knob.setSize (c.width, c.height);
        knob.setKnobSize ((float)juce::jmin (c.width, c.height));
        const auto picture = knob.pictureArea();
        // The laid-out areas must not overlap, and the painted pixels are then checked as well.
        EXPECT_FALSE (knob.captionArea().intersects (picture)) << c.scale << " " << c.width << "x" << c.height;
        EXPECT_GT (picture.getWidth(), 0);

        const auto image = widgetstest::paintAlone (knob);
        int captionPixels = 0, onPicture = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto p = image.getPixelAt (x, y);
                // Only the caption draws in this warm grey: no strip is in the folder.
                if (p.getRed() > 40 && p.getRed() > p.getBlue() + 10)
                {
                    ++captionPixels;
                    onPicture += picture.contains (x, y) ? 1 : 0;
                }
            }
        // Requiring more than 20 caption pixels makes sure the caption was drawn, so that zero
        // pixels on the picture means something.
        EXPECT_GT (captionPixels, 20) << c.scale;
        EXPECT_EQ (onPicture, 0) << c.scale << " " << c.width << "x" << c.height;
    }
    ConstVar::getInstance()->rate = 1.0f;
}

// A catalogue with numbers no widget can show: they are clamped when read,
// and the widgets paint without a single JUCE assertion.
TEST_F (WidgetTest, AbsurdCatalogueNumbersPaintQuietly)
{
    pictures.writeFilmstrip();
    // The attributes include zero and negative steps, NaN, infinities and magnitudes near the
    // double limit. The reader must clamp them all to values a JUCE slider accepts.
    auto w = widgetsFrom (R"(<a>
        <Knob Name="Zero" Step="0" Frames="0" DisplayMin="0" DisplayMax="100"/>
        <Knob Name="Vast" DisplayMin="-1e308" DisplayMax="1e308" Max="1e308" Min="-1e308"/>
        <Knob Name="Nan" DefaultValue="nan" DisplayMax="inf" Step="-inf" MinPos="nan" MaxPos="1e300"/>
        <Slider Name="Level" DisplayMin="-inf" DisplayMax="1e308" Step="0" DefaultValue="nan"/>
        <Combobox Name="List" DisplayMax="inf" Step="nan" DefaultValue="1e308"/>
        <TextEditor Name="Text" DisplayMax="1e308" DefaultValue="nan"/></a>)");
    ASSERT_EQ (w->getKnobs().size(), 3);
    // Each slider is painted at its clamped value, then moved to its maximum and painted again, so
    // both ends of the range are drawn.
    for (auto* c : w->allWidgets())
    {
        SCOPED_TRACE (c->getName());
        widgetstest::paintAlone (*c);
        if (auto* slider = dynamic_cast<juce::Slider*> (c))
        {
            EXPECT_TRUE (std::isfinite (slider->getValue()));
            EXPECT_TRUE (std::isfinite (slider->getMaximum() - slider->getMinimum()));
            slider->setValue (slider->getMaximum());
            widgetstest::paintAlone (*c);
        }
    }
}
