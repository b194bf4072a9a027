#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor screen's place holder until the editor arrives: it carries what
// the main component and the connection road use of it and shows the current
// patch's number, so the road's end can be seen.
class MainView : public juce::Component
{
public:
    MainView();
    ~MainView() override;

    void paint (juce::Graphics&) override;

    // Closes every secondary window the editor has open.
    void closeOpenWindows();
    // An export's read of unloaded patches ended: the export goes on.
    void exportPresetChoose (juce::Component* caller = nullptr, bool fromButton = true);

    // Patches written by an import that has not finished.
    juce::Array<int> importedPatches;
    // What the next patch-settings download is for: 1 CTRL/EXP, 2 save.
    int patchSettingsAction = 0;

    // What the shell asked of it, for the development build and tests.
    int closeOpenWindowsCalls = 0;
    int exportPresetChooseCalls = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainView)
};
