/*
 * Builds and runs one routing block of the chain view. The constructor fills the source box from
 * the block model's items and adds one labelled slider per model slider, setting all of them from
 * the edit buffer without notification. A box choice goes through the model's choose; if that
 * yields a command, the sliders are re-shown, the command is sent through the engine, the
 * listeners are told and the edit is broadcast. Slider moves go through the model's setSetting and
 * out by HostEdits. paint and resized follow the display mode, and the collapsed mode has no
 * visible sliders.
 */
#include "chain/ZDInputOutputView.h"

#include "constants/ConstVar.h"
#include "device/reports/HostEdits.h"
#include "effects/model/ValueText.h"
#include "widgets/PictureLoader.h"

juce::String ZDSlider_InOutPut::getTextFromValue (double value) { return RoutingText::valueText (paramName, value); }
double ZDSlider_InOutPut::getValueFromText (const juce::String& text)
{
    // typedValue gives no value when the text holds no number, and the slider then keeps its
    // current value.
    return typedValue ({}, text).value_or (getValue());
}

ZDInputOutputView::ZDInputOutputView (Display type, int blockIndex, MIDIMSGProcess& e, PresetManager& p)
    : index (blockIndex), displayMode (type), engine (e), presets (p), model (blockIndex)
{
    sliderLookAndFeel.setPictures (loadPicture ("Background/LinearSliderVolume_background.png"),
                                   loadPicture ("Background/LinearSliderVolume.png"));

    sourceBox = std::make_unique<juce::ComboBox> ("");
    sourceBox->setLookAndFeel (&comboLookAndFeel);
    // Ids start at 1 because a ComboBox id of 0 means no selection: the third item gets id 3, and
    // selecting 0 leaves the box empty.
    int id = 1;
    for (const auto& item : model.getItems())
        sourceBox->addItem (juce::translate (item), id++);
    sourceBox->setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff000000));
    sourceBox->setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    sourceBox->setColour (juce::ComboBox::focusedOutlineColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (*sourceBox);
    sourceBox->addListener (this);

    const auto* patch = editBuffer();
    sourceBox->setSelectedId (patch != nullptr ? model.itemIdAtConstruction (*patch) : 0, juce::dontSendNotification);

    for (const auto& s : model.getSliders())
    {
        // A setting the patch does not hold starts its slider at 0.
        const auto stored = patch != nullptr ? model.setting (*patch, s.param) : std::nullopt;
        addSlider (juce::translate (s.text), s.param, s.minimum, s.maximum, stored.value_or (0.0f));
    }
    // Re-reads the values and disables every slider when the stored choice is not valid.
    showSettings (patch);
}

ZDInputOutputView::~ZDInputOutputView()
{
    // Each component is detached from the look-and-feel members before any member is destroyed, so
    // none still points at one during teardown.
    for (auto* s : sliders)
        s->setLookAndFeel (nullptr);
    for (auto* l : labels)
        l->setLookAndFeel (nullptr);
    sourceBox->setLookAndFeel (nullptr);
}

void ZDInputOutputView::addSlider (const juce::String& text, int p, double minimum, double maximum, double value)
{
    auto* label = labels.add (new juce::Label ({}, text));
    addAndMakeVisible (label);
    label->setFont (juce::Font (scaledf (7), juce::Font::bold));
    label->setJustificationType (juce::Justification::centred);
    label->setEditable (false);
    label->setColour (juce::Label::textColourId, juce::Colour (0xffffffff));
    label->setLookAndFeel (&sliderLookAndFeel);

    auto* slider = sliders.add (new ZDSlider_InOutPut (p, text));
    addAndMakeVisible (slider);
    // An interval of 1.0 keeps every value a whole step.
    slider->setRange (minimum, maximum, 1.0);
    slider->addListener (this);
    slider->setSliderStyle (juce::Slider::LinearHorizontal);
    slider->setTextBoxStyle (juce::Slider::TextBoxRight, false, scaled (30), scaled (15));
    slider->setLookAndFeel (&sliderLookAndFeel);
    // No notification, so building the block sends nothing to the unit.
    slider->setValue (value, juce::dontSendNotification);
}

void ZDInputOutputView::showSettings (const PatchRecord* patch)
{
    // When not editable the sliders keep the values they had; they are only disabled.
    const bool editable = patch != nullptr && model.hasValidChoice (*patch);
    for (auto* s : sliders)
    {
        if (editable)
            s->setValue (model.setting (*patch, s->getParamIndex()).value_or (0.0f), juce::dontSendNotification);
        // A choice outside the stage's range has no settings to edit.
        s->setEnabled (editable);
    }
}

PatchRecord* ZDInputOutputView::editBuffer() const { return &presets.getEditBuffer(); }

void ZDInputOutputView::send (const Request& request) { engine.send (request); }

void ZDInputOutputView::broadcastEdit() { HostEdits (engine, presets).edited(); }

// The argument is unused; the block reads its own model.
void ZDInputOutputView::selectFromPatch (int)
{
    const auto* patch = editBuffer();
    sourceBox->setSelectedId (patch != nullptr ? model.itemIdOnRefresh (*patch) : 0, juce::dontSendNotification);
}

void ZDInputOutputView::refreshFromPatch()
{
    selectFromPatch (index);
    showSettings (editBuffer());
}

void ZDInputOutputView::comboBoxChanged (juce::ComboBox* box)
{
    auto* patch = editBuffer();
    if (patch == nullptr || box != sourceBox.get())
        return;
    // An empty command means the choice changed nothing: nothing is sent, shown or told.
    const auto command = model.choose (*patch, box->getSelectedId());
    if (!command)
        return;
    // The sliders show the new choice's settings before the command goes out.
    showSettings (patch);
    send (*command);
    // Counting down and rechecking the size lets a listener remove itself during its callback.
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners.getUnchecked (i)->inputOutputChanged (this, box);
    broadcastEdit();
}

void ZDInputOutputView::sliderValueChanged (juce::Slider* changed)
{
    auto* slider = dynamic_cast<ZDSlider_InOutPut*> (changed);
    auto* patch = editBuffer();
    if (slider == nullptr || patch == nullptr)
        return;
    // Slider edits are sent as host edits but are not told to the listeners.
    const auto command = model.setSetting (*patch, slider->getParamIndex(), (float)slider->getValue());
    if (!command)
        return;
    HostEdits (engine, presets).send (*command);
}

void ZDInputOutputView::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xffd3d3d3));
    // The collapsed background is 38 units high, the full one 80.
    if (displayMode == collapsedDisplay)
        drawn.draw (g, pictures.get ("Background/home_bg_in&put_1.png"), {0, 0, scaled (130), scaled (38)});
    else
        drawn.draw (g, pictures.get ("Background/home_bg_in&put_3.png"), {0, 0, scaled (130), scaled (80)});
    // Chain 0 shows the A icon; any other chain shows B.
    const auto icon =
        model.getChain() == 0 ? "ButtonImage/home_icon_source_a.png" : "ButtonImage/home_icon_source_b.png";
    drawn.draw (g, pictures.get (icon), {scaled (13), scaled (11), scaled (18), scaled (18)});
}

void ZDInputOutputView::resized()
{
    sourceBox->setBounds (scaled (40), scaled (12), scaled (73), scaled (18));
    if (displayMode == collapsedDisplay)
    {
        // Zero bounds hide the sliders and captions without removing them.
        for (auto* s : sliders)
            s->setBounds ({});
        for (auto* l : labels)
            l->setBounds ({});
        return;
    }
    for (int i = 0; i < sliders.size(); ++i)
    {
        // Each row sits 20 pixels below the last; this offset is not scaled, unlike the 38 base,
        // so row 1's slider is at 38 × rate + 20.
        const double d = 20 * i;
        sliders[i]->setBounds (scaled (38), (int)(38 * ConstVar::getInstance()->rate + d), scaled (85), scaled (12));
        sliders[i]->setTextBoxStyle (juce::Slider::TextBoxRight, false, scaled (30), scaled (15));
        // The caption ends where the slider's bar begins: a long one is
        // narrowed to fit rather than run over the bar.
        const int captionWidth = juce::jmin (scaled (48), sliders[i]->getX());
        // Each caption starts 2 scaled units above its slider's top.
        labels[i]->setBounds (0, (int)(36 * ConstVar::getInstance()->rate + d), captionWidth, scaled (15));
        labels[i]->setFont (juce::Font (scaledf (7), juce::Font::bold));
        labels[i]->setBorderSize ({0, scaled (2), 0, scaled (2)});
    }
}
