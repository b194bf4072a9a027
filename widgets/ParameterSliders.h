#pragma once

#include "effects/model/CatalogueXml.h"
#include "widgets/PictureLoader.h"
#include "widgets/ScaledPictures.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// A JUCE slider that keeps its parameter's catalogue data. The base of every
// numeric parameter widget of the module panel.
class ZDBaseSlider : public juce::Slider
{
public:
    ZDBaseSlider();
    ~ZDBaseSlider() override;

    // The catalogue data the widget was made from.
    const juce::String& getValueCode() const noexcept { return valueCode; }
    const juce::String& getParameterName() const noexcept { return name; }
    double getDefaultValue() const noexcept { return defaultValue; }
    double getDisplayMin() const noexcept { return displayMin; }
    double getDisplayMax() const noexcept { return displayMax; }
    double getMaxValue() const noexcept { return maxValue; }
    double getMinValue() const noexcept { return minValue; }
    double getStep() const noexcept { return step; }
    int getKind() const noexcept { return kind; }
    int getParamId() const noexcept { return paramId; }

    // Position of the widget's element among its algorithm's children.
    int getIndex() const noexcept { return index; }
    void setIndex (int position) noexcept { index = position; }

    // The slider's range. The data file can give a range JUCE refuses (equal
    // or reversed ends, a list with one option or none): the slider then
    // gets a one-unit range and its value is held at `start`, whatever the
    // mouse, wheel or typed text ask for.
    void setParameterRange (double start, double end, double interval);
    bool holdsValue() const noexcept { return heldValue.has_value(); }

    double snapValue (double attemptedValue, DragMode) override;
    // Typed text by the value code's rule; a text that says no value keeps the value.
    double getValueFromText (const juce::String& text) override;

protected:
    // Keeps the catalogue entry's name, code, numbers and id, and the widget's kind.
    void keepSpec (const catalogue::WidgetSpec& spec, int widgetKind);

private:
    friend struct ParameterWidgetTestAccess;

    juce::String valueCode;
    juce::String name;
    double defaultValue = 0;
    double displayMin = 0;
    double displayMax = 0;
    double maxValue = 0;
    double minValue = 0;
    double step = 1;
    int kind = 1; // 1 knob or option box, 3 option list (sent unscaled), 4 slider
    int paramId = 0;
    int index = 0;
    std::optional<double> heldValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZDBaseSlider)
};

// A plain slider built from a "Slider" element.
class ZDSlider : public ZDBaseSlider
{
public:
    explicit ZDSlider (const catalogue::WidgetSpec& spec);
    ~ZDSlider() override;

    juce::String getTextFromValue (double value) override;
};

// A picture knob: a frame of the "Knob/knob.png" filmstrip, the parameter
// name above it and the value text below it.
class ZDKnob : public ZDBaseSlider
{
public:
    ZDKnob();
    // A knob of the panel, its range and value set from its catalogue entry,
    // drawn by `look` when given.
    explicit ZDKnob (const catalogue::WidgetSpec& spec, juce::LookAndFeel* look = nullptr);
    ~ZDKnob() override;

    // The side of the square the knob is drawn in.
    float getKnobSize() const noexcept { return knobSize; }
    void setKnobSize (float side) noexcept { knobSize = side; }

    // What the value shows: a number, or a tempo note name while the
    // module's tempo sync is on.
    enum class Display
    {
        value = 0,
        tempoNotes = 4
    };
    Display getDisplayMode() const noexcept { return displayMode; }
    void setDisplayMode (Display mode) noexcept { displayMode = mode; }

    // The filmstrip frame the value shows, within 0..frameCount.
    int frameForValue (double value);

    // Where the filmstrip frame is drawn, and the name above it.
    juce::Rectangle<int> pictureArea() const;
    juce::Rectangle<int> captionArea() const;

    // The filmstrip and its drawn frames from the panel's holders, which
    // outlive the knob: the panel's knobs are built anew for every module
    // shown, and a new knob would look up the strip and resample each frame
    // again even for a patch shown a moment ago.
    void shareDrawing (HeldPictures& strip, ScaledPictures& frames) noexcept
    {
        stripPictures = &strip;
        framePictures = &frames;
    }

    void paint (juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;
    juce::String getTextFromValue (double value) override;

private:
    friend struct ParameterWidgetTestAccess;

    // JUCE makes the value's text box anew on every change of style, text
    // box or look (a change of look counting twice); a knob being built
    // makes it once, at the end.
    bool building = false;

    int type = 0;
    juce::String imageName;
    int frameCount = 100; // index of the filmstrip's last frame
    float knobSize = 0;
    Display displayMode = Display::value;
    double minPos = 0, maxPos = 1;
    double minDisplay = 0, maxDisplay = 1;
    HeldPictures pictures;
    ScaledPictures drawn;
    HeldPictures* stripPictures = &pictures;
    ScaledPictures* framePictures = &drawn;
};

// The tempo note name of a value over a knob's range: the first of ten names
// whose bound min + (k + 0.5) * trunc (width / 10) reaches it, else "1/16".
juce::String tempoNoteName (double rangeMin, double rangeWidth, double value);
