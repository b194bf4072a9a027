/*
 * Draws a vertical lamp list of the catalogue options and turns clicks, drags and wheel steps into
 * an option index held as the slider value. The constructor builds the items from the spec and
 * pins the range to start at 0. paint lays out one row per item, lights the lamp whose index
 * equals the value and records each row's top in rowTops. pickRowAt hit-tests against those stored
 * tops, so mouse picking follows the layout as last painted and finds nothing before the first
 * paint.
 */
#include "widgets/ZDCombox.h"

#include "constants/AppConstants.h"
#include "constants/ConstVar.h"
#include "effects/model/ValueText.h"
#include "widgets/PictureLoader.h"

ComboxItem::ComboxItem (const juce::String& labelText, const juce::String& picture)
    : label (labelText), imageName (picture)
{
}

ComboxItem::~ComboxItem() = default;

ZDCombox::ZDCombox() { setTextBoxStyle (NoTextBox, true, 0, 0); }

ZDCombox::ZDCombox (const catalogue::WidgetSpec& spec) : ZDCombox()
{
    // The value is the option index: the range runs from 0 on both sides.
    auto indexSpec = spec;
    // The top of the index range comes from displayMax, not from the number of options; only the
    // wheel clamps to the options themselves.
    indexSpec.maxValue = spec.displayMax;
    indexSpec.displayMin = indexSpec.minValue = 0;
    keepSpec (indexSpec, 3);
    getProperties().set (AppConstants::PARAM_ID, spec.paramId);
    for (const auto& option : spec.options)
        items.add (new ComboxItem (option.label, option.imageName));
    setParameterRange (0, getDisplayMax(), getStep());
    setScrollWheelEnabled (true);
    setSliderStyle (juce::Slider::LinearVertical);
    // When holdsValue() is true the list starts at the first option, otherwise at the spec's
    // default; no notification is sent while building.
    setValue (holdsValue() ? 0.0 : getDefaultValue(), juce::dontSendNotification);
}

ZDCombox::~ZDCombox()
{
    // OwnedArray deletes from the last to the first.
    items.clear();
}

// Gives the fraction of the width the lamp column moves left per extra character of the longest
// label. Example: n=12, count=5 passes the n<=10 and count<4 tests, fails n>=15||count>=15, and
// returns 0.04 because n is not 11.
float ZDCombox::spacingFactor (int n, int count)
{
    if (count <= 0)
        return 0.03f;
    if (n <= 10)
        return count >= 15 ? 0.045f : n <= 4 ? 0.03f : 0.035f;
    if (count < 4)
        return 0.02f;
    if (n >= 15 || count >= 15)
        return 0.045f;
    return n == 11 ? 0.035f : 0.04f;
}

void ZDCombox::paint (juce::Graphics& g)
{
    const float s = ConstVar::getInstance()->rate;
    const int w = getWidth(), h = getHeight();
    // A tall component draws in a square pushed down by half the extra height: w=100, h=140 gives
    // yOff=20.
    const float yOff = h > w ? (float)(h - w) / 2.0f : 0.0f;
    const int count = items.size();

    int n = 0;
    for (auto* item : items)
        n = juce::jmax (n, item->getLabel().length());
    const float d = spacingFactor (n, count);

    const auto dark = pictures.get ("Background/dark_lamp.png");
    const auto bright = pictures.get ("Background/bright_lamp.png");

    g.setColour (juce::Colour (0xff96897d));
    g.setFont (juce::Font (9 * s));
    g.drawText (getParameterName(), juce::Rectangle<int> (0, (int)(5 * s + yOff), w, (int)(10 * s)),
                juce::Justification::centred, true);

    // Cleared before the empty-list return, so pickRowAt never hits rows from an earlier paint.
    rowTops.clearQuick();
    if (count == 0)
        return;

    // The lamp column sits 8*s left of centre, plus the spacing factor times the width for each
    // label character beyond the first.
    const int lampX = (int)(w / 2.0 - 8.0 * s - (double)(d * (float)(n - 1) * (float)w));
    const float head = 16 * s + yOff;
    // Rows split the width left below the header, in three parts for two or three options and in
    // four otherwise; w=200, s=1, yOff=0 gives head 16 and pitch 46.
    const float pitch = ((float)w - head) / (count == 2 || count == 3 ? 3.0f : 4.0f);
    const int lampSide = (int)(16 * s);
    const auto current = (float)getValue();

    g.setFont (juce::Font (8 * s));
    for (int i = 0; i < count; ++i)
    {
        // With head 16 and pitch 46, row 0 starts at 16 + (46-16)*0.5 = 31 and row 1 at 77.
        const float rowTop = (float)((head + (float)i * pitch) + (pitch - head) * 0.5f) + yOff;
        const int y = (int)rowTop;
        // The float value must equal the index exactly for its lamp to be lit.
        const auto& lamp = (float)i == current ? bright : dark;
        drawn.draw (g, lamp, {lampX, y, lampSide, lampSide});
        const int textX = (int)(20 * s + (float)lampX);
        g.drawText (items[i]->getLabel(), textX, y, w - textX, (int)(16 * s), juce::Justification::left, true);
        rowTops.add (rowTop);
    }
}

// Takes the first row whose top lies strictly above y and whose lamp band of 16*s contains it. A y
// between rows leaves the value unchanged, but the list is still repainted.
void ZDCombox::pickRowAt (int y)
{
    const float side = 16 * ConstVar::getInstance()->rate;
    for (int i = 0; i < rowTops.size(); ++i)
        if (rowTops[i] < (float)y && (float)y < rowTops[i] + side)
        {
            setValue (i, juce::sendNotificationAsync);
            break;
        }
    repaint();
}

void ZDCombox::mouseDown (const juce::MouseEvent& e) { pickRowAt (e.getPosition().y); }
void ZDCombox::mouseDrag (const juce::MouseEvent& e) { pickRowAt (e.getPosition().y); }

void ZDCombox::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // With no options there is nothing to step to.
    if (items.isEmpty())
        return;
    // The value truncates to an index; wheel up goes to the previous option and down to the next,
    // clamped to 0..count-1, so stepping past either end stays put.
    int i = (int)getValue();
    if (wheel.deltaY > 0)
        --i;
    else if (wheel.deltaY < 0)
        ++i;
    setValue (juce::jlimit (0, items.size() - 1, i), juce::sendNotificationAsync);
    repaint();
}

void ZDCombox::resized() {}

juce::String ZDCombox::getTextFromValue (double value) { return numberText (value); }
