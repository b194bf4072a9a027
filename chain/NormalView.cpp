/*
 * Builds and drives the parameter panel of one module. setAlgorithmModel tears down the previous
 * AlgorithmWidgets, creates new ones for the algorithm, registers this view as listener on every
 * widget, and resized places each widget in a grid cell by its index. User edits flow from the
 * listener callbacks through tellListeners as device-range values. Unit reports arrive through
 * moduleParameterChanged, and loadFromRecord reads the edit buffer and sets widgets without
 * notification, so a report never echoes back as an edit. Knobs convert between display and device
 * ranges except while a tempo-sync switch shows them as note divisions.
 */
#include "chain/NormalView.h"

#include "chain/model/BrowserRules.h"
#include "constants/AppConstants.h"
#include "constants/ConstVar.h"
#include "device/context/DeviceContext.h"
#include "effects/model/DataManager.h"
#include "effects/model/TempoSync.h"
#include "widgets/PictureLoader.h"
#include "widgets/WindowButtons.h"

namespace
{
// The parameter id lives in the component's properties; a component without that property converts
// to 0.
int paramIdOf (const juce::Component& c) { return (int)c.getProperties()[AppConstants::PARAM_ID]; }

ParameterRules::KnobRange rangeOf (const ZDBaseSlider& knob)
{
    // Bundles the knob's slider range with its display range, the pair that ParameterRules
    // converts between.
    return {knob.getMinValue(), knob.getMaxValue(), knob.getDisplayMin(), knob.getDisplayMax()};
}

// A synced knob holds a note division, the same number on both sides.
bool isSynced (const ZDKnob& knob) { return knob.getDisplayMode() == ZDKnob::Display::tempoNotes; }

double knobToDevice (const ZDKnob& knob)
{
    // A synced knob's value passes unchanged; any other knob's display value is converted to the
    // device range.
    return isSynced (knob) ? knob.getValue() : rangeOf (knob).toDevice (knob.getValue());
}

double knobToDisplay (const ZDKnob& knob, double deviceValue)
{
    return isSynced (knob) ? deviceValue : rangeOf (knob).toDisplay (deviceValue);
}

bool isLevelName (const juce::String& name)
{
    // Level sliders are recognised by name, ignoring case, and get the horizontal layout.
    return name.equalsIgnoreCase ("Volume") || name.equalsIgnoreCase ("Level");
}

void setIfDifferent (juce::Slider& s, double v)
{
    // Skips setValue when the value already matches, so an unchanged combo is left untouched.
    if (s.getValue() != v)
        s.setValue (v, juce::dontSendNotification);
}
} // namespace

void writeAlgorithmDefaults (const AlgorithmWidgets& widgets, PatchRecord& patch, int moduleSlot)
{
    // Every widget kind goes through this one write, so the id check applies to all of them.
    const auto write = [&] (int id, double value)
    {
        // The catalogue's ids are data: one outside the record is left out.
        if (ParameterRules::isParameterId (id))
            patch.setFloat (PatchRecord::moduleParams.at (moduleSlot, id), (float)value);
    };
    for (auto* k : widgets.getKnobs())
        write (k->getParamId(), knobToDevice (*k));
    for (auto* s : widgets.getSwitches())
        write (paramIdOf (*s), s->getToggleState() ? 1.0 : 0.0);
    for (auto* c : widgets.getComboxes())
        write (paramIdOf (*c), std::trunc (c->getValue()));
    for (auto* s : widgets.getSliders())
        write (paramIdOf (*s), s->getValue());
    for (auto* b : widgets.getComboBoxes())
        write (paramIdOf (*b), std::trunc (b->getValue()));
}

NormalView::NormalView (const AlgorithmModel* first, DeviceContext& context, const DataManager& data)
    : device (context), catalogue (data)
{
    background.setImage (loadPicture ("Background/edit_eq_bg.png"));
    background.setImagePlacement (juce::RectanglePlacement::stretchToFit);
    background.setInterceptsMouseClicks (false, false);
    // The three labels mark the slider background's scale; resized puts them at fixed heights 25,
    // 95 and 167, scaled.
    const char* texts[3] = {"50", " 0", "-50"};
    for (int i = 0; i < 3; ++i)
    {
        scaleLabels[i].setText (texts[i], juce::dontSendNotification);
        scaleLabels[i].setFont (juce::Font (10.0f));
        scaleLabels[i].setJustificationType (juce::Justification::centredRight);
        scaleLabels[i].setColour (juce::Label::textColourId, juce::Colour (0xff96897d));
    }
    unknownNote.setJustificationType (juce::Justification::centred);
    unknownNote.setColour (juce::Label::textColourId, juce::Colour (0xff96897d));
    unknownNote.setInterceptsMouseClicks (false, false);
    // The view registers before the first model is built, so reports reach it from the start; the
    // destructor unregisters first.
    device.getEngine().addListener (this);
    setAlgorithmModel (first);
}

NormalView::~NormalView()
{
    device.getEngine().removeListener (this);
    // Passing null detaches this listener and the look-and-feel from every widget before the
    // members are destroyed.
    setAlgorithmModel (nullptr);
}

PatchRecord* NormalView::record() const { return &device.getPresets().getEditBuffer(); }

bool NormalView::isIR() const { return shown != nullptr && shown->module.equalsIgnoreCase ("IR"); }

bool NormalView::hasLevelSlider() const
{
    if (widgets != nullptr)
        for (auto* s : widgets->getSliders())
            if (isLevelName (s->getParameterName()))
                return true;
    return false;
}

int NormalView::widgetCount() const
{
    if (widgets == nullptr)
        return 0;
    return widgets->getKnobs().size() + widgets->getSwitches().size() + widgets->getComboxes().size() +
           widgets->getSliders().size() + widgets->getComboBoxes().size();
}

void NormalView::showUnknownAlgorithm (bool irCategory)
{
    // setAlgorithmModel resets unknown to false, so the flag is set only after it.
    setAlgorithmModel (nullptr);
    unknown = true;
    unknownNote.setText (TRANS ("This effect is not in the editor's effect list: it has nothing to edit here."),
                         juce::dontSendNotification);
    addAndMakeVisible (unknownNote);
    // Importing IR files does not depend on the module's algorithm.
    if (irCategory)
        addImportButton();
    resized();
    repaint();
}

void NormalView::addImportButton()
{
    // A fresh button each time; setAlgorithmModel drops it together with the widgets.
    importIRButton = std::make_unique<juce::ImageButton> ("importIR");
    addAndMakeVisible (*importIRButton);
    // The picture carries words: the Chinese one through the translations.
    const auto picture = TRANS ("importIR");
    importIRButton->setImages (false, true, true, loadButtonImageNormal (picture), 1.0f, juce::Colour(),
                               loadButtonImageHovering (picture), 1.0f, juce::Colour(), loadButtonImageClick (picture),
                               1.0f, juce::Colour());
    leaveTheKeyboardOnClick (*importIRButton);
    importIRButton->addListener (this);
    hasImportButton = true;
}

void NormalView::setAlgorithmModel (const AlgorithmModel* algorithm)
{
    // The guard restores the earlier visibility on every return path. For a null algorithm
    // visibility is not changed, so restoring it does nothing.
    unknown = false;
    // Rebuilt hidden: while the panel shows, JUCE asks the X server whether
    // the window is minimised for every child removed, moved or resized, a
    // round trip each. Shown again, it is repainted whole.
    const bool shownBefore = isVisible();
    if (algorithm != nullptr)
        setVisible (false);
    const juce::ScopeGuard showAgain{[this, shownBefore] { setVisible (shownBefore); }};
    // Counting down keeps indices valid while removing. This removes every child, including
    // background, labels, note and import button; the steps below add back only what the new
    // algorithm needs.
    for (int i = getNumChildComponents(); --i >= 0;)
        removeChildComponent (i);
    if (widgets != nullptr)
    {
        // Listeners and the sliders' look-and-feel pointer are detached before the old widgets are
        // destroyed further down, since volumnLookAndFeel belongs to this view.
        for (auto* k : widgets->getKnobs())
            k->removeListener (this);
        for (auto* c : widgets->getComboxes())
            c->removeListener (this);
        for (auto* s : widgets->getSliders())
        {
            s->removeListener (this);
            s->setLookAndFeel (nullptr);
        }
        for (auto* b : widgets->getComboBoxes())
            b->removeListener (this);
        for (auto* s : widgets->getSwitches())
            s->removeListener (this);
    }
    sliderLabels.clear();
    if (hasImportButton)
    {
        hasImportButton = false;
        importIRButton = nullptr;
    }
    // The old widgets are released only after they are detached.
    widgets = nullptr;
    shown = algorithm;
    if (algorithm == nullptr)
    {
        repaint();
        return;
    }
    // The panel's own widgets: the catalogue keeps only their entries.
    widgets = std::make_unique<AlgorithmWidgets> (*algorithm);

    // The background and the scale labels only appear when the algorithm has sliders.
    if (!widgets->getSliders().isEmpty())
    {
        addAndMakeVisible (background);
        for (auto& l : scaleLabels)
            addAndMakeVisible (l);
    }
    for (auto* k : widgets->getKnobs())
    {
        // Knobs share the strip and the frame cache held by this view, so frames drawn for one
        // panel serve the next.
        k->shareDrawing (knobStrip, knobFrames);
        k->addListener (this);
        addAndMakeVisible (k);
    }
    for (auto* s : widgets->getSwitches())
    {
        s->addListener (this);
        addAndMakeVisible (s);
    }
    for (auto* c : widgets->getComboxes())
    {
        c->addListener (this);
        addAndMakeVisible (c);
    }
    // Slider text boxes are 40 x 16 before scaling.
    const int w = 40, h = 16;
    for (auto* s : widgets->getSliders())
    {
        if (isLevelName (s->getParameterName()))
        {
            s->setSliderStyle (juce::Slider::LinearHorizontal);
            s->setTextBoxStyle (juce::Slider::TextBoxRight, false, scaled (w), scaled (h));
            // The track image is set on the look-and-feel that every slider of the panel shares.
            volumnLookAndFeel.setTrackImage (loadPicture ("Background/edit_eq_level_bg_slider.png"));
        }
        else
        {
            s->setSliderStyle (juce::Slider::LinearVertical);
            s->setTextBoxStyle (juce::Slider::TextBoxBelow, false, scaled (w), scaled (h));
            // Non-level sliders show their value in a popup while dragged and on hover, for 2000
            // ms.
            s->setPopupDisplayEnabled (true, true, this, 2000);
        }
        s->setTextBoxIsEditable (true);
        s->setLookAndFeel (&volumnLookAndFeel);
        s->addListener (this);
        addAndMakeVisible (s);
    }
    for (auto* b : widgets->getComboBoxes())
    {
        b->addListener (this);
        addAndMakeVisible (b);
    }
    for (auto* s : widgets->getSliders())
    {
        // Labels are added in getSliders order, so resized pairs label j with slider j.
        auto* label = sliderLabels.add (new juce::Label ({}, TRANS (s->getParameterName())));
        label->setEditable (false);
        label->setFont (juce::Font (10.0f * scaleRate(), juce::Font::bold));
        label->setJustificationType (juce::Justification::centred);
        label->setColour (juce::Label::textColourId, juce::Colour (0xff96897d));
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (label);
    }
    if (isIR())
        addImportButton();
    // The new children need bounds at once; they were created after the last resize.
    resized();
    repaint();
}

void NormalView::resized()
{
    // The import button is centred, 150 x 50 scaled, 10 units from the top.
    if (importIRButton != nullptr)
        importIRButton->setBounds ((getWidth() - scaled (150)) / 2, scaled (10), scaled (150), scaled (50));
    unknownNote.setFont (juce::Font (12.0f * scaleRate()));
    unknownNote.setBounds (scaled (40), scaled (90), getWidth() - scaled (80), scaled (60));
    // Without widgets only the button and the note are placed.
    if (widgets == nullptr)
        return;
    const float s = scaleRate();
    // Every widget's cell comes from its index and the total count of all kinds.
    const int n = widgetCount();
    const auto cellOf = [n, s] (int position) { return ParameterRules::getWidgetCellBounds (n, position, s); };
    for (auto* k : widgets->getKnobs())
    {
        const auto cell = cellOf (k->getIndex());
        // Knobs are square by the cell's shorter side but keep the full cell height for their
        // text.
        const int side = juce::jmin (cell.w, cell.h);
        k->setKnobSize ((float)side);
        k->setBounds (cell.x, cell.y, side, cell.h);
    }
    for (auto* sw : widgets->getSwitches())
    {
        const auto cell = cellOf (sw->getIndex());
        sw->setBounds (cell.x, cell.y, juce::jmin (cell.w, cell.h), cell.h);
    }
    for (auto* c : widgets->getComboxes())
    {
        const auto cell = cellOf (c->getIndex());
        c->setBounds (cell.x, cell.y, juce::jmin (cell.w, cell.h), cell.h);
    }
    const bool level = hasLevelSlider();
    // A level slider is left out of the column count, and jmax keeps at least one column so the
    // division below never divides by zero. For example, 5 widgets including a level slider give 4
    // columns.
    const int columns = juce::jmax (1, level ? n - 1 : n);
    for (int j = 0; j < widgets->getSliders().size(); ++j)
    {
        auto* slider = widgets->getSliders()[j];
        const bool isLevel = isLevelName (slider->getParameterName());
        const auto c = PanelLayout::sliderCell (isLevel, slider->getIndex(), columns, s);
        slider->setBounds (c.x, c.y, c.w, c.h);
        // The text box size is set again on each resize to follow the scale.
        if (!isLevel)
            slider->setTextBoxStyle (juce::Slider::TextBoxBelow, false, scaled (40), scaled (16));
        // OwnedArray returns null for an index out of range, so a missing label is skipped.
        if (auto* label = sliderLabels[j])
        {
            label->setFont (juce::Font (10.0f * s, juce::Font::bold));
            // u is one column's width of the width less 50. For example, width 420 with 4 columns
            // gives u = 92, so slider index 2 has its label at x = 2·92+25 = 209.
            const int u = (getWidth() - 50) / columns;
            if (isLevel)
                label->setBounds (0, c.y, c.x, c.h);
            else
                label->setBounds (slider->getIndex() * u + 25, c.y - scaled (10), u, scaled (20));
        }
    }
    for (auto* b : widgets->getComboBoxes())
    {
        const auto cell = cellOf (b->getIndex());
        const int side = juce::jmin (cell.w, cell.h);
        // Combo boxes are squares of the cell's shorter side.
        b->setBounds (cell.x, cell.y, side, side);
    }
    background.setBounds (getLocalBounds());
    const int ys[3] = {25, 95, 167};
    for (int i = 0; i < 3; ++i)
    {
        scaleLabels[i].setFont (juce::Font (10.0f * s));
        scaleLabels[i].setBounds (scaled (5), scaled (ys[i]), scaled (25), scaled (10));
    }
}

void NormalView::tellListeners (int parameterId, float value)
{
    // Each registered listener gets the id and the device-range value.
    listeners.call ([=] (ZDEffectClassifyViewListener& l) { l.parameterValueChanged (parameterId, value); });
}

void NormalView::sliderValueChanged (juce::Slider* slider)
{
    if (widgets == nullptr)
        return;
    // The slider is matched against each widget group; the first match sends and returns. Knobs
    // are converted to device range and combos truncated, as in writeAlgorithmDefaults.
    for (auto* k : widgets->getKnobs())
        if (k == slider)
            return tellListeners (k->getParamId(), (float)knobToDevice (*k));
    for (auto* c : widgets->getComboxes())
        if (c == slider)
            return tellListeners (paramIdOf (*c), (float)std::trunc (c->getValue()));
    for (auto* s : widgets->getSliders())
        if (s == slider)
            return tellListeners (paramIdOf (*s), (float)s->getValue());
    for (auto* b : widgets->getComboBoxes())
        if (b == slider)
            return tellListeners (paramIdOf (*b), (float)std::trunc (b->getValue()));
}

void NormalView::buttonClicked (juce::Button* button)
{
    // The import button is recognised by its name before the switch lookup.
    if (button->getName() == "importIR")
    {
        if (onImportIR)
            onImportIR();
        return;
    }
    auto* sw = dynamic_cast<ZDSwitch*> (button);
    // Only switches of the current widgets count; anything else is ignored.
    if (sw == nullptr || widgets == nullptr || !widgets->getSwitches().contains (sw))
        return;
    tellListeners (paramIdOf (*sw), sw->getToggleState() ? 1.0f : 0.0f);
    // reset is true here, so a user's flip restarts the knobs the switch governs and writes them
    // to the record.
    applySyncSwitch (sw, true);
}

void NormalView::applySyncSwitch (ZDSwitch* sw, bool reset)
{
    if (sw == nullptr || widgets == nullptr || shown == nullptr)
        return;
    auto* patch = record();
    const bool on = sw->getToggleState();
    // The rules for this module, algorithm and switch name the knob ids that the switch governs.
    for (const auto& rule : TempoSync::rules (shown->module, shown->name, paramIdOf (*sw)))
        for (auto* knob : widgets->getKnobs())
        {
            if (knob->getParamId() != rule.knobId)
                continue;
            // Without a record or with an id outside it, nothing is written, and the knob's own
            // value stands in for the stored one.
            const bool writable = patch != nullptr && ParameterRules::isParameterId (knob->getParamId());
            const auto entry = PatchRecord::moduleParams.at (moduleSlot, knob->getParamId());
            const double stored = writable ? patch->getFloat (entry) : knob->getValue();
            if (on)
            {
                knob->setDisplayMode (ZDKnob::Display::tempoNotes);
                knob->setParameterRange (TempoSync::minimum, TempoSync::maximum, TempoSync::step);
                // Synced, the knob holds the note division itself: TempoSync::start on reset,
                // otherwise the stored value unchanged.
                const double v = reset ? TempoSync::start : stored;
                knob->setValue (v, juce::dontSendNotification);
                if (reset && writable)
                    patch->setFloat (entry, (float)v);
            }
            else
            {
                knob->setDisplayMode (ZDKnob::Display::value);
                // Turning sync off restores the knob's own display range and step.
                knob->setParameterRange (knob->getDisplayMin(), knob->getDisplayMax(), knob->getStep());
                if (reset)
                {
                    // The default is in display units; the record gets it converted to device
                    // units.
                    knob->setValue (knob->getDefaultValue(), juce::dontSendNotification);
                    if (writable)
                        patch->setFloat (entry, (float)rangeOf (*knob).toDevice (knob->getDefaultValue()));
                }
                else
                    knob->setValue (rangeOf (*knob).toDisplay (stored), juce::dontSendNotification);
            }
            knob->updateText();
            knob->repaint();
        }
}

void NormalView::loadFromRecord()
{
    auto* patch = record();
    if (patch == nullptr || widgets == nullptr)
        return;
    // An id outside the record returns false, so that widget keeps its value.
    const auto valueOf = [&] (int id, double& v)
    {
        if (!ParameterRules::isParameterId (id))
            return false;
        v = patch->getFloat (PatchRecord::moduleParams.at (moduleSlot, id));
        return true;
    };
    double v = 0;
    for (auto* k : widgets->getKnobs())
        if (valueOf (k->getParamId(), v))
        {
            k->setValue (knobToDisplay (*k, v), juce::dontSendNotification);
            k->repaint();
        }
    for (auto* s : widgets->getSwitches())
        if (valueOf (paramIdOf (*s), v))
        {
            s->setToggleState (v != 0, juce::dontSendNotification);
            // Each switch re-applies its sync rule without reset, so its knobs switch display mode
            // and re-read their stored value after the knob pass above.
            applySyncSwitch (s, false);
        }
    for (auto* c : widgets->getComboxes())
        if (valueOf (paramIdOf (*c), v))
            setIfDifferent (*c, v);
    for (auto* s : widgets->getSliders())
        if (valueOf (paramIdOf (*s), v))
            s->setValue (v, juce::dontSendNotification);
    for (auto* b : widgets->getComboBoxes())
        if (valueOf (paramIdOf (*b), v))
            setIfDifferent (*b, v);
}

void NormalView::moduleParameterChanged (short slot, short p)
{
    auto* patch = record();
    // Reports for another module, or ids outside the record, are ignored.
    if (slot != moduleSlot || patch == nullptr || widgets == nullptr || !ParameterRules::isParameterId (p))
        return;
    // The value is read from the edit buffer, not from the report.
    const double v = patch->getFloat (PatchRecord::moduleParams.at (slot, p));
    for (auto* k : widgets->getKnobs())
        if (k->getParamId() == p)
        {
            k->setValue (knobToDisplay (*k, v), juce::dontSendNotification);
            k->repaint();
        }
    for (auto* s : widgets->getSwitches())
        if (paramIdOf (*s) == p)
        {
            s->setToggleState (v != 0, juce::dontSendNotification);
            applySyncSwitch (s, false);
        }
    for (auto* c : widgets->getComboxes())
        if (paramIdOf (*c) == p)
            setIfDifferent (*c, v);
    for (auto* s : widgets->getSliders())
        if (paramIdOf (*s) == p)
            s->setValue (v, juce::dontSendNotification);
    for (auto* b : widgets->getComboBoxes())
        if (paramIdOf (*b) == p)
            setIfDifferent (*b, v);
}

void NormalView::moduleAlgorithmChanged (short slot)
{
    auto* patch = record();
    // Only the cab model's algorithms are searched; a code not found there writes nothing.
    if (patch == nullptr || catalogue.cabModel == nullptr || slot < 0 || slot >= PatchRecord::numModules)
        return;
    const int code = patch->get (PatchRecord::algorithmCode.at (slot));
    for (auto* algorithm : catalogue.cabModel->algorithms)
        if (algorithm->code == code)
        {
            // A temporary widget set, never shown, supplies the defaults for the reported slot,
            // leaving the panel's own widgets and moduleSlot untouched.
            const AlgorithmWidgets temporary (*algorithm);
            writeAlgorithmDefaults (temporary, *patch, slot);
            return;
        }
}

void NormalView::writeDefaults()
{
    // Writes the panel's current widget values into the record for moduleSlot.
    if (auto* patch = record(); patch != nullptr && widgets != nullptr)
        writeAlgorithmDefaults (*widgets, *patch, moduleSlot);
}
