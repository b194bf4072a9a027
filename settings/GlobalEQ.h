#pragma once

#include "device/engine/MIDIMSGProcess.h"
#include "device/stores/ZDGlobalManager.h"
#include "settings/ZDEQCoordinatesView.h"
#include "settings/model/GlobalEQEdits.h"
#include "settings/model/GlobalEQParams.h"
#include "shell/DialogService.h"
#include "widgets/LinearSliderLooks.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"
#include "widgets/ZDSliderL.h"
#include "widgets/ZDSwitch.h"

// Told when the pointer enters or leaves a band's column.
class GlobalEQAdjustBGListener
{
public:
    virtual ~GlobalEQAdjustBGListener() = default;
    virtual void adjustBGHoverListener (int band, bool isOver) = 0;
};

// The strip behind one band's button and sliders, lit in the band's colour
// while the pointer is over the column. The band's controls forward their
// mouse events to it.
class GlobalEQAdjustBG : public juce::Component
{
public:
    // band: the column's band, told to the listeners; colour: its light.
    GlobalEQAdjustBG (int band, juce::Colour colour);
    ~GlobalEQAdjustBG() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    // What mouseEnter and mouseExit do, for callers without an event.
    void setHovered (bool over);
    bool isHovered() const noexcept { return hovered; }

    void addListener (GlobalEQAdjustBGListener* listener);
    void removeListener (GlobalEQAdjustBGListener* listener);

private:
    bool hovered = false;
    juce::Colour colour;
    int band = 0;
    juce::Array<GlobalEQAdjustBGListener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlobalEQAdjustBG)
};

// The Global EQ settings page: the response plot with a handle per band, a
// column per band (on/off button, frequency, Q and gain sliders), the EQ
// level, the master switch and the reset. Every edit goes to the unit at
// once; the page shows what the unit reports and sends nothing back. Built
// from the global record as it is; message thread only.
class GlobalEQ : public juce::Component,
                 public juce::Slider::Listener,
                 public ZDBallGeneratorImageListener,
                 public juce::Button::Listener,
                 public GlobalEQAdjustBGListener,
                 public MIDIListener
{
public:
    GlobalEQ (MIDIMSGProcess& engine, ZDGlobalManager& globals, DialogService& dialogs);
    ~GlobalEQ() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}

    void ballPositionChangedListener (int band, float x, float y) override;
    void ballWheelMovedListener (int band, float delta) override;
    void ballMouseEnterListener (int band) override;
    void ballMouseExitListener (int band) override;

    void buttonClicked (juce::Button*) override;
    void adjustBGHoverListener (int band, bool isOver) override;

    // The unit's reports: each posts its work, which finds the page gone if
    // it has been deleted meanwhile.
    void MIDIListener_globalEQValueChanged (short index, float value) override;
    void MIDIListener_globalEQSwitchChanged (int code, short value) override;
    void applyDeviceEQValue (int index, float value);
    void applyDeviceEQSwitch (int code, short value);

    void onEQSwitchToggled();
    void onResetClicked();

private:
    friend struct GlobalEQTestAccess;

    // The looks come first: they outlive every control that draws with them.
    std::array<ZDLinearSliderLookAndFeel, EQ_NUM_BANDS> bandLookAndFeels;
    ZDLinearSliderLookAndFeel levelLookAndFeel;
    ZDAlertWindowLookAndFeel alertLookAndFeel;

    std::unique_ptr<ZDSwitch> eqSwitch;
    std::unique_ptr<juce::ImageButton> resetButton;
    std::unique_ptr<ZDEQCoordinatesView> eqPlot;
    juce::OwnedArray<GlobalEQAdjustBG> bandStrips;
    juce::OwnedArray<ZDImageButton> bandButtons;
    // Cell 3 x band + row (frequency, Q, gain); null for the cut bands' gain.
    std::array<std::unique_ptr<ZDSliderL>, 24> bandSliders;
    std::unique_ptr<ZDSliderL> levelSlider;

    // A band's on state everywhere it shows: its button's pictures and
    // isOn, the plot's band and its sliders (enabled or dimmed).
    void showBandOn (int band, bool on, bool slidersEnabled);
    ZDSliderL* cellSlider (int band, GlobalEQParams::Kind kind);

    MIDIMSGProcess& engine;
    GlobalEQEdits edits;
    DialogService& dialogs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlobalEQ)
};
