#pragma once

#include "effects/model/AlgorithmModel.h"
#include "widgets/KnobLookAndFeel.h"
#include "widgets/ParameterSliders.h"
#include "widgets/ZDComboBox.h"
#include "widgets/ZDCombox.h"
#include "widgets/ZDSwitch.h"

// The cell of widget `index` among `count` children on the module panel, at
// the current UI scale.
juce::Rectangle<int> getWidgetBounds (int count, int index);

// The live parameter widgets of one algorithm, built from its catalogue
// entries for the view that shows them and owned by that view. Each widget is
// placed on the 410 x 240 panel at the current UI scale; the owner adds them
// to its panel. Destroyed names first, then the option boxes, text editors,
// switches, option lists, sliders and knobs, each from the last, then the
// knobs' look.
class AlgorithmWidgets
{
public:
    explicit AlgorithmWidgets (const AlgorithmModel& algorithm);
    explicit AlgorithmWidgets (const std::vector<catalogue::WidgetSpec>& specs);
    ~AlgorithmWidgets();

    // Each kind of widget in the order of the algorithm's children.
    const juce::OwnedArray<ZDKnob>& getKnobs() const noexcept { return knobs; }
    const juce::OwnedArray<ZDSlider>& getSliders() const noexcept { return sliders; }
    const juce::OwnedArray<ZDCombox>& getComboxes() const noexcept { return comboxes; }
    const juce::OwnedArray<ZDSwitch>& getSwitches() const noexcept { return switches; }
    const juce::OwnedArray<ZDTextEditor>& getTextEditors() const noexcept { return textEditors; }
    const juce::OwnedArray<ZDComboBox>& getComboBoxes() const noexcept { return comboBoxes; }
    // The names of all the algorithm's children, widgets or not.
    const juce::StringArray& getParamNames() const noexcept { return paramNames; }
    const KnobLookAndFeel& getKnobLook() const noexcept { return knobLookAndFeel; }

    // Every widget, in the order of the algorithm's children.
    juce::Array<juce::Component*> allWidgets() const;

private:
    void build (const std::vector<catalogue::WidgetSpec>& specs);

    KnobLookAndFeel knobLookAndFeel;
    juce::OwnedArray<ZDKnob> knobs;
    juce::OwnedArray<ZDSlider> sliders;
    juce::OwnedArray<ZDCombox> comboxes;
    juce::OwnedArray<ZDSwitch> switches;
    juce::OwnedArray<ZDTextEditor> textEditors;
    juce::OwnedArray<ZDComboBox> comboBoxes;
    juce::StringArray paramNames;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AlgorithmWidgets)
};
