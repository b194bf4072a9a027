#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Told when the rename panel's save button is pressed.
class RenameAndSaveIRListener
{
public:
    virtual ~RenameAndSaveIRListener() = default;
    virtual void renameAndSaveIR (juce::String name, int slot) = 0;
};

// The IR rename panel: the IR's name in a field and a save button that hands
// the new name on to its listeners. It sends nothing to the unit itself.
class IRRename : public juce::Component, public juce::Button::Listener
{
public:
    IRRename (const juce::String& name, int slot);
    ~IRRename() override;

    // A listener already present is not added again.
    void addListener (RenameAndSaveIRListener* listener) { listeners.addIfNotAlreadyThere (listener); }
    void removeListener (RenameAndSaveIRListener* listener) { listeners.removeAllInstancesOf (listener); }

    void resized() override;
    void buttonClicked (juce::Button*) override;

    const int slot;
    juce::TextEditor nameEditor;
    juce::TextButton saveButton;

private:
    juce::Array<RenameAndSaveIRListener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IRRename)
};
