/*
 * Builds the module panel's numeric widgets from catalogue entries. keepSpec stores the entry.
 * setParameterRange either passes the range to JUCE or holds a fixed value, which snapValue then
 * returns for every change. Both constructors keep the same order: keepSpec, then
 * setParameterRange, then the first value, because the first value depends on whether a value is
 * held. ZDKnob paints the filmstrip frame picked by frameForValue with its caption above it, and
 * writes its value as a number or as a tempo note name.
 */
#include "widgets/ParameterSliders.h"

#include "constants/AppConstants.h"
#include "constants/ConstVar.h"
#include "effects/model/ValueText.h"
#include "widgets/PictureLoader.h"

#include <cmath>

namespace
{
const juce::Colour captionColour{0xff96897d};
} // namespace

ZDBaseSlider::ZDBaseSlider() = default;
ZDBaseSlider::~ZDBaseSlider() = default;

void ZDBaseSlider::setParameterRange (double start, double end, double interval)
{
    // A non-finite or negative interval becomes 0, which JUCE treats as a continuous range.
    if (!std::isfinite (interval) || interval < 0)
        interval = 0;
    // Only a finite, strictly rising range reaches JUCE. Clearing heldValue first lets a later
    // good range undo an earlier hold.
    if (std::isfinite (start) && std::isfinite (end) && end > start)
    {
        heldValue.reset();
        setRange (start, end, interval);
        return;
    }
    // Otherwise the range becomes held..held+1 with the value at held. For example, start 3 and
    // end 3 give the range 3..4 and the value 3. A non-finite start is held at 0.
    const double held = std::isfinite (start) ? start : 0.0;
    heldValue = held;
    setRange (held, held + 1, 0);
    setValue (held, juce::dontSendNotification);
}

double ZDBaseSlider::getValueFromText (const juce::String& text)
{
    // Text that typedValue cannot read returns the current value, which leaves the slider
    // unchanged.
    return typedValue (valueCode, text).value_or (getValue());
}

void ZDBaseSlider::keepSpec (const catalogue::WidgetSpec& spec, int widgetKind)
{
    valueCode = spec.valueCode;
    name = spec.name;
    defaultValue = spec.defaultValue;
    displayMin = spec.displayMin;
    displayMax = spec.displayMax;
    maxValue = spec.maxValue;
    minValue = spec.minValue;
    step = spec.step;
    // Copies only; the constructors set the range and the value afterwards.
    kind = widgetKind;
    paramId = spec.paramId;
}

double ZDBaseSlider::snapValue (double attemptedValue, DragMode mode)
{
    return heldValue ? *heldValue : Slider::snapValue (attemptedValue, mode);
}

ZDSlider::ZDSlider (const catalogue::WidgetSpec& spec)
{
    // Kind 4 marks a plain slider. A held slider starts at its display minimum rather than at its
    // default.
    keepSpec (spec, 4);
    setParameterRange (getDisplayMin(), getDisplayMax(), getStep());
    setValue (holdsValue() ? getDisplayMin() : getDefaultValue(), juce::dontSendNotification);
    // The id is stored in the component's properties under AppConstants::PARAM_ID as well as in
    // the paramId field.
    getProperties().set (AppConstants::PARAM_ID, getParamId());
}

ZDSlider::~ZDSlider() = default;

juce::String ZDSlider::getTextFromValue (double value) { return numberText (value); }

juce::String tempoNoteName (double rangeMin, double rangeWidth, double value)
{
    static const char* const names[] = {"1/1", "1/2", "1/2D", "1/2T", "1/4", "1/4D", "1/4T", "1/8", "1/8D", "1/8T"};
    // b is the width of one band, cut to a whole number. A range of 0..100 gives b = 10 and bounds
    // 5, 15, ..., 95, so value 12 gives "1/2" and value 97 gives "1/16". A width under 10 gives b
    // = 0: values at or below the minimum give "1/1" and any value above it gives "1/16".
    const double b = std::trunc (rangeWidth / 10);
    for (int k = 0; k < 10; ++k)
        if (rangeMin + (k + 0.5) * b >= value)
            return names[k];
    return "1/16";
}

ZDKnob::ZDKnob()
{
    // A spec left at its defaults apart from displayMax. This constructor sets no slider range,
    // style, value or look.
    catalogue::WidgetSpec unnamed;
    unnamed.displayMax = 100;
    keepSpec (unnamed, 1);
}

ZDKnob::ZDKnob (const catalogue::WidgetSpec& spec, juce::LookAndFeel* look)
{
    // With building set, the lookAndFeelChanged calls that the style, text box and look changes
    // below would trigger are skipped. The explicit call at the end runs it once.
    building = true;
    keepSpec (spec, 1);
    imageName = spec.imageName;
    frameCount = spec.frameCount;
    type = spec.type;

    const float s = ConstVar::getInstance()->rate;
    setParameterRange (getDisplayMin(), getDisplayMax(), getStep());
    // A double-click returns the knob to the middle of the display range rather than to its
    // default: 0..100 resets to 50.
    setDoubleClickReturnValue (true, (getDisplayMin() + getDisplayMax()) / 2);
    setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    setTextBoxStyle (juce::Slider::TextBoxBelow, false, (int)(50 * s), (int)(10 * s));
    setScrollWheelEnabled (true);

    getProperties().set (AppConstants::PARAM_ID, spec.paramId);
    setValue (holdsValue() ? getDisplayMin() : getDefaultValue(), juce::dontSendNotification);
    minPos = spec.minPos;
    maxPos = spec.maxPos;
    minDisplay = spec.minDisplay;
    maxDisplay = spec.maxDisplay;
    if (look != nullptr)
        setLookAndFeel (look);
    building = false;
    lookAndFeelChanged();
}
ZDKnob::~ZDKnob() = default;

void ZDKnob::lookAndFeelChanged()
{
    if (!building)
        ZDBaseSlider::lookAndFeelChanged();
}

juce::String ZDKnob::getTextFromValue (double value)
{
    const int decimals = decimalsForStep (getStep());
    // Tempo names apply only when type is 0 and the display mode is tempoNotes. They read the
    // slider's actual range, which for a held value is held..held+1.
    if (type == 0 && displayMode == Display::tempoNotes)
        return tempoNoteName (getMinimum(), getMaximum() - getMinimum(), value);
    return valToStr (getValueCode(), decimals, value);
}

int ZDKnob::frameForValue (double value)
{
    // The value's 0..1 proportion is mapped onto the minPos..maxPos share and then scaled by
    // frameCount. With frameCount 100, minPos 0, maxPos 1 and a value at 30%, the result is frame
    // 30. A non-finite or non-positive result becomes frame 0, and the result is capped at
    // frameCount.
    const auto p = (float)valueToProportionOfLength (value);
    const float frame = (float)frameCount * ((float)minPos + p * (float)(maxPos - minPos));
    if (!std::isfinite (frame) || frame <= 0)
        return 0;
    return juce::jmin ((int)frame, juce::jmax (0, frameCount));
}

juce::Rectangle<int> ZDKnob::pictureArea() const
{
    const float s = ConstVar::getInstance()->rate;
    const int w = getWidth(), h = getHeight();
    // On a knob taller than it is wide, the picture moves down by half the excess: 80 x 100 moves
    // it down 10. The picture is inset by 10 scaled units, and its side is knobSize less 20 scaled
    // units, never below 0.
    const float yOff = h > w ? (float)(h - w) / 2.0f : 0.0f;
    const int side = (int)(knobSize - 20 * s);
    return {(int)(10 * s), (int)(10 * s + yOff), juce::jmax (0, side), juce::jmax (0, side)};
}

juce::Rectangle<int> ZDKnob::captionArea() const
{
    // The filmstrip's arc reaches the top of its frame: the caption sits
    // wholly above the picture so the two never share a pixel row.
    const int height = (int)(10 * ConstVar::getInstance()->rate);
    // jmax pins the caption's top at 0 when the picture starts less than one caption height from
    // the top.
    return {0, juce::jmax (0, pictureArea().getY() - height), getWidth(), height};
}

void ZDKnob::paint (juce::Graphics& g)
{
    const float s = ConstVar::getInstance()->rate;

    // Uses the holders given by shareDrawing, or the knob's own holders when none were given.
    const auto strip = stripPictures->get ("Knob/knob.png");
    const auto area = pictureArea();
    if (strip.isValid())
    {
        const int side = strip.getWidth();
        const int frame = frameForValue (getValue());
        // A strip with fewer frames than the data file names draws nothing.
        if (side > 0 && (frame + 1) * side <= strip.getHeight() && area.getWidth() > 0)
            framePictures->draw (g, strip, area, {0, frame * side, side, side});
    }

    // The text box size is reapplied at the current rate on every paint.
    setTextBoxStyle (TextBoxBelow, false, (int)(50 * s), (int)(10 * s));

    g.setColour (captionColour);
    g.setFont (juce::Font (9 * s));
    g.drawText (getParameterName(), captionArea(), juce::Justification::centred, true);
}

void ZDKnob::resized() { Slider::resized(); }
