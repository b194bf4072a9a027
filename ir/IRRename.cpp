#include "ir/IRRename.h"

#include "constants/ConstVar.h"

IRRename::IRRename (const juce::String& name, int s) : slot (s)
{
    nameEditor.setText (name, false);
    nameEditor.setFont (scaledf (14));
    addAndMakeVisible (nameEditor);
    saveButton.setButtonText (TRANS ("Save"));
    saveButton.addListener (this);
    addAndMakeVisible (saveButton);
}

IRRename::~IRRename() = default;

void IRRename::resized()
{
    nameEditor.setBounds (scaled (20), scaled (20), getWidth() - scaled (40), scaled (28));
    saveButton.setBounds ((getWidth() - scaled (100)) / 2, getHeight() - scaled (40), scaled (100), scaled (28));
}

void IRRename::buttonClicked (juce::Button*)
{
    const auto name = nameEditor.getText();
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners.getUnchecked (i)->renameAndSaveIR (name, slot);
}
