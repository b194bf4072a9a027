/*
 * Dialog that saves under one of the user template slots. The constructor copies the stored names
 * of the user templates and fills the picker with numbered "User Template" entries. The field
 * starts with the first slot's name. Each edit of the field posts a check that updates the hint
 * and the OK button, and picking a slot shows that slot's stored name. OK saves through PatchEdits
 * only when the name passes NameRules; then the close callback runs.
 */
#include "patches/SaveEffectSloat.h"

#include "widgets/NameDialogLook.h"

#include "constants/ConstVar.h"
#include "device/records/NameRules.h"
#include "widgets/PictureLoader.h"
#include "widgets/ScaledRect.h"

namespace
{
constexpr auto templateNameKind = NameRules::Kind::templateName;
// The user templates are the table entries from firstUserTemplate to the end. Picker index k maps
// to table entry firstUserTemplate + k.
constexpr int numUserTemplates = TemplateNameTable::numTemplates - TemplateNameTable::firstUserTemplate;

void setUpLabel (juce::Label& label, const juce::String& text, juce::Font font, juce::Justification j,
                 juce::uint32 colour)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (font);
    label.setJustificationType (j);
    label.setColour (juce::Label::textColourId, juce::Colour (colour));
    label.setEditable (false);
}
} // namespace

SaveEffectSloat::SaveEffectSloat (const juce::String& t, DeviceContext& device, DialogService& d)
    : title (t), edits (device.getEngine(), device.getPresets(), device.getGlobals(), device.getLink().requests),
      dialogs (d)
{
    const auto& templates = device.getGlobals().getTemplateNames();
    for (int k = 0; k < numUserTemplates; ++k)
        userTemplateNames.add (templates.getName (TemplateNameTable::firstUserTemplate + k));

    addAndMakeVisible (captionLabel);
    setUpLabel (captionLabel, TRANS ("Save To") + " : ", juce::Font (scaledf (12)), juce::Justification::centredRight,
                0xffffffff);
    addAndMakeVisible (nameCaptionLabel);
    setUpLabel (nameCaptionLabel, TRANS ("Template Name") + " : ", juce::Font (scaledf (12)),
                juce::Justification::centredRight, 0xffffffff);

    addAndMakeVisible (nameLabel);
    setUpLabel (nameLabel, userTemplateNames[0], juce::Font (scaledf (12)), juce::Justification::centred, 0xff808080);
    nameLabel.setEditable (true, false, false);
    nameLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0xff1e1d1b));
    nameLabel.setColour (juce::Label::outlineColourId, juce::Colour (0x00000000));
    nameLabel.setColour (juce::Label::outlineWhenEditingColourId, juce::Colour (0x00000000));
    nameLabel.setLookAndFeel (&nameLookAndFeel);
    // The check is posted rather than run inside the callback. The SafePointer drops it if the
    // dialog was deleted before the message arrives.
    nameLabel.setTextChangedCallback (
        [safe = juce::Component::SafePointer<SaveEffectSloat> (this)] (juce::String text)
        {
            juce::MessageManager::callAsync (
                [safe, text]
                {
                    if (safe != nullptr)
                        safe->checkTypedName (text);
                });
        });

    addAndMakeVisible (targetPicker);
    // No menu parent: the long list opens over the screen, not cut to the dialog.
    targetPicker.setMode (0);
    juce::StringArray slotNames;
    // Entries are numbered from 1 for the user, while picker indices start at 0 in the same order
    // as userTemplateNames.
    for (int k = 1; k <= numUserTemplates; ++k)
        slotNames.add (TRANS ("User Template") + " " + juce::String (k));
    targetPicker.setItems (slotNames);
    // Text and index are both set, so the picker shows slot 0 before any choice, matching the name
    // already in the field.
    targetPicker.setText (targetPicker.getItems()[0]);
    targetPicker.setSelectedIndex (0);
    targetPicker.setOnSelect ([this] (juce::int16 place) { placeChosen (place); });

    addAndMakeVisible (okButton);
    okButton.setName (TRANS ("Save"));
    setButtonImages (okButton, TRANS ("en_rename_btn_save"));
    okButton.addListener (this);
    nameLabel.makeNameFieldOfWindow (okButton);
    addAndMakeVisible (cancelButton);
    setButtonImages (cancelButton, TRANS ("patch_btn_cancel"));
    cancelButton.addListener (this);
    // Cancel closes through onClick. buttonClicked also hears it through the listener added above,
    // but returns at once for any button but OK.
    cancelButton.onClick = [this]
    {
        if (closeCallback)
            closeCallback();
    };

    addAndMakeVisible (hintLabel);
    setUpLabel (hintLabel, TRANS (NameRules::rule (templateNameKind).hint), juce::Font (scaledf (10), juce::Font::bold),
                juce::Justification::centred, hintColour);
}

// The field lets go of nameLookAndFeel before the members are destroyed.
SaveEffectSloat::~SaveEffectSloat() { nameLabel.setLookAndFeel (nullptr); }

void SaveEffectSloat::paint (juce::Graphics& g) { NameDialogLook::paintFrame (g, getWidth(), getHeight()); }

void SaveEffectSloat::resized()
{
    captionLabel.setBounds (scaledRect (65, 18, 75, 13));
    targetPicker.setBounds (scaledRect (145, 13, 189, 26));
    nameCaptionLabel.setBounds (scaledRect (40, 47, 100, 13));
    nameLabel.setBounds (scaledRect (145, 44, 189, 26));
    hintLabel.setBounds (0, scaled (77), getWidth(), scaled (11));
    cancelButton.setBounds (scaledRect (105, 95, 100, 28));
    okButton.setBounds (scaledRect (215, 95, 100, 28));
}

void SaveEffectSloat::placeChosen (int place)
{
    // The text is set without notification, so a picked name posts no typed-name check and the
    // hint keeps its state.
    nameLabel.setText (userTemplateNames[place], juce::dontSendNotification);
}

void SaveEffectSloat::checkTypedName (const juce::String& text)
{
    NameDialogLook::showTypedName (templateNameKind, text, hintLabel, okButton);
}

void SaveEffectSloat::buttonClicked (juce::Button* button)
{
    if (button != &okButton)
        return;
    const auto text = nameLabel.getText();
    const auto verdict = NameRules::check (templateNameKind, text);
    // An empty or too long name turns the field's outline and the hint to the error colour.
    // Nothing is saved and the dialog stays open.
    if (verdict == NameRules::Verdict::empty || verdict == NameRules::Verdict::tooLong)
    {
        nameLabel.setColour (juce::Label::outlineColourId, juce::Colour (errorColour));
        hintLabel.setText (TRANS (NameRules::rule (templateNameKind).hint), juce::dontSendNotification);
        hintLabel.setColour (juce::Label::textColourId, juce::Colour (errorColour));
        return;
    }
    // The field keeps the text up to its first unsupported character, the hint goes back to its
    // normal colour and a warning shows. Nothing is saved until OK is pressed again.
    if (verdict == NameRules::Verdict::unsupported)
    {
        nameLabel.setText (NameRules::cutAtUnsupported (templateNameKind, text), juce::dontSendNotification);
        hintLabel.setColour (juce::Label::textColourId, juce::Colour (hintColour));
        dialogs.showWarning ("WARNING", NameRules::rule (templateNameKind).unsupported, alertLookAndFeel);
        return;
    }
    // The picker's index is the user template number from 0. Only a name that passed every check
    // reaches here.
    edits.saveUserTemplate (targetPicker.getSelectedIndex(), text);
    if (closeCallback)
        closeCallback();
}
