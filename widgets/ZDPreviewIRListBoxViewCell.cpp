/*
 * Implements the tick-box list cell. forRow reuses or replaces the component a list hands back and
 * sets its row and tick. A click on the tick flips the button's on flag and calls onTickChanged.
 * Pictures follow that flag through setTickImages, which remembers the last shown state in
 * shownTick, so repeated calls, including those from paint, load nothing again.
 */
#include "widgets/ZDPreviewIRListBoxViewCell.h"

#include "constants/ConstVar.h"
#include "widgets/PictureLoader.h"

ZDPreviewIRListBoxViewCell::ZDPreviewIRListBoxViewCell() : selectButton (std::make_unique<ZDImageButton>())
{
    addAndMakeVisible (*selectButton);
    selectButton->onClick = [this] { onSelectButtonClicked(); };
    // The list under the cell selects the row on a click beside the tick.
    setInterceptsMouseClicks (false, true);
    setTickImages();
}

ZDPreviewIRListBoxViewCell::~ZDPreviewIRListBoxViewCell() = default;

ZDPreviewIRListBoxViewCell*
ZDPreviewIRListBoxViewCell::forRow (juce::Component* existing, int row, bool ticked,
                                    std::function<void (ZDPreviewIRListBoxViewCell*)> onTickChanged)
{
    auto* cell = dynamic_cast<ZDPreviewIRListBoxViewCell*> (existing);
    if (cell == nullptr)
    {
        delete existing;
        cell = new ZDPreviewIRListBoxViewCell();
        // A reused cell keeps the callback it was first given; the one passed on a reuse is
        // dropped.
        cell->onTickChanged = std::move (onTickChanged);
    }
    cell->rowNumber = row;
    // setOn sets only the flag; updateButtonImages then picks the matching pictures.
    cell->selectButton->setOn (ticked);
    cell->updateButtonImages();
    return cell;
}

void ZDPreviewIRListBoxViewCell::setShownTicks (juce::ListBox& list, int numRows, bool ticked)
{
    for (int row = 0; row < numRows; ++row)
        if (auto* cell = dynamic_cast<ZDPreviewIRListBoxViewCell*> (list.getComponentForRowNumber (row)))
            cell->setTicked (ticked);
}

void ZDPreviewIRListBoxViewCell::setTicked (bool ticked)
{
    selectButton->setOn (ticked);
    updateButtonImages();
}

void ZDPreviewIRListBoxViewCell::setTickImages()
{
    // Setting pictures repaints the button; paint comes here too.
    if (shownTick == (int)selectButton->isOn())
        return;
    shownTick = (int)selectButton->isOn();
    const auto none = juce::Colours::transparentBlack;
    const juce::String normal = selectButton->isOn() ? "btn_selected_nor" : "btn_select_nor";
    const juce::String lit = selectButton->isOn() ? "btn_selected" : "btn_select";
    selectButton->setImages (true, true, true, loadButtonImageNormal (normal), 1.0f, none,
                             loadButtonImageHovering (lit), 1.0f, none, loadButtonImageClick (lit), 1.0f, none, 0.0f);
}

void ZDPreviewIRListBoxViewCell::updateButtonImages()
{
    setTickImages();
    // Only the size is set, so the button keeps the position given in resized.
    selectButton->setSize (scaled (18), scaled (18));
}

void ZDPreviewIRListBoxViewCell::paint (juce::Graphics&) { updateButtonImages(); }

void ZDPreviewIRListBoxViewCell::resized()
{
    selectButton->setBounds (scaled (5), scaled (6), scaled (18), scaled (18));
}

void ZDPreviewIRListBoxViewCell::onSelectButtonClicked()
{
    selectButton->setOn (!selectButton->isOn());
    setTickImages();
    // After a click the button is sized to 60% of the cell height; the next paint sets it back to
    // 18 scaled units through updateButtonImages.
    const int side = (int)(getHeight() * 0.6);
    selectButton->setSize (side, side);
    if (onTickChanged)
        onTickChanged (this);
}
