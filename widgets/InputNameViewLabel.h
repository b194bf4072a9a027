#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editable name field of the patch bar and the name dialogs: its editor
// takes at most the name kind's number of characters (any characters: the
// checks catch the unsupported ones) and every edit is reported.
class InputNameViewLabel : public juce::Label
{
public:
    explicit InputNameViewLabel (int maxCharacters = 16);
    ~InputNameViewLabel() override;

    // Called with the editor's text after every edit.
    void setTextChangedCallback (std::function<void (juce::String)> callback)
    {
        textChangedCallback = std::move (callback);
    }

    int getMaxCharacters() const noexcept { return maxCharacters; }

protected:
    juce::TextEditor* createEditorComponent() override;
    void textEditorTextChanged (juce::TextEditor& editor) override;

private:
    friend struct InputNameViewLabelTestAccess;

    const int maxCharacters;
    std::function<void (juce::String)> textChangedCallback;
    bool textEdited = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputNameViewLabel)
};

// The template name field: the same with 12 characters.
class SaveEffectSloatLabel : public InputNameViewLabel
{
public:
    SaveEffectSloatLabel() : InputNameViewLabel (12) {}
};
