/*
 * Builds and runs the patch name dialog, one component whose title picks between renaming the
 * current patch and saving the edit buffer into a chosen slot. Each edit in the name field posts a
 * check that updates the hint and the OK button. Pressing OK checks the name again and, on bad
 * text, warns or replaces it. In save mode it then asks before replacing the slot. Last, it hands
 * the name to PatchEdits and calls the close callback set by the host window.
 */
#include "patches/InputName.h"

#include "widgets/NameDialogLook.h"

#include "constants/AppConstants.h"
#include "constants/ConstVar.h"
#include "device/records/NameRules.h"
#include "widgets/PictureLoader.h"
#include "widgets/ScaledRect.h"

namespace
{
// The one name kind that every check, hint and trim in this dialog uses.
constexpr auto patchNameKind = NameRules::Kind::patch;

// Shared setup of a read-only label; scaledf applies the UI scale to the font height, and callers
// make a label editable afterward where needed.
void setUpLabel (juce::Label& label, const juce::String& text, float fontHeight, juce::Justification j,
                 juce::uint32 colour)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (juce::Font (scaledf (fontHeight)));
    label.setJustificationType (j);
    label.setColour (juce::Label::textColourId, juce::Colour (colour));
    label.setEditable (false);
}
} // namespace

InputName::InputName (const juce::String& t, DeviceContext& device, juce::LookAndFeel* alertLook,
                      juce::LookAndFeel* nameLook, DialogService& d)
    : title (t), presets (device.getPresets()),
      edits (device.getEngine(), presets, device.getGlobals(), device.getLink().requests), alertLookAndFeel (alertLook),
      nameLookAndFeel (nameLook), dialogs (d)
{
    // Index of the current patch: it preselects the slot in save mode and picks the shown slot
    // name in rename mode, as an index into presetSlotNames.
    const int current = presets.getCurrentPatch();
    const bool save = isSaveMode();

    addAndMakeVisible (captionLabel);
    setUpLabel (captionLabel, TRANS (save ? "Save to" : "Patch Number") + " : ", 12, juce::Justification::centredRight,
                0xffffffff);
    if (save)
    {
        addAndMakeVisible (targetPicker);
        // No menu parent: the long list opens over the screen, not cut to the dialog.
        targetPicker.setMode (0);
        targetPicker.setItems (AppConstants::presetSlotNames());
        targetPicker.setText (AppConstants::presetSlotNames()[current]);
        targetPicker.setSelectedIndex (current);
        // The picker keeps the choice only when a callback is set.
        targetPicker.setOnSelect ([] (juce::int16) {});
    }
    else
    {
        addAndMakeVisible (numberLabel);
        setUpLabel (numberLabel, AppConstants::presetSlotNames()[current], 12, juce::Justification::centredLeft,
                    0xffffffff);
    }

    addAndMakeVisible (nameCaptionLabel);
    setUpLabel (nameCaptionLabel, TRANS ("Patch Name") + " : ", 12, juce::Justification::centredRight, 0xffffffff);

    addAndMakeVisible (nameLabel);
    setUpLabel (nameLabel, presets.getEditBuffer().getName(), 12,
                save ? juce::Justification::centred : juce::Justification::centredLeft, 0xff808080);
    nameLabel.setEditable (true, false, false);
    nameLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0xff1e1d1b));
    nameLabel.setColour (juce::Label::outlineColourId, juce::Colour (0x00000000));
    nameLabel.setColour (juce::Label::outlineWhenEditingColourId, juce::Colour (0x00000000));
    nameLabel.setLookAndFeel (nameLookAndFeel);
    // Each typed change posts the check to the message loop instead of running it inside the
    // editor's callback; the SafePointer drops the check if the dialog is deleted before it runs.
    nameLabel.setTextChangedCallback (
        [safe = juce::Component::SafePointer<InputName> (this)] (juce::String text)
        {
            juce::MessageManager::callAsync (
                [safe, text]
                {
                    if (safe != nullptr)
                        safe->checkTypedName (text);
                });
        });

    addAndMakeVisible (hintLabel);
    setUpLabel (hintLabel, TRANS (NameRules::rule (patchNameKind).hint), 9, juce::Justification::centred, hintColour);

    addAndMakeVisible (cancelButton);
    setButtonImages (cancelButton, TRANS ("patch_btn_cancel"));
    // Cancel only closes through the host; nothing is written.
    cancelButton.onClick = [this]
    {
        if (closeCallback)
            closeCallback();
    };
    addAndMakeVisible (okButton);
    setButtonImages (okButton, save ? TRANS ("en_rename_btn_save") : TRANS ("en_rename_btn_ok"));
    // OK goes through buttonClicked, where the checks run, while Cancel uses onClick directly.
    okButton.addListener (this);
    nameLabel.makeNameFieldOfWindow (okButton);
}

// Detaches the non-owned name look before the label is destroyed, so the label keeps no pointer to
// it.
InputName::~InputName() { nameLabel.setLookAndFeel (nullptr); }

// The mode rests on the translated title text: save mode needs exactly TRANS("Save Patch"), and
// any other title means rename.
bool InputName::isSaveMode() const { return title == TRANS ("Save Patch"); }

void InputName::paint (juce::Graphics& g) { NameDialogLook::paintFrame (g, getWidth(), getHeight()); }

void InputName::resized()
{
    captionLabel.setBounds (scaledRect (50, 18, 90, 13));
    numberLabel.setBounds (scaledRect (145, 18, 189, 13));
    targetPicker.setBounds (scaledRect (145, 15, 189, 26));
    nameCaptionLabel.setBounds (scaledRect (70, 50, 70, 13));
    nameLabel.setBounds (scaledRect (145, 45, 189, 26));
    hintLabel.setBounds (0, scaled (72), getWidth(), scaled (17));
    cancelButton.setBounds (scaledRect (105, 95, 100, 28));
    okButton.setBounds (scaledRect (235, 95, 100, 28));
}

void InputName::checkTypedName (const juce::String& text)
{
    NameDialogLook::showTypedName (patchNameKind, text, hintLabel, okButton);
}

void InputName::buttonClicked (juce::Button* button)
{
    if (button != &okButton)
        return;
    const auto text = nameLabel.getText();
    // The full checks run again on the text as it stands when OK is pressed.
    const auto verdict = NameRules::check (patchNameKind, text);
    // Empty or too long: the hint turns to the error colour and the dialog stays open.
    if (verdict == NameRules::Verdict::empty || verdict == NameRules::Verdict::tooLong)
    {
        hintLabel.setText (TRANS (NameRules::rule (patchNameKind).hint), juce::dontSendNotification);
        hintLabel.setColour (juce::Label::textColourId, juce::Colour (errorColour));
        return;
    }
    // Unsupported characters: the field is replaced by the result of NameRules::cutAtUnsupported
    // and a warning is shown. Nothing is written until OK is pressed again.
    if (verdict == NameRules::Verdict::unsupported)
    {
        nameLabel.setText (NameRules::cutAtUnsupported (patchNameKind, text), juce::dontSendNotification);
        hintLabel.setColour (juce::Label::textColourId, juce::Colour (hintColour));
        dialogs.showWarning ("WARNING", NameRules::rule (patchNameKind).unsupported,
                             alertLookAndFeel != nullptr ? *alertLookAndFeel : fallbackAlertLook);
        return;
    }
    // Save mode always asks before writing into the slot; rename writes at once.
    if (isSaveMode())
        askToReplace (text);
    else
        saveToDevice (text);
}

void InputName::askToReplace (const juce::String& name)
{
    const int target = targetPicker.getSelectedIndex();
    juce::String existing;
    if (auto* record = presets.findPatch (target))
        existing = record->getName();
    const auto message = TRANS ("There is an existing patch on") + " " + targetPicker.getText() + ": " + existing +
                         " " + TRANS ("Do you want to replace it?");
    // The answer may come after the dialog has gone (a lock report closes
    // every open window): then it does nothing.
    dialogs.askQuestion ("Save Patch", message, "OK",
                         alertLookAndFeel != nullptr ? *alertLookAndFeel : fallbackAlertLook,
                         [safe = juce::Component::SafePointer<InputName> (this), name] (int result)
                         {
                             // Only result 1, the OK button, saves; a null SafePointer means the
                             // dialog was closed before the answer came.
                             if (result == 1 && safe != nullptr)
                                 safe->saveToDevice (name);
                         });
}

void InputName::saveToDevice (const juce::String& name)
{
    // Save mode writes the edit buffer under the name into the picked slot; otherwise the current
    // patch is renamed with Notice::now.
    if (isSaveMode())
        edits.saveCurrentAs (targetPicker.getSelectedIndex(), name);
    else
        edits.renameCurrent (name, PatchEdits::Notice::now);
    // Closing follows the write request; the host's callback may delete this dialog, so no member
    // may be touched after it.
    if (closeCallback)
        closeCallback();
}
