#pragma once

#include "shell/DialogService.h"
#include "widgets/TextButtonLooks.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"
#include "widgets/ZDPreviewIRListBoxViewCell.h"
#include "widgets/model/TickedSlots.h"

#include <juce_gui_basics/juce_gui_basics.h>

class PresetManager;

// The content of the "Import Patch" window: the 300 patch slots with a tick
// each, a tally of ticked slots against the chosen files, and the pairing of
// the ticked slots, in ascending order, with the files in their order. It
// reads the stored patch names only to paint them and sends nothing.
class ImportPreset : public juce::Component, public juce::ListBoxModel
{
public:
    ImportPreset (const juce::Array<juce::File>& files, const juce::Array<int>& initialTargets,
                  const PresetManager& presets, DialogService& dialogs);
    ~ImportPreset() override;

    // Set by the owner; an unset one leaves its button doing nothing.
    void setOnCancel (std::function<void()> f) { onCancel = std::move (f); }
    void setOnImport (std::function<void (juce::Array<short> targets, juce::Array<juce::File> files)> f)
    {
        onImport = std::move (f);
    }

    void paint (juce::Graphics&) override;
    void resized() override;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;
    void listBoxItemClicked (int, const juce::MouseEvent&) override {}

    // The row as a slot ("P00-1") and the patch name as the row shows them.
    static juce::String slotText (int row);
    juce::String nameText (int row) const;

    const juce::Array<juce::File>& getFiles() const noexcept { return files; }
    // The ticked rows.
    const TickedSlots& getSelectedTargets() const noexcept { return selectedTargets; }

    // The count, the warning and the Import button follow the ticks.
    void refreshSummary();
    void onTickChanged (ZDPreviewIRListBoxViewCell* cell);
    void onAllSelectClicked();
    void onImportClicked();

    // The children, for tests.
    juce::ListBox& getTargetList() noexcept { return targetList; }
    juce::Label& getCountLabel() noexcept { return countLabel; }
    juce::Label& getWarningLabel() noexcept { return warningLabel; }
    juce::Button& getAllSelectButton() noexcept { return allSelectButton; }
    juce::Button& getImportButton() noexcept { return importButton; }
    juce::Button& getCancelButton() noexcept { return cancelButton; }

private:
    struct DialogBox : juce::Component
    {
        void paint (juce::Graphics&) override;
    };

    std::function<void()> onCancel;
    std::function<void (juce::Array<short> targets, juce::Array<juce::File> files)> onImport;
    const juce::Array<juce::File> files;
    TickedSlots selectedTargets;
    const PresetManager& presets;
    DialogService& dialogs;
    SelectIRFileTextButtonLook toggleLook;
    ZDAlertWindowLookAndFeel alertLook;
    int firstScrollRow = -1;
    juce::Label titleLabel, messageLabel, countLabel;
    juce::ListBox targetList;
    juce::ToggleButton allSelectButton{TRANS ("All Select")};
    juce::ImageButton importButton, cancelButton;
    DialogBox dialogBox;
    juce::Label warningLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImportPreset)
};
