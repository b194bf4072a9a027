#pragma once

#include "widgets/InputNameViewLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Told when the rename panel's save button is pressed with a valid name.
class RenameAndSaveIRListener
{
public:
    virtual ~RenameAndSaveIRListener() = default;
    virtual void renameAndSaveIR (juce::String name, int slot) = 0;
};

// The IR rename panel: the IR's name in a field of at most 16 characters
// (32..126), a save button and the rule beneath. A valid name is handed on
// to the listeners; the panel sends nothing to the unit itself.
class IRRename : public juce::Component, public juce::Button::Listener, public juce::Label::Listener
{
public:
    IRRename (const juce::String& name, int slot);
    ~IRRename() override;

    // A listener already present is not added again.
    void addListener (RenameAndSaveIRListener* listener) { listeners.addIfNotAlreadyThere (listener); }
    void removeListener (RenameAndSaveIRListener* listener) { listeners.removeAllInstancesOf (listener); }

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void labelTextChanged (juce::Label*) override;
    void editorHidden (juce::Label*, juce::TextEditor&) override {}

    // The children, for tests.
    juce::Label& getNameLabel() noexcept { return nameLabel; }
    juce::Button& getSaveButton() noexcept { return saveButton; }
    juce::Label& getHintLabel() noexcept { return hintLabel; }

private:
    void onNameEntered (const juce::String& text);
    void onNameChecked (const juce::String& text);
    void showRefused();

    // The name the slot had when the panel opened.
    const juce::String irName;
    // The unit's slot number (30..79).
    const int slot;
    InputNameViewLabel nameLabel{16};
    juce::ImageButton saveButton;
    juce::Label hintLabel;
    juce::Array<RenameAndSaveIRListener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IRRename)
};
