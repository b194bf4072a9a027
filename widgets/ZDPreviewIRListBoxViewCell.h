#pragma once

#include "widgets/ZDSwitch.h"

#include <functional>
#include <memory>

// A list row with a tick box: the rows of the IR file list, of the IR slot
// list and of the patch import list. The row's model keeps which rows are
// ticked; the cell only shows it and reports a click on its tick. The cell
// lets clicks beside the tick through to the list, which selects the row.
class ZDPreviewIRListBoxViewCell : public juce::Component
{
public:
    ZDPreviewIRListBoxViewCell();
    ~ZDPreviewIRListBoxViewCell() override;

    // The cell a list model returns for a row: the existing component when it
    // is a cell (another component is deleted), else a new cell given
    // onTickChanged. The tick is always set from `ticked`, so a reused cell
    // never shows the tick of the row it showed before.
    static ZDPreviewIRListBoxViewCell* forRow (juce::Component* existing, int row, bool ticked,
                                               std::function<void (ZDPreviewIRListBoxViewCell*)> onTickChanged);

    // Ticks or clears the cells the list shows now (the others are built
    // from their model when they scroll in).
    static void setShownTicks (juce::ListBox& list, int numRows, bool ticked);

    bool isTicked() const noexcept { return selectButton->isOn(); }
    // Sets the tick and its pictures; nothing is told.
    void setTicked (bool ticked);

    // Picks the tick's pictures from its state; the tick keeps its place and
    // is 18 x 18 at the current scale.
    void updateButtonImages();

    void paint (juce::Graphics&) override;
    void resized() override;

    // Run with the cell after a click has flipped its tick.
    void setOnTickChanged (std::function<void (ZDPreviewIRListBoxViewCell*)> callback)
    {
        onTickChanged = std::move (callback);
    }
    // The tick button, for clicking it.
    ZDImageButton& getSelectButton() noexcept { return *selectButton; }
    // The list row the cell shows now.
    int getRowNumber() const noexcept { return rowNumber; }

private:
    std::function<void (ZDPreviewIRListBoxViewCell*)> onTickChanged;
    const std::unique_ptr<ZDImageButton> selectButton;
    int rowNumber = 0;

    void onSelectButtonClicked();
    void setTickImages();

    int shownTick = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZDPreviewIRListBoxViewCell)
};
