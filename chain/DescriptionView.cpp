/*
 * Fills a read-only description pane from a catalogue item. The constructor and setItem copy the
 * item's name, category, code and text into fields. paint then draws the title and a picture found
 * through pictureName, and the text editor below it shows the description. A user IR (category
 * "IR" with a code above a fixed threshold) takes its title from the record the IR manager holds
 * for the slot numbered in its name, and all user IRs share one picture name. showUnknown fills
 * the same fields but leaves name and category empty, so paint stops after the title.
 */
#include "chain/DescriptionView.h"

#include "chain/model/UserIR.h"
#include "constants/ConstVar.h"
#include "device/stores/ZDIRManager.h"
#include "effects/model/DescriptionModel.h"
#include "widgets/PictureLoader.h"

// The fields are copied before the editor is set up so that the first setText shows the
// description. setItem then runs again for a non-null item, because only setItem resolves a user
// IR's stored title.
DescriptionView::DescriptionView (const DescriptionItem* item, const ZDIRManager* irManager) : irs (irManager)
{
    if (item != nullptr)
    {
        algorithmName = item->name;
        category = item->category;
        title = item->name;
        descriptionText = item->description;
        code = item->code;
    }
    addAndMakeVisible (textBox);
    textBox.setMultiLine (true, true);
    // A colour of 0x00ffffff has zero alpha, so the outline, the focused outline and the
    // background are transparent and the pane shows through.
    textBox.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00ffffff));
    textBox.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00ffffff));
    textBox.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00ffffff));
    textBox.setJustification (juce::Justification::left);
    textBox.setText (descriptionText, true);
    textBox.setFont (juce::Font (11.0f * ConstVar::getInstance()->rate));
    textBox.setReadOnly (true);
    textBox.setScrollbarsShown (true);
    if (item != nullptr)
        setItem (item);
}

DescriptionView::~DescriptionView() = default;

// Both conditions must hold: an "IR" item whose code is at or below the threshold is a catalogue
// IR and keeps its own name and picture. The code is compared as unsigned.
bool DescriptionView::isUserIR() const { return category.equalsIgnoreCase ("IR") && (std::uint32_t)code > 0x0A0FFFFFu; }

void DescriptionView::setItem (const DescriptionItem* item)
{
    textBox.clear();
    if (item == nullptr)
    {
        // code keeps its last value. With category and name empty, isUserIR is false and paint
        // draws no picture.
        algorithmName = category = title = descriptionText = {};
        textBox.setText (" ", true);
    }
    else
    {
        algorithmName = item->name;
        category = item->category;
        code = item->code;
        title = item->name;
        descriptionText = item->description;
        // At the scale the window has now, which a resize may have changed.
        textBox.setFont (juce::Font (11.0f * ConstVar::getInstance()->rate));
        textBox.setText (descriptionText, true);
        if (isUserIR())
        {
            // "User IR 7" is user IR 6, wire slot 36; a name without a
            // number 1..50 keeps the item name.
            const int n = UserIR::numberFromName (algorithmName);
            // The slot is looked up only when the name yielded a number and a manager was given.
            // Otherwise record stays null and the title stays the item name.
            const auto* record = n >= 0 && irs != nullptr ? irs->findSlot (UserIR::wireSlotOf (n)) : nullptr;
            if (record != nullptr)
                title = UserIR::displayedName (*record);
        }
    }
    // Both are repainted: this component draws the title and picture, the editor draws the text.
    repaint();
    textBox.repaint();
}

void DescriptionView::showUnknown (const juce::String& categoryName, int algorithmCode)
{
    textBox.clear();
    // Emptying name and category makes paint return after the title, so no picture is drawn. code
    // keeps the unknown value for the text below.
    algorithmName = category = {};
    code = algorithmCode;
    title = TRANS ("Unknown effect");
    // The code is printed as eight upper-case hex digits after the category. For example, "FX"
    // with 0x1a2b gives "FX 0x00001A2B".
    descriptionText = TRANS ("The unit holds an effect in this module that the editor does not know.") + "\n\n" +
                      categoryName + " 0x" +
                      juce::String::toHexString ((juce::uint32)algorithmCode).paddedLeft ('0', 8).toUpperCase();
    textBox.setFont (juce::Font (11.0f * ConstVar::getInstance()->rate));
    textBox.setText (descriptionText, true);
    repaint();
    textBox.repaint();
}

juce::String DescriptionView::pictureName() const
{
    // For example, a user IR gives "Image/IR/User IR.png", and any other item gives
    // "Image/<category>/<name>.png".
    return "Image/" + category + "/" + (isUserIR() ? juce::String ("User IR") : algorithmName) + ".png";
}

void DescriptionView::paint (juce::Graphics& g)
{
    const float s = ConstVar::getInstance()->rate;
    const int w = getWidth();
    g.setFont (juce::Font (12.0f * s));
    g.setColour (juce::Colour (0xffd3d3d3));
    // The title sits in a full-width band 15 units high, starting 10 units down, with both numbers
    // scaled by the rate.
    g.drawText (title, 0, (int)(10 * s), w, (int)(15 * s), juce::Justification::centred, true);
    if (category.isEmpty() && algorithmName.isEmpty())
        return;
    const auto picture = pictures.get (pictureName());
    // The picture box is a square 80% of the width, inset 10% from the left and 30 units down;
    // onlyReduceInSize keeps small pictures from being enlarged. For example, width 200 at rate 1
    // gives (20, 30, 160, 160).
    drawn.draw (g, picture,
                juce::Rectangle<int> ((int)(0.1 * w), (int)(30 * s), (int)(0.8 * w), (int)(0.8 * w)).toFloat(),
                juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
}

void DescriptionView::resized()
{
    const float s = ConstVar::getInstance()->rate;
    const int w = getWidth();
    // The text shown now takes the smaller font; the next item's text is set
    // in the editor's own font again.
    textBox.applyFontToAllText (juce::Font (10.0f * s), false);
    // The box starts just below the picture square and takes the smaller of 0.7 w and the height
    // left. For example, w 200, rate 1 and height 400 give y 190 and height min(140, 210) = 140.
    textBox.setBounds (0, (int)(0.8 * w + 30 * s), w - 5,
                       juce::jmin ((int)(0.7 * w), getHeight() - (int)(0.8 * w + 30 * s)));
}
