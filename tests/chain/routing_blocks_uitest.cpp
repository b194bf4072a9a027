/*
 * Drives ZDInputOutputView, the routing block widget, against a RoutingRig whose engine and
 * presets reach a simulated unit. Choosing an item in a block's source box, or moving one of its
 * two sliders, writes the rig's edit record, sends a frame that the unit logs, and reports to
 * block listeners. refreshFromPatch and selectFromPatch go the other way, from record to widgets,
 * and send nothing. Further tests cover choices that no block holds, the layout and pictures of
 * full, output and collapsed displays at two scales, and captions that must fit their labels.
 */
#include "chain/ChainFixtures.h"
#include "widgets/DefaultLookAndFeel.h"
#include "widgets/InterfaceFont.h"

using chaintest::BlockListener;
using chaintest::RoutingRig;

namespace
{
struct RoutingBlocksTest : testing::Test
{
    // The constructor drains assertions logged before the test; the destructor fails the test if
    // any were logged during it.
    RoutingBlocksTest() { testsupport::takeLoggedAssertions(); }
    ~RoutingBlocksTest() override { EXPECT_TRUE (testsupport::takeLoggedAssertions().isEmpty()); }
};

juce::String sliderText (ZDInputOutputView& block, int p)
{
    // Reads back the caption the slider itself would show for its current value, so the view's
    // value-to-text hook is what gets tested.
    auto* slider = block.getSlider (p);
    return slider->getTextFromValue (slider->getValue());
}
} // namespace

TEST_F (RoutingBlocksTest, ChoicesAndSettingsAgainstTheUnit)
{
    RoutingRig rig;
    // Chain A's output settings for target 1 are seeded before any view exists, so choosing FX SND
    // later must load -7 and -20 into the sliders.
    rig.edit().setFloat (PatchRecord::outputParams.at (0, 1, 0), -7.0f);
    rig.edit().setFloat (PatchRecord::outputParams.at (0, 1, 1), -20.0f);
    rig.edit().set (PatchRecord::outputTarget.at (1), 1);

    // Three displays over stages 1, 2 and 3; each view takes its state from the record as it is
    // built.
    ZDInputOutputView outA (ZDInputOutputView::outputDisplay, 1, rig.engine, rig.presets),
        inB (ZDInputOutputView::collapsedDisplay, 2, rig.engine, rig.presets),
        outB (ZDInputOutputView::outputDisplay, 3, rig.engine, rig.presets);
    BlockListener listener (rig.heard);
    for (auto* block : {&outA, &inB, &outB})
        block->addListener (&listener);

    // Chain A output "FX SND".
    outA.getSourceBox().setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (rig.edit().get (PatchRecord::outputTarget.at (0)), 1);
    EXPECT_EQ (outA.getSlider (0)->getValue(), -7.0);
    EXPECT_EQ (outA.getSlider (1)->getValue(), -20.0);
    // One frame per choice, written as "command: payload". The listener hears the change, with
    // block index and item id, before the preset edit.
    EXPECT_EQ (rig.framesReceived(), juce::StringArray ({"01000F00: 00 00 00 00 00 01"}));
    EXPECT_EQ (rig.heard.events, juce::StringArray ({"inputOutputChanged 1 2", "presetEdited 1"}));

    // Chain B input "None".
    rig.unit.clearLog();
    rig.heard.events.clear();
    inB.getSourceBox().setSelectedId (7, juce::sendNotificationSync);
    EXPECT_EQ (rig.framesReceived(), juce::StringArray ({"01000D00: 00 01 00 00 00 06"}));
    EXPECT_EQ (rig.heard.events, juce::StringArray ({"inputOutputChanged 2 7", "presetEdited 1"}));

    // Chain B output PAN at 25: stored, sent, no listener call.
    rig.unit.clearLog();
    rig.heard.events.clear();
    // Chain B's output target was stored as 1 (FX SND) before the views were built, so the PAN
    // value goes to field (1, 1, 1).
    outB.getSlider (1)->setValue (25.0, juce::sendNotificationSync);
    EXPECT_EQ (rig.edit().getFloat (PatchRecord::outputParams.at (1, 1, 1)), 25.0f);
    EXPECT_EQ (rig.framesReceived(), juce::StringArray ({"01001000: 00 01 00 01 41 C8 00 00"}));
    // A setting change reports only presetEdited; inputOutputChanged comes only from source
    // choices.
    EXPECT_EQ (rig.heard.events, juce::StringArray ({"presetEdited 1"}));
    EXPECT_EQ (sliderText (outB, 1), "R25");

    outB.getSlider (1)->setValue (0.0, juce::sendNotificationSync);
    EXPECT_EQ (sliderText (outB, 1), "Center");
    outB.getSlider (0)->setValue (-61.0, juce::sendNotificationSync);
    EXPECT_EQ (sliderText (outB, 0), "Mute");

    // Chain A's input in full display shows INPUT CH as L, R, Sum and Stereo, so 2 reads "Sum".
    ZDInputOutputView inA (ZDInputOutputView::fullDisplay, 0, rig.engine, rig.presets);
    inA.getSlider (0)->setValue (2.0, juce::sendNotificationSync);
    EXPECT_EQ (sliderText (inA, 0), "Sum");
    inA.getSlider (1)->setValue (-61.0, juce::sendNotificationSync);
    EXPECT_EQ (sliderText (inA, 1), "Mute");
    inA.getSlider (1)->setValue (-60.0, juce::sendNotificationSync);
    EXPECT_EQ (sliderText (inA, 1), "-60dB");

    // Setting values from the record on a refresh sends nothing.
    rig.unit.clearLog();
    rig.heard.events.clear();
    // The record is changed behind the view and then refreshed: target 2 selects id 3, and the
    // sliders load that target's settings.
    rig.edit().set (PatchRecord::outputTarget.at (0), 2);
    rig.edit().setFloat (PatchRecord::outputParams.at (0, 2, 0), 11.0f);
    outA.refreshFromPatch();
    EXPECT_EQ (outA.getSourceBox().getSelectedId(), 3);
    EXPECT_EQ (outA.getSlider (0)->getValue(), 11.0);
    EXPECT_TRUE (rig.framesReceived().isEmpty());
    EXPECT_TRUE (rig.heard.events.isEmpty());

    for (auto* block : {&outA, &inB, &outB})
        block->removeListener (&listener);
}

TEST_F (RoutingBlocksTest, TheFirstSelectionAndTheRefreshDifferForAValueNoItemHolds)
{
    RoutingRig rig;
    rig.edit().set (PatchRecord::inputSource.at (0), 5); // in range, but not in chain A's table
    ZDInputOutputView inA (ZDInputOutputView::fullDisplay, 0, rig.engine, rig.presets);
    // At construction, a value with no table position falls back to the first item.
    EXPECT_EQ (inA.getSourceBox().getSelectedId(), 1);
    // selectFromPatch maps stored 5 to id 6, which chain A's five-item list lacks, so the box
    // shows nothing. The sliders stay enabled because 5 is still within range.
    inA.selectFromPatch (0);
    EXPECT_EQ (inA.getSourceBox().getSelectedId(), 0); // id 6: chain A's list has five items
    EXPECT_TRUE (inA.getSlider (0)->isEnabled());

    rig.edit().set (PatchRecord::inputSource.at (0), 6);
    // 6 is in chain A's table at position 5, giving id 6, which is again past the list's five
    // items: no selection and empty text.
    inA.selectFromPatch (0);
    EXPECT_EQ (inA.getSourceBox().getSelectedId(), 0);
    EXPECT_EQ (inA.getSourceBox().getText(), "");
}

// The unit reported choices no block has: the blocks show no item, and
// neither a refresh nor slider moves touch the record or the unit.
TEST_F (RoutingBlocksTest, ChoicesOutOfRangeLeaveTheRecordAlone)
{
    RoutingRig rig;
    auto& edit = rig.edit();
    // Every byte gets a varying pattern, so a write to any field, routing or not, breaks the
    // comparison at the end.
    for (int i = 0; i < PatchRecord::numBytes; ++i)
        edit.data()[i] = (std::uint8_t) (i * 13 + 1);
    edit.set (PatchRecord::outputTarget.at (0), 9);
    edit.set (PatchRecord::outputTarget.at (1), 9);
    edit.set (PatchRecord::inputSource.at (0), -3);
    edit.set (PatchRecord::inputSource.at (1), -3);
    const auto before = edit;

    juce::OwnedArray<ZDInputOutputView> blocks;
    // Each stage gets a display: 2 collapsed, the odd indices as output, 0 full.
    for (int index = 0; index < 4; ++index)
        blocks.add (new ZDInputOutputView (index == 2       ? ZDInputOutputView::collapsedDisplay
                                           : index % 2 == 1 ? ZDInputOutputView::outputDisplay
                                                            : ZDInputOutputView::fullDisplay,
                                           index, rig.engine, rig.presets));
    for (auto* block : blocks)
    {
        block->refreshFromPatch();
        EXPECT_EQ (block->getSourceBox().getSelectedId(), 0) << block->getIndex();
        for (int p = 0; p < 2; ++p)
        {
            auto* slider = block->getSlider (p);
            // Out-of-range choices disable both sliders. Moving them to both ends must still
            // change nothing in the record or on the link.
            EXPECT_FALSE (slider->isEnabled());
            slider->setValue (slider->getMaximum(), juce::sendNotificationSync);
            slider->setValue (slider->getMinimum(), juce::sendNotificationSync);
        }
    }
    EXPECT_TRUE (edit == before);
    EXPECT_TRUE (rig.framesReceived().isEmpty());
    EXPECT_EQ (rig.heard.count ("presetEdited"), 0);

    // A valid choice makes the block whole again.
    blocks[1]->getSourceBox().setSelectedId (1, juce::sendNotificationSync);
    EXPECT_TRUE (blocks[1]->getSlider (0)->isEnabled());
    blocks[1]->getSlider (0)->setValue (3.0, juce::sendNotificationSync);
    EXPECT_EQ (rig.framesReceived(),
               juce::StringArray ({"01000F00: 00 00 00 00 00 00", "01001000: 00 00 00 00 40 40 00 00"}));
}

TEST_F (RoutingBlocksTest, LayoutAndPicturesOfFullAndCollapsedBlocks)
{
    // Flat-coloured pictures in a temporary folder show which background and icon a block paints.
    widgetstest::ScopedPictureFolder pictures;
    pictures.writeFlat ("Background/home_bg_in&put_1.png", juce::Colours::red);
    pictures.writeFlat ("Background/home_bg_in&put_3.png", juce::Colours::blue);
    pictures.writeFlat ("ButtonImage/home_icon_source_a.png", juce::Colours::yellow);
    pictures.writeFlat ("ButtonImage/home_icon_source_b.png", juce::Colours::green);
    RoutingRig rig;

    ZDInputOutputView outA (ZDInputOutputView::outputDisplay, 1, rig.engine, rig.presets),
        inB (ZDInputOutputView::collapsedDisplay, 2, rig.engine, rig.presets);
    outA.setSize (130, 80);
    inB.setSize (130, 38);
    // The source box keeps its place whether the block is full or collapsed; a collapsed block
    // gives its sliders and labels empty bounds.
    EXPECT_EQ (outA.getSourceBox().getBounds(), juce::Rectangle<int> (40, 12, 73, 18));
    EXPECT_EQ (outA.getSlider (0)->getBounds(), juce::Rectangle<int> (38, 38, 85, 12));
    EXPECT_EQ (outA.getSlider (1)->getBounds(), juce::Rectangle<int> (38, 58, 85, 12));
    EXPECT_EQ (outA.getLabel (1)->getBounds(), juce::Rectangle<int> (0, 56, 38, 15));
    EXPECT_EQ (outA.getLabel (0)->getText(), "OUTPUT LEVEL");
    EXPECT_TRUE (inB.getSlider (0)->getBounds().isEmpty());
    EXPECT_TRUE (inB.getLabel (1)->getBounds().isEmpty());
    EXPECT_EQ (inB.getSourceBox().getBounds(), juce::Rectangle<int> (40, 12, 73, 18));

    const auto full = widgetstest::paintAlone (outA);
    // The output block paints the "in&put_3" background and chain A's icon; the collapsed chain B
    // input paints "in&put_1" and chain B's icon.
    EXPECT_EQ (full.getPixelAt (2, 70), juce::Colour (juce::Colours::blue));
    EXPECT_EQ (full.getPixelAt (20, 20), juce::Colour (juce::Colours::yellow));
    const auto collapsed = widgetstest::paintAlone (inB);
    EXPECT_EQ (collapsed.getPixelAt (2, 36), juce::Colour (juce::Colours::red));
    EXPECT_EQ (collapsed.getPixelAt (20, 20), juce::Colour (juce::Colours::green));

    // Under a 1.5 scale the layout numbers scale and round down: 40, 12, 73 and 18 become 60, 18,
    // 109 and 27, where 73 * 1.5 = 109.5 gives 109.
    widgetstest::ScopedScale scale (1.5f);
    ZDInputOutputView scaledBlock (ZDInputOutputView::fullDisplay, 0, rig.engine, rig.presets);
    scaledBlock.setSize (195, 120);
    EXPECT_EQ (scaledBlock.getSourceBox().getBounds(), juce::Rectangle<int> (60, 18, 109, 27));
    EXPECT_EQ (scaledBlock.getSlider (1)->getBounds(), juce::Rectangle<int> (57, 77, 127, 18));
}

// Each caption keeps to the left of its slider's bar and shows its whole text
// (narrowed at most to JUCE's fitting limit, never cut to an ellipsis), at
// both scales and in both languages' longest captions.
TEST_F (RoutingBlocksTest, CaptionsStayOffTheBarAndWhole)
{
    // Measured in the program's own face, as it draws them.
    const auto face = InterfaceFont::open();
    const auto look = DefaultLookAndFeel::install (face);
    RoutingRig rig;
    for (const float scale : {1.0f, 1.2f})
    {
        widgetstest::ScopedScale scoped (scale);
        for (int block = 0; block < 4; ++block)
        {
            ZDInputOutputView view (ZDInputOutputView::fullDisplay, block, rig.engine, rig.presets);
            // scaled() applies the scoped scale, so the view is 130 by 80 at scale 1 and 156 by 96
            // at 1.2.
            view.setSize (scaled (130), scaled (80));
            for (int i = 0; i < 2; ++i)
            {
                auto* label = view.getLabel (i);
                auto* slider = view.getSlider (i);
                // A label and its slider may not overlap by even one pixel.
                EXPECT_FALSE (label->getBounds().intersects (slider->getBounds())) << scale << " " << label->getText();
                // Each label is checked with its own caption and with a second, fixed UTF-8
                // caption, both laid out in the same area.
                for (const auto& text :
                     {label->getText(),
                      juce::String (juce::CharPointer_UTF8 ("\xe8\xbe\x93\xe5\x87\xba\xe7\x94\xb5\xe5\xb9\xb3"))})
                {
                    const auto font = label->getLookAndFeel().getLabelFont (*label);
                    const auto area = label->getBorderSize().subtractedFrom (label->getLocalBounds());
                    juce::GlyphArrangement glyphs;
                    // Lays the text out as the label would: its font, its area inside the border,
                    // centred, with as many lines as the height holds at that font and at least
                    // one.
                    glyphs.addFittedText (font, text, 0, 0, (float)area.getWidth(), (float)area.getHeight(),
                                          juce::Justification::centred,
                                          juce::jmax (1, (int)((float)area.getHeight() / font.getHeight())));
                    juce::String shown;
                    for (int g = 0; g < glyphs.getNumGlyphs(); ++g)
                        shown << juce::String::charToString (glyphs.getGlyph (g).getCharacter());
                    // The glyphs joined back together equal the text, spaces aside, only when
                    // nothing was dropped or cut to an ellipsis.
                    EXPECT_EQ (shown.removeCharacters (" "), text.removeCharacters (" ")) << scale;
                }
            }
        }
    }
    // The default look and the typeface cache are reset so later tests do not measure with this
    // face.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    juce::Typeface::clearTypefaceCache();
}
