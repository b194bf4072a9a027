#include "widgets/InputNameViewLabel.h"

InputNameViewLabel::InputNameViewLabel (int limit) : maxCharacters (limit) {}

InputNameViewLabel::~InputNameViewLabel()
{
    if (nameFieldOfWindow)
        juce::Desktop::getInstance().removeFocusChangeListener (this);
    if (window != nullptr)
        window->removeKeyListener (this);
    if (defaultButton != nullptr)
        defaultButton->removeListener (this);
    if (auto* editor = getCurrentTextEditor())
        editor->removeKeyListener (this);
}

void InputNameViewLabel::makeNameFieldOfWindow (juce::Button& button)
{
    if (defaultButton != nullptr)
        defaultButton->removeListener (this);
    defaultButton = &button;
    button.addListener (this);
    if (!std::exchange (nameFieldOfWindow, true))
        juce::Desktop::getInstance().addFocusChangeListener (this);
    followWindow();
}

void InputNameViewLabel::parentHierarchyChanged()
{
    juce::Label::parentHierarchyChanged();
    if (nameFieldOfWindow)
        followWindow();
}

void InputNameViewLabel::followWindow()
{
    auto* top = getTopLevelComponent();
    if (top == this)
        top = nullptr;
    if (window == top)
        return;
    if (window != nullptr)
        window->removeKeyListener (this);
    window = top;
    if (window != nullptr)
        window->addKeyListener (this);
}

juce::TextEditor* InputNameViewLabel::createEditorComponent()
{
    auto* editor = juce::Label::createEditorComponent();
    editor->setInputRestrictions (maxCharacters);
    returnTyped = false;
    if (nameFieldOfWindow)
    {
        // Escape must still close the window; Return is seen on its way.
        editor->setEscapeAndReturnKeysConsumed (false);
        editor->addKeyListener (this);
    }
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

bool InputNameViewLabel::keyPressed (const juce::KeyPress& key, juce::Component* origin)
{
    if (origin != window)
    {
        // Only noted: the editor goes on to hand its text over in its own time.
        if (key == juce::KeyPress::returnKey)
            returnTyped = true;
        return false;
    }
    // The window takes the keyboard from the editor whenever the server's
    // focus comes to it, and the editor takes it back only once the focus
    // change has been announced: a key read with the focus change would be
    // lost to the window.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (key.getTextCharacter() < ' ' || key.getModifiers().isCommandDown() || key.getModifiers().isAltDown() ||
        (focused != nullptr && focused != window) || !keyboardBelongsHere (focused))
        return false;
    if (getCurrentTextEditor() == nullptr)
        showEditor();
    auto* editor = getCurrentTextEditor();
    if (editor == nullptr)
        return false;
    editor->grabKeyboardFocus();
    return editor->keyPressed (key);
}

void InputNameViewLabel::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    // Also called when a click elsewhere ends the edit: only the key presses.
    const bool pressDefault = std::exchange (returnTyped, false);
    juce::Component::SafePointer<InputNameViewLabel> self (this);
    juce::Label::textEditorReturnKeyPressed (editor);
    if (pressDefault && self != nullptr && defaultButton != nullptr)
        defaultButton->triggerClick();
}

void InputNameViewLabel::buttonStateChanged (juce::Button* button)
{
    // The button stores the field's text: what is typed goes in as it is
    // pressed. Its press takes the keyboard from the editor only while the
    // window holds the server's, which a busy window manager may not have
    // handed over yet.
    if (button->getState() == juce::Button::buttonDown && getCurrentTextEditor() != nullptr)
        hideEditor (false);
}

bool InputNameViewLabel::keyboardBelongsHere (juce::Component* focused)
{
    const bool onTheWay = focused != nullptr ? focused == this || focused->isParentOf (this)
                                             : getPeer() != nullptr && getPeer()->isFocused();
    return onTheWay && isShowing() && isEnabled() && isEditable() && !isCurrentlyBlockedByAnotherModalComponent();
}

void InputNameViewLabel::globalFocusChanged (juce::Component* focused)
{
    // The keyboard on the window, on a component holding the field, or on
    // the field itself, or on nothing in the window once the editor has
    // gone: back into the editor.
    if (!keyboardBelongsHere (focused))
        return;
    if (auto* editor = getCurrentTextEditor())
        editor->grabKeyboardFocus();
    else
        showEditor();
}

bool InputNameViewLabel::canModalEventBeSentToComponent (const juce::Component* target)
{
    // A label is modal while it edits, so a click elsewhere only ends the
    // edit; the field of a window takes the keyboard straight back, so a
    // click on a control that takes no keyboard (the title bar's close
    // button) would never arrive. The window's own controls get theirs.
    if (!nameFieldOfWindow || target == nullptr)
        return false;
    auto* top = getTopLevelComponent();
    return target == top || top->isParentOf (target);
}
