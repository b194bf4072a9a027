/*
 * Builds the rename panel's name field, save button and hint. It checks names at three points.
 * Each edit is cut at the first unsupported character and at the rule's length limit. Each entered
 * text is shown as accepted or not, once the editor has handled the key. Save refuses an
 * unsupported or empty name by turning the field and hint red. A name that passes goes to every
 * listener in turn, last added first.
 */
#include "ir/IRRename.h"

#include "constants/ConstVar.h"
#include "widgets/ContentFrame.h"
#include "widgets/NameDialogLook.h"
#include "widgets/PictureLoader.h"

namespace
{
constexpr auto irNameKind = NameRules::Kind::irName;
}

IRRename::IRRename (const juce::String& name, int s) : irName (name), slot (s)
{
    addAndMakeVisible (nameLabel);
    nameLabel.setText (name, juce::dontSendNotification);
    nameLabel.setFont (juce::Font (scaledf (12)));
    nameLabel.setJustificationType (juce::Justification::centredLeft);
    nameLabel.setEditable (true, false, false);
    nameLabel.setWantsKeyboardFocus (true);
    nameLabel.setColour (juce::Label::textColourId, juce::Colour (0xff808080));
    nameLabel.setColour (juce::Label::outlineColourId, juce::Colour (0xff808080));
    nameLabel.setColour (juce::Label::outlineWhenEditingColourId, juce::Colour (0x00000000));
    nameLabel.addListener (this);
    nameLabel.setTextChangedCallback ([this] (juce::String text) { onNameEntered (text); });

    saveButton.setName ("Save");
    setButtonImages (saveButton, TRANS ("en_rename_btn_save"));
    saveButton.addListener (this);
    addAndMakeVisible (saveButton);
    nameLabel.makeNameFieldOfWindow (saveButton);

    hintLabel.setFont (juce::Font (scaledf (9)));
    hintLabel.setJustificationType (juce::Justification::centred);
    hintLabel.setEditable (false, false, false);
    hintLabel.setText (TRANS (NameRules::rule (irNameKind).hint), juce::dontSendNotification);
    hintLabel.setColour (juce::Label::textColourId, juce::Colour (NameDialogLook::hintColour));
    addAndMakeVisible (hintLabel);
}

IRRename::~IRRename() { nameLabel.removeListener (this); }

void IRRename::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff181817));
    drawContentFrame (g, *this);
}

void IRRename::resized()
{
    const int w = getWidth(), y0 = getHeight() / 2 - 25;
    nameLabel.setBounds (w / 2 - scaled (140), y0, scaled (200), scaled (30));
    saveButton.setBounds (w / 2 + scaled (80), y0, scaled (100), scaled (28));
    hintLabel.setBounds (0, y0 + scaled (35), w, scaled (20));
}

void IRRename::onNameEntered (const juce::String& text)
{
    // The label's editor is still busy with the key: check afterwards.
    juce::Component::SafePointer<IRRename> self (this);
    // The SafePointer lets the deferred check be skipped when the panel was deleted before the
    // message loop reached it.
    juce::MessageManager::callAsync (
        [self, text]
        {
            if (self != nullptr)
                self->onNameChecked (text);
        });
}

void IRRename::onNameChecked (const juce::String& text)
{
    NameDialogLook::showTypedName (irNameKind, text, hintLabel, saveButton);
}

void IRRename::labelTextChanged (juce::Label* label)
{
    if (label != &nameLabel)
        return;
    const auto text = nameLabel.getText();
    // With a limit of 16, a 20-character text with nothing unsupported becomes its first 16
    // characters. A text with an unsupported character keeps only the part before it.
    auto cut = NameRules::cutAtUnsupported (irNameKind, text).substring (0, NameRules::rule (irNameKind).limit);
    // Only a changed text is written back, and without notification, so this listener is not run
    // again by its own change.
    if (cut != text)
        nameLabel.setText (cut, juce::dontSendNotification);
}

void IRRename::showRefused()
{
    const juce::Colour red (NameDialogLook::errorColour);
    // Only the outline and the hint change colour; the typed text is left as it is.
    nameLabel.setColour (juce::Label::outlineColourId, red);
    hintLabel.setColour (juce::Label::textColourId, red);
}

void IRRename::buttonClicked (juce::Button* button)
{
    if (button != &saveButton)
        return;
    // The length is cut first, so a character beyond the limit cannot refuse the name.
    const auto name = nameLabel.getText().substring (0, NameRules::rule (irNameKind).limit);
    if (NameRules::firstUnsupported (irNameKind, name) >= 0)
    {
        nameLabel.setText (NameRules::cutAtUnsupported (irNameKind, name), juce::dontSendNotification);
        showRefused();
        return;
    }
    // Tested after the character check, so an empty field is refused without its text being
    // touched.
    if (name.isEmpty())
    {
        showRefused();
        return;
    }
    juce::Component::SafePointer<IRRename> self (this);
    // Listeners run from last to first. A listener may delete the panel, which stops the loop
    // through the SafePointer. It may also remove listeners, so the index is clamped to the
    // current size before the next decrement.
    for (int i = listeners.size(); --i >= 0;)
    {
        listeners.getUnchecked (i)->renameAndSaveIR (name, slot);
        if (self == nullptr)
            return;
        i = juce::jmin (i, listeners.size());
    }
}
