#pragma once

#include "chain/ChainListeners.h"
#include "chain/model/ChainGeometry.h"
#include "chain/model/RoutingBlock.h"
#include "device/engine/MIDIMSGProcess.h"
#include "device/stores/PresetManager.h"
#include "widgets/LinearSliderLooks.h"
#include "widgets/NoBordsLookAndFeel.h"
#include "widgets/PictureLoader.h"
#include "widgets/ScaledPictures.h"

// A slider of a routing block: knows its setting's index and its text, and
// shows its value in the words of that setting.
class ZDSlider_InOutPut : public juce::Slider
{
public:
    ZDSlider_InOutPut (int index, const juce::String& name) : paramIndex (index), paramName (name) {}

    juce::String getTextFromValue (double value) override;
    // A typed text that says no number keeps the value.
    double getValueFromText (const juce::String& text) override;

    int getParamIndex() const noexcept { return paramIndex; }
    const juce::String& getParamName() const noexcept { return paramName; }

private:
    int paramIndex = 0;
    juce::String paramName;
};

// One of the chain view's four routing blocks: a chain icon, a box choosing
// where the chain's signal comes from or goes to, and two sliders for the
// settings of that choice. Edits go into the edit buffer and out to the
// unit at once; a new choice is also told to the listeners. The block reads the edit buffer when made and when its
// owner refreshes it, never by itself.
class ZDInputOutputView : public juce::Component, public juce::ComboBox::Listener, public juce::Slider::Listener
{
public:
    using Display = ChainGeometry::RoutingDisplay;
    static constexpr Display fullDisplay = Display::inputFull, outputDisplay = Display::outputFull,
                             collapsedDisplay = Display::collapsed;

    // type: the first displayMode; index 0..3: chain A input, chain A
    // output, chain B input, chain B output. Edits go into the presets'
    // edit buffer and out through the engine.
    ZDInputOutputView (Display type, int index, MIDIMSGProcess& engine, PresetManager& presets);
    ~ZDInputOutputView() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void sliderValueChanged (juce::Slider*) override;
    void comboBoxChanged (juce::ComboBox*) override;

    // Selects the box item of the stored choice, without notification.
    void selectFromPatch (int index);
    // selectFromPatch and the sliders' values, without notification: the
    // owner's refresh after the patch or its routing changed.
    void refreshFromPatch();

    void addListener (ZDInputOutputViewListener* listener) { listeners.addIfNotAlreadyThere (listener); }
    void removeListener (ZDInputOutputViewListener* listener) { listeners.removeFirstMatchingValue (listener); }

    const RoutingBlock& getModel() const noexcept { return model; }
    juce::ComboBox& getSourceBox() noexcept { return *sourceBox; }
    ZDSlider_InOutPut* getSlider (int p) noexcept { return sliders[p]; }
    juce::Label* getLabel (int p) noexcept { return labels[p]; }

    // 0..3, the block's place (see the constructor).
    int getIndex() const noexcept { return index; }
    // 2 is collapsed (no sliders); every other value is full size.
    Display getDisplayMode() const noexcept { return displayMode; }
    void setDisplayMode (Display mode) noexcept { displayMode = mode; }

private:
    const int index;
    Display displayMode;

    HeldPictures pictures;
    ScaledPictures drawn;

    void addSlider (const juce::String& text, int p, double minimum, double maximum, double value);
    void showSettings (const PatchRecord* patch);
    PatchRecord* editBuffer() const;
    void send (const Request& request);
    void broadcastEdit();

    MIDIMSGProcess& engine;
    PresetManager& presets;

    const RoutingBlock model;
    NoBordsLookAndFeel comboLookAndFeel;
    ZDLinearSliderLookAndFeel sliderLookAndFeel;
    std::unique_ptr<juce::ComboBox> sourceBox;
    juce::OwnedArray<juce::Label> labels;
    juce::OwnedArray<ZDSlider_InOutPut> sliders;
    juce::Array<ZDInputOutputViewListener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZDInputOutputView)
};
