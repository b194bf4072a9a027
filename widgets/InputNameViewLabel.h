#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editable name field of the patch bar and the name dialogs: its editor
// takes at most the name kind's number of characters (any characters: the
// checks catch the unsupported ones) and every edit is reported.
class InputNameViewLabel : public juce::Label,
                           private juce::FocusChangeListener,
                           private juce::KeyListener,
                           private juce::Button::Listener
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

    // For a window whose job is this name. Whenever the keyboard comes to
    // the window with no control of it taking it (the window has opened, or
    // has it back), the field opens its editor with the name selected, so
    // the keys typed land there; a character that reaches the window itself
    // before the editor has the keyboard back goes into the editor too.
    // Return in the editor keeps the typed name, then presses
    // `defaultButton` as a click would; Escape goes on to the window.
    void makeNameFieldOfWindow (juce::Button& defaultButton);

protected:
    juce::TextEditor* createEditorComponent() override;
    void textEditorTextChanged (juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;

private:
    friend struct InputNameViewLabelTestAccess;

    void parentHierarchyChanged() override;
    void globalFocusChanged (juce::Component* focusedComponent) override;
    void buttonClicked (juce::Button*) override {}
    void buttonStateChanged (juce::Button* button) override;
    // Whether the keyboard, on `focused`, belongs in the field's editor.
    bool keyboardBelongsHere (juce::Component* focused);
    // Listens to the keys that reach the window the field is in.
    void followWindow();
    bool canModalEventBeSentToComponent (const juce::Component* target) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    using juce::Label::keyPressed;

    const int maxCharacters;
    std::function<void (juce::String)> textChangedCallback;
    bool textEdited = false;
    bool nameFieldOfWindow = false;
    // Set by the Return key until the editor hands its text over.
    bool returnTyped = false;
    juce::Component::SafePointer<juce::Button> defaultButton;
    juce::Component::SafePointer<juce::Component> window;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputNameViewLabel)
};

// The template name field: the same with 12 characters.
class SaveEffectSloatLabel : public InputNameViewLabel
{
public:
    SaveEffectSloatLabel() : InputNameViewLabel (12) {}
};
