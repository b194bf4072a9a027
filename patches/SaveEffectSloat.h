#pragma once

#include "widgets/NameDialogLook.h"

#include "device/context/DeviceContext.h"
#include "patches/model/PatchEdits.h"
#include "shell/DialogService.h"
#include "widgets/InputNameViewLabel.h"
#include "widgets/PopupMenuLookAndFeel.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"
#include "widgets/ZDGradientsCombox.h"

// The template save dialog: stores the current effect chain as one of the
// five user templates under a name of up to 12 characters. The hosting
// window sets its close callback.
class SaveEffectSloat : public juce::Component, public juce::Button::Listener
{
public:
    SaveEffectSloat (const juce::String& title, DeviceContext& device, DialogService& dialogs);
    ~SaveEffectSloat() override;

    void setCloseCallback (std::function<void()> f) { closeCallback = std::move (f); }

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    // The check of one typed text, posted at every edit.
    void checkTypedName (const juce::String& text);
    // The picker's choice: the field shows that place's stored name.
    void placeChosen (int place);

    static constexpr juce::uint32 hintColour = NameDialogLook::hintColour, errorColour = NameDialogLook::errorColour;

private:
    friend struct SaveEffectSloatTestAccess;

    std::function<void()> closeCallback;

    const juce::String title;
    ZDAlertWindowLookAndFeel alertLookAndFeel;
    // The name field's own look until the program's popup look is shared.
    PopupMenuLookAndFeel nameLookAndFeel;
    juce::Label captionLabel, nameCaptionLabel;
    SaveEffectSloatLabel nameLabel;
    ZDGradientsCombox targetPicker;
    juce::ImageButton okButton, cancelButton;
    juce::Label hintLabel;
    juce::StringArray userTemplateNames;
    PatchEdits edits;
    DialogService& dialogs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveEffectSloat)
};
