#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The window that imports chosen ".prst" files into patches the user picks.
// Until the choice of targets comes with the patch-file work, it lists the
// files it was given. Deletes itself when closed.
class ImportPresetWindow : public juce::DocumentWindow
{
public:
    ImportPresetWindow (const juce::String& title, juce::Colour background, juce::Component* owner,
                        const juce::Array<juce::File>& files);
    ~ImportPresetWindow() override;

    void closeButtonPressed() override;

    juce::Component* const owner;
    const juce::Array<juce::File> files;

private:
    struct FileList : juce::Component
    {
        explicit FileList (const juce::Array<juce::File>& f) : files (f) {}
        void paint (juce::Graphics&) override;
        const juce::Array<juce::File>& files;
    };
    FileList list{files};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImportPresetWindow)
};
