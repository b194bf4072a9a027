#pragma once

#include "patches/ImportPreset.h"
#include "patches/model/PresetImport.h"
#include "shell/CloseRequest.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The "Import Patch" window: the user ticks the patch slots that the chosen
// ".prst" files go to. Import hands the pairs to the patch import; Cancel,
// and a window manager's close request, close the owner's open windows,
// this one with them.
class ImportPresetWindow : public CloseRequest::PassedOn<juce::DocumentWindow>
{
public:
    ImportPresetWindow (const juce::String& title, juce::Colour background, const juce::Array<juce::File>& files,
                        const juce::Array<int>& selectedRows, const PresetManager& presets, DialogService& dialogs,
                        PresetImport& importer, std::function<void()> closeOwnerWindows);
    ~ImportPresetWindow() override;

    void closeButtonPressed() override;

    const juce::Array<juce::File>& getFiles() const noexcept { return files; }
    ImportPreset& getContent() noexcept { return content; }

private:
    const juce::Array<juce::File> files;
    ImportPreset content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImportPresetWindow)
};
