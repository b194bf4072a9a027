#pragma once

#include "device/stores/ZDIRManager.h"
#include "shell/DialogService.h"
#include "widgets/TextButtonLooks.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"
#include "widgets/ZDPreviewIRListBoxViewCell.h"
#include "widgets/model/TickedSlots.h"

// What the slot dialog works with: the IR names it lists and the dialogs its
// alerts go through. The owner outlives the dialog.
struct SelectIRFileServices
{
    const ZDIRManager& irs;
    DialogService& dialogs;
};

// The content of " Load IR": the 50 user IR slots, each with a tick; the
// user ticks one slot per chosen audio file, and Load IR pairs the slots in
// ascending order with the files in their order.
class SelectIRFile : public juce::Component, public juce::ListBoxModel
{
public:
    SelectIRFile (const juce::Array<juce::File>& files, SelectIRFileServices services);
    ~SelectIRFile() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;

    // The row's text: " 01", seven blanks, then the slot's stored name (its
    // first 16 bytes, printable ones only).
    juce::String rowText (int row) const;

    // Run by Load IR with the sorted slot entries and their files.
    void setLoadRequested (std::function<void (juce::Array<short>, juce::Array<juce::File>)> f)
    {
        loadRequested = std::move (f);
    }
    // Run by Cancel.
    void setCloseRequested (std::function<void()> f) { closeRequested = std::move (f); }

    static constexpr int numSlots = ZDIRManager::numUserIRs;

    const juce::Array<juce::File>& getFiles() const noexcept { return files; }
    // The ticked slot entries (0..49).
    const TickedSlots& getChosenSlots() const noexcept { return chosenSlots; }

    // The children, for tests.
    juce::ListBox& getSlotList() noexcept { return slotList; }
    juce::Label& getCounterLabel() noexcept { return counterLabel; }
    juce::Label& getWarningLabel() noexcept { return warningLabel; }
    juce::Button& getAllSelectButton() noexcept { return allSelectButton; }
    juce::Button& getCancelButton() noexcept { return cancelButton; }
    juce::Button& getLoadIRButton() noexcept { return loadIRButton; }

private:
    void onCancelClicked();
    void onLoadIRClicked();
    void onAllSelectClicked();
    void onIRSlotToggled (ZDPreviewIRListBoxViewCell* cell);
    void updateFeedback();

    std::function<void (juce::Array<short>, juce::Array<juce::File>)> loadRequested;
    std::function<void()> closeRequested;
    juce::ListBox slotList;
    const juce::Array<juce::File> files;
    TickedSlots chosenSlots{numSlots};
    SelectIRFileTextButtonLook buttonLook;
    juce::Label promptLabel, counterLabel, warningLabel;
    juce::ToggleButton allSelectButton;
    juce::ImageButton cancelButton, loadIRButton;
    ZDAlertWindowLookAndFeel alertLook;
    const ZDIRManager& irs;
    DialogService& dialogs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SelectIRFile)
};
