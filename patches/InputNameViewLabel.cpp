/*
 * A label whose editor caps input at the given character count, and which marks itself edited and
 * forwards each change of the editor's text to its callback.
 */
#include "patches/InputNameViewLabel.h"

InputNameViewLabel::InputNameViewLabel (int limit) : maxCharacters (limit) {}

InputNameViewLabel::~InputNameViewLabel() = default;

juce::TextEditor* InputNameViewLabel::createEditorComponent()
{
    auto* editor = juce::Label::createEditorComponent();
    editor->setInputRestrictions (maxCharacters);
    return editor;
}

void InputNameViewLabel::textEditorTextChanged (juce::TextEditor& editor)
{
    juce::Label::textEditorTextChanged (editor);
    textEdited = true;
    if (textChangedCallback)
        textChangedCallback (editor.getText());
}
