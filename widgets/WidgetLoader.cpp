/*
 * Builds one algorithm's parameter widgets from its catalogue specs. build walks the specs in
 * order, records every spec's name, and makes the widget for its kind. Each widget is sized from a
 * PanelLayout cell at scaleRate(), tagged with its position among the specs, and stored in that
 * kind's owned array. allWidgets merges the indexed kinds back into spec order and appends the
 * text editors, which carry no index.
 */
#include "widgets/WidgetLoader.h"

#include "constants/AppConstants.h"
#include "constants/ConstVar.h"
#include "widgets/model/PanelLayout.h"

namespace
{
juce::Rectangle<int> toRectangle (const PanelLayout::Cell& c) { return {c.x, c.y, c.w, c.h}; }

// The knob is given the address of a look owned by AlgorithmWidgets, and its size is the side of
// the square fitted in its cell.
std::unique_ptr<ZDKnob> makeKnob (const catalogue::WidgetSpec& spec, const PanelLayout::Cell& cell,
                                  juce::LookAndFeel& look)
{
    auto knob = std::make_unique<ZDKnob> (spec, &look);
    const auto square = PanelLayout::squareInCell (cell);
    knob->setKnobSize ((float)square.w);
    knob->setBounds (toRectangle (square));
    return knob;
}

std::unique_ptr<ZDSwitch> makeSwitch (const catalogue::WidgetSpec& spec, const PanelLayout::Cell& cell)
{
    auto button = std::make_unique<ZDSwitch> (spec);
    button->setBounds (toRectangle (PanelLayout::squareInCell (cell)));
    return button;
}

std::unique_ptr<ZDCombox> makeCombox (const catalogue::WidgetSpec& spec, const PanelLayout::Cell& cell)
{
    auto list = std::make_unique<ZDCombox> (spec);
    list->setBounds (toRectangle (PanelLayout::squareInCell (cell)));
    return list;
}

// Text editors are placed from the spec's own centre and size, not from a panel cell.
std::unique_ptr<ZDTextEditor> makeTextEditor (const catalogue::WidgetSpec& spec)
{
    auto editor = std::make_unique<ZDTextEditor> (spec);
    editor->setBounds (
        toRectangle (PanelLayout::textEditorCell (spec.centerX, spec.centerY, spec.sizeW, spec.sizeH, scaleRate())));
    return editor;
}
} // namespace

juce::Rectangle<int> getWidgetBounds (int count, int index)
{
    return toRectangle (PanelLayout::widgetCell (count, index, scaleRate()));
}

AlgorithmWidgets::AlgorithmWidgets (const AlgorithmModel& algorithm) { build (algorithm.widgetSpecs); }
AlgorithmWidgets::AlgorithmWidgets (const std::vector<catalogue::WidgetSpec>& specs) { build (specs); }

// The knobs hold the look's address. Clearing them here, in the body, destroys them before the
// knobLookAndFeel member, which is destroyed only after the body ends.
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
    // With no specs there are no widgets and no names.
    if (n == 0)
        return;
    bool hasVolume = false;
    for (const auto& spec : specs)
        hasVolume = hasVolume || spec.isVolumeSlider();
    // One volume slider, however many specs claim it, takes away one column from what sliderCell
    // receives. For example, 5 specs including a volume slider give 4.
    const int columns = hasVolume ? n - 1 : n;

    for (int i = 0; i < n; ++i)
    {
        const auto& spec = specs[(size_t)i];
        paramNames.add (spec.name);
        const auto cell = PanelLayout::widgetCell (n, i, scaleRate());
        switch (spec.kind)
        {
        case catalogue::WidgetKind::knob:
            // release hands the knob to the OwnedArray, and add returns the same pointer so the
            // index is set on the stored widget.
            knobs.add (makeKnob (spec, cell, knobLookAndFeel).release())->setIndex (i);
            break;
        case catalogue::WidgetKind::switchButton:
            switches.add (makeSwitch (spec, cell).release())->setIndex (i);
            break;
        case catalogue::WidgetKind::slider:
        {
            auto* slider = sliders.add (new ZDSlider (spec));
            slider->setIndex (i);
            slider->setBounds (toRectangle (PanelLayout::sliderCell (spec.isVolumeSlider(), i, columns, scaleRate())));
            break;
        }
        case catalogue::WidgetKind::combox:
            comboxes.add (makeCombox (spec, cell).release())->setIndex (i);
            break;
        case catalogue::WidgetKind::textEditor:
            textEditors.add (makeTextEditor (spec).release());
            break;
        // Both sides are taken from square.w.
        case catalogue::WidgetKind::combobox:
        {
            auto* box = comboBoxes.add (new ZDComboBox (spec));
            box->setIndex (i);
            const auto square = PanelLayout::squareInCell (cell);
            box->setBounds (square.x, square.y, square.w, square.w);
            break;
        }
        // The name is already recorded, so paramNames keeps one entry per spec even without a
        // widget.
        case catalogue::WidgetKind::other:
            break;
        }
    }
}

juce::Array<juce::Component*> AlgorithmWidgets::allWidgets() const
{
    std::vector<std::pair<int, juce::Component*>> byIndex;
    for (auto* w : knobs)
        byIndex.push_back ({w->getIndex(), w});
    for (auto* w : sliders)
        byIndex.push_back ({w->getIndex(), w});
    for (auto* w : comboxes)
        byIndex.push_back ({w->getIndex(), w});
    for (auto* w : switches)
        byIndex.push_back ({w->getIndex(), w});
    for (auto* w : comboBoxes)
        byIndex.push_back ({w->getIndex(), w});
    // The sort is by spec index only; stable_sort keeps the kinds' order for equal indices. For
    // example, specs switch, knob, text editor, slider give switch, knob, slider, then the editor.
    std::stable_sort (byIndex.begin(), byIndex.end(), [] (auto& a, auto& b) { return a.first < b.first; });
    juce::Array<juce::Component*> result;
    for (auto& [i, w] : byIndex)
        result.add (w);
    for (auto* w : textEditors)
        result.add (w);
    return result;
}
