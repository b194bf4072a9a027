#pragma once

#include "widgets/NameDialogLook.h"

#include "device/context/DeviceContext.h"
#include "patches/model/PatchEdits.h"
#include "shell/DialogService.h"
#include "widgets/InputNameViewLabel.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"
#include "widgets/ZDGradientsCombox.h"

// The patch name dialog: renames the current patch ("Edit Patch Name") or
// saves the edit buffer into a chosen place under a name ("Save Patch").
// The hosting window sets its close callback.
class InputName : public juce::Component, public juce::Button::Listener
{
public:
    // title: the translated "Edit Patch Name" or "Save Patch"; it sets the
    // mode. alertLook: the look of its alerts; nameLook: of its name field.
    // Neither is owned.
    InputName (const juce::String& title, DeviceContext& device, juce::LookAndFeel* alertLook,
               juce::LookAndFeel* nameLook, DialogService& dialogs);
    ~InputName() override;

    void setCloseCallback (std::function<void()> f) { closeCallback = std::move (f); }

    bool isSaveMode() const;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    // The check of one typed text, posted at every edit.
    void checkTypedName (const juce::String& text);
    // Saves or renames with a name that passed the checks, then closes.
    void saveToDevice (const juce::String& name);

    static constexpr juce::uint32 hintColour = NameDialogLook::hintColour, errorColour = NameDialogLook::errorColour;

private:
    friend struct InputNameTestAccess;

    std::function<void()> closeCallback;

    void askToReplace (const juce::String& name);

    const juce::String title;
    ZDGradientsCombox targetPicker;
    juce::Label captionLabel, numberLabel, nameCaptionLabel;
    InputNameViewLabel nameLabel;
    juce::ImageButton cancelButton, okButton;
    juce::Label hintLabel;

    PresetManager& presets;
    PatchEdits edits;
    juce::LookAndFeel* alertLookAndFeel;
    juce::LookAndFeel* nameLookAndFeel;
    ZDAlertWindowLookAndFeel fallbackAlertLook;
    DialogService& dialogs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputName)
};
