#include "widgets/InputNameViewLabel.h"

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
    // Read first: the label may commit and delete its editor below.
    const auto text = editor.getText();
    textEdited = true;
    if (textChangedCallback)
        textChangedCallback (text);
    juce::Label::textEditorTextChanged (editor);
}
