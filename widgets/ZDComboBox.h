#pragma once

#include "widgets/NoBordsLookAndFeel.h"
#include "widgets/ParameterSliders.h"

// A picture option box: the picture of the chosen option ("MIC/<label>.png")
// over a combo box of the option labels. The slider underneath holds the
// value (the option index); it is never drawn and takes no mouse input.
class ZDComboBox : public ZDBaseSlider
{
public:
    // Labels beyond this many are not made: the data file's range could
    // otherwise run a start-up loop for ever.
    static constexpr int maxLabels = 1024;

    explicit ZDComboBox (const catalogue::WidgetSpec& spec);
    ~ZDComboBox() override;

    void onSelectionChanged();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    juce::String getTextFromValue (double value) override;

private:
    friend struct ParameterWidgetTestAccess;

    juce::ImageComponent imageView;
    juce::StringArray items;
    std::unique_ptr<juce::ComboBox> comboBox;
    NoBordsLookAndFeel comboLookAndFeel;

    // Shows the picture of label i; a position outside the labels leaves the
    // picture as it is.
    void showPictureOf (int labelIndex);
};
