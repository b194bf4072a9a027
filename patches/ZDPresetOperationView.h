#pragma once

#include "device/context/DeviceContext.h"
#include "patches/ZDWheelMoveLabel.h"
#include "patches/model/PatchEdits.h"
#include "shell/DialogService.h"
#include "widgets/InputNameViewLabel.h"
#include "widgets/NoBordsLookAndFeel.h"
#include "widgets/PictureLoader.h"
#include "widgets/ScaledPictures.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"

// The requests of the patch operation bar that need someone else: a patch
// selection, a dialog or a file operation. Each gets the bar.
class PresetOperationViewListener
{
public:
    virtual ~PresetOperationViewListener() = default;

    virtual void previousPreset() = 0;
    virtual void nextPreset() = 0;
    virtual void openControlSettings() = 0;
    virtual void renamePreset() = 0;
    virtual void savePreset() = 0;
    virtual void importPresetChoose() = 0;
    // forgetFolder: the bar passes true, so the export asks for its folder again.
    virtual void exportPresetChoose (bool forgetFolder) = 0;
    virtual void saveEffectChainTemplate() = 0;
};

// The strip above the chain for the current patch: its place name, its
// name (typed here), its tempo (typed or stepped with the wheel), the
// template menu and the buttons whose requests go to the listeners.
class ZDPresetOperationView : public juce::Component,
                              public juce::Button::Listener,
                              public juce::Label::Listener,
                              public MIDIListener
{
public:
    // labelLook: the look of the name and tempo fields (not owned).
    ZDPresetOperationView (DeviceContext& device, juce::LookAndFeel* labelLook, DialogService& dialogs);
    ~ZDPresetOperationView() override;

    void addListener (PresetOperationViewListener* listener);
    void removeListener (PresetOperationViewListener* listener);

    void paint (juce::Graphics&) override;
    void resized() override;
    void handleCommandMessage (int commandId) override;

    void buttonClicked (juce::Button*) override;
    void editorHidden (juce::Label*, juce::TextEditor&) override;
    void labelTextChanged (juce::Label*) override;

    void currentPresetUpdated() override;
    void presetListItemChanged (PresetListChange change, short index) override;
    void patchTempoChanged() override;

    // The template menu as it is shown: "Factory Template" with items 1..5,
    // "User Template" with items 6..10.
    juce::PopupMenu buildTemplateMenu();
    // What the template menu reports when it closes: 1..10 loads template
    // r - 1, anything else does nothing.
    void templateChosen (int result);

    static constexpr juce::uint32 labelTextColour = 0xffb3b3b3;

    juce::ImageButton* findButton (const juce::String& name) const;

private:
    friend struct ZDPresetOperationViewTestAccess;

    juce::Label patchNumberLabel;
    InputNameViewLabel patchNameLabel;
    juce::OwnedArray<juce::ImageButton> buttons;
    ZDWheelMoveLabel tempoLabel{[this] (int bpm) { return edits.setTempo (bpm); }};

    HeldPictures pictures;
    ScaledPictures drawn;

    void refreshName();
    void refreshTempo();
    void commitName();
    void commitTempo();
    void showTemplateMenu();

    MIDIMSGProcess& engine;
    PresetManager& presets;
    ZDGlobalManager& globals;
    PatchEdits edits;
    juce::Array<PresetOperationViewListener*> listeners;
    NoBordsLookAndFeel menuLookAndFeel;
    // The look of its alerts.
    ZDAlertWindowLookAndFeel alertLookAndFeel;
    juce::LookAndFeel* labelLookAndFeel;
    DialogService& dialogs;
    bool menuShowing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZDPresetOperationView)
};
