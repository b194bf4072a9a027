#include "widgets/WidgetLoader.h"

#include "constants/AppConstants.h"
#include "constants/ConstVar.h"
#include "widgets/model/PanelLayout.h"

namespace
{
juce::Rectangle<int> toRectangle (const PanelLayout::Cell& c) { return {c.x, c.y, c.w, c.h}; }

float scale() { return ConstVar::getInstance()->rate; }

std::unique_ptr<ZDKnob> makeKnob (const catalogue::WidgetSpec& spec, const PanelLayout::Cell& cell,
                                  juce::LookAndFeel& look)
{
    auto knob = std::make_unique<ZDKnob>();
    knob->name = spec.name;
    knob->valueCode = spec.valueCode;
    knob->imageName = spec.imageName;
    knob->frameCount = spec.frameCount;
    knob->displayMax = spec.displayMax;
    knob->displayMin = spec.displayMin;
    knob->maxValue = spec.maxValue;
    knob->minValue = spec.minValue;
    knob->step = spec.step;
    knob->type = spec.type;
    knob->kind = 1;

    knob->setParameterRange (knob->displayMin, knob->displayMax, knob->step);
    knob->setDoubleClickReturnValue (true, (knob->displayMin + knob->displayMax) / 2);
    knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob->setTextBoxStyle (juce::Slider::TextBoxBelow, false, (int)(50 * scale()), (int)(10 * scale()));
    knob->setScrollWheelEnabled (true);

    knob->paramId = spec.paramId;
    knob->getProperties().set (AppConstants::PARAM_ID, spec.paramId);
    knob->defaultValue = spec.defaultValue;
    knob->setValue (knob->holdsValue() ? knob->displayMin : knob->defaultValue, juce::dontSendNotification);
    knob->minPos = spec.minPos;
    knob->maxPos = spec.maxPos;
    knob->minDisplay = spec.minDisplay;
    knob->maxDisplay = spec.maxDisplay;

    const auto square = PanelLayout::squareInCell (cell);
    knob->knobSize = (float)square.w;
    knob->setBounds (toRectangle (square));
    knob->setLookAndFeel (&look);
    return knob;
}

std::unique_ptr<ZDSwitch> makeSwitch (const catalogue::WidgetSpec& spec, const PanelLayout::Cell& cell)
{
    auto button = std::make_unique<ZDSwitch> ("Switch/para_switch_on.png", "Switch/para_switch_off.png");
    button->onValue = spec.onValue;
    button->offValue = spec.offValue;
    button->onChannel = spec.onChannel;
    button->offChannel = spec.offChannel;
    button->channel = spec.channel;
    button->name = spec.name;
    button->subTypeText = spec.subTypeText;
    button->defaultValue = spec.defaultValue;
    button->valueCode = spec.valueCode;
    button->getProperties().set (AppConstants::PARAM_ID, spec.paramId);
    // The catalogue reader already folds the algorithm's "InitState" into startsOn.
    button->setToggleState (spec.startsOn, juce::dontSendNotification);
    button->setBounds (toRectangle (PanelLayout::squareInCell (cell)));
    button->subType = spec.subType;
    if (spec.subType == 4)
        button->setClickingTogglesState (false);
    const int flags[4] = {1, 0, 1, 0};
    std::copy (std::begin (flags), std::end (flags), button->catalogueFlags);
    button->fixedPair[0] = 1;
    button->fixedPair[1] = 2;
    return button;
}

std::unique_ptr<ZDCombox> makeCombox (const catalogue::WidgetSpec& spec, const PanelLayout::Cell& cell)
{
    auto list = std::make_unique<ZDCombox>();
    list->name = spec.name;
    list->valueCode = spec.valueCode;
    list->paramId = spec.paramId;
    list->getProperties().set (AppConstants::PARAM_ID, spec.paramId);
    for (const auto& option : spec.options)
    {
        auto* item = list->items.add (new ComboxItem());
        item->label = option.label;
        item->imageName = option.imageName;
    }
    list->defaultValue = spec.defaultValue;
    list->kind = 3;
    list->displayMax = list->maxValue = spec.displayMax;
    list->displayMin = list->minValue = 0;
    list->step = spec.step;
    list->setParameterRange (0, list->displayMax, list->step);
    list->setScrollWheelEnabled (true);
    list->setSliderStyle (juce::Slider::LinearVertical);
    list->setValue (list->holdsValue() ? 0.0 : list->defaultValue, juce::dontSendNotification);
    list->setBounds (toRectangle (PanelLayout::squareInCell (cell)));
    return list;
}

std::unique_ptr<ZDTextEditor> makeTextEditor (const catalogue::WidgetSpec& spec)
{
    auto editor = std::make_unique<ZDTextEditor>();
    editor->kind = 5;
    editor->name = spec.name;
    editor->setBounds (
        toRectangle (PanelLayout::textEditorCell (spec.centerX, spec.centerY, spec.sizeW, spec.sizeH, scale())));
    editor->displayMax = spec.displayMax;
    editor->displayMin = spec.displayMin;
    editor->maxValue = spec.maxValue;
    editor->minValue = spec.minValue;
    editor->step = 1;
    editor->defaultValue = spec.defaultValue;
    editor->getProperties().set (AppConstants::PARAM_ID, spec.paramId);
    return editor;
}
} // namespace

juce::Rectangle<int> getWidgetBounds (int count, int index)
{
    return toRectangle (PanelLayout::widgetCell (count, index, scale()));
}

AlgorithmWidgets::AlgorithmWidgets (const AlgorithmModel& algorithm) { build (algorithm.widgetSpecs); }
AlgorithmWidgets::AlgorithmWidgets (const std::vector<catalogue::WidgetSpec>& specs) { build (specs); }

AlgorithmWidgets::~AlgorithmWidgets()
{
    paramNames.clear();
    comboBoxes.clear();
    textEditors.clear();
    switches.clear();
    comboxes.clear();
    sliders.clear();
    knobs.clear();
}

void AlgorithmWidgets::build (const std::vector<catalogue::WidgetSpec>& specs)
{
    const int n = (int)specs.size();
    if (n == 0)
        return;
    bool hasVolume = false;
    for (const auto& spec : specs)
        hasVolume = hasVolume || spec.isVolumeSlider();
    const int columns = hasVolume ? n - 1 : n;

    for (int i = 0; i < n; ++i)
    {
        const auto& spec = specs[(size_t)i];
        paramNames.add (spec.name);
        const auto cell = PanelLayout::widgetCell (n, i, scale());
        switch (spec.kind)
        {
        case catalogue::WidgetKind::knob:
            knobs.add (makeKnob (spec, cell, knobLookAndFeel).release())->index = i;
            break;
        case catalogue::WidgetKind::switchButton:
            switches.add (makeSwitch (spec, cell).release())->index = i;
            break;
        case catalogue::WidgetKind::slider:
        {
            auto* slider = sliders.add (new ZDSlider (spec));
            slider->index = i;
            slider->setBounds (toRectangle (PanelLayout::sliderCell (spec.isVolumeSlider(), i, columns, scale())));
            break;
        }
        case catalogue::WidgetKind::combox:
            comboxes.add (makeCombox (spec, cell).release())->index = i;
            break;
        case catalogue::WidgetKind::textEditor:
            textEditors.add (makeTextEditor (spec).release());
            break;
        case catalogue::WidgetKind::combobox:
        {
            auto* box = comboBoxes.add (new ZDComboBox (spec));
            box->index = i;
            const auto square = PanelLayout::squareInCell (cell);
            box->setBounds (square.x, square.y, square.w, square.w);
            break;
        }
        case catalogue::WidgetKind::other:
            break;
        }
    }
}

juce::Array<juce::Component*> AlgorithmWidgets::allWidgets() const
{
    std::vector<std::pair<int, juce::Component*>> byIndex;
    for (auto* w : knobs)
        byIndex.push_back ({w->index, w});
    for (auto* w : sliders)
        byIndex.push_back ({w->index, w});
    for (auto* w : comboxes)
        byIndex.push_back ({w->index, w});
    for (auto* w : switches)
        byIndex.push_back ({w->index, w});
    for (auto* w : comboBoxes)
        byIndex.push_back ({w->index, w});
    std::stable_sort (byIndex.begin(), byIndex.end(), [] (auto& a, auto& b) { return a.first < b.first; });
    juce::Array<juce::Component*> result;
    for (auto& [i, w] : byIndex)
        result.add (w);
    for (auto* w : textEditors)
        result.add (w);
    return result;
}
