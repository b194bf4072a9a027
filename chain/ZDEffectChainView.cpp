#include "chain/ZDEffectChainView.h"

#include "constants/ConstVar.h"

CollectionCell::CollectionCell (int slot) : slotIndex (slot) {}
CollectionCell::~CollectionCell() = default;

void CollectionCell::addListener (ZDEffectChainViewImageButtonListener* listener)
{
    listeners.addIfNotAlreadyThere (listener);
}

void CollectionCell::removeListener (ZDEffectChainViewImageButtonListener* listener) { listeners.removeAllInstancesOf (listener); }

void CollectionCell::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat().reduced (1.0f);
    g.setColour (juce::Colour (selected ? 0xff5a4e37 : 0xff2c2a27));
    g.fillRoundedRectangle (area, scaledf (4));
    g.setColour (juce::Colour (selected ? 0xffd9b776 : 0xff6b5f4a));
    g.drawRoundedRectangle (area, scaledf (4), 1.0f);
}

void CollectionCell::mouseUp (const juce::MouseEvent& e)
{
    if (!e.mods.isLeftButtonDown() || e.getDistanceFromDragStart() > 2)
        return;
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners.getUnchecked (i)->cellClicked (this);
}

ZDEffectChainView::ZDEffectChainView()
{
    for (int i = 0; i < numCells; ++i)
        addAndMakeVisible (cells.add (new CollectionCell (i)));
}

ZDEffectChainView::~ZDEffectChainView() = default;

CollectionCell* ZDEffectChainView::findSelectedCell() const
{
    for (auto* cell : cells)
        if (cell->selected)
            return cell;
    return nullptr;
}

void ZDEffectChainView::paint (juce::Graphics& g)
{
    // The chain's line from input to output, under the cells.
    g.setColour (juce::Colour (0xff6b5f4a));
    const float y = (float)getHeight() * 0.5f;
    g.drawLine (scaledf (10), y, (float)getWidth() - scaledf (10), y, scaledf (2));
}

void ZDEffectChainView::resized()
{
    const int size = scaled (44), gap = scaled (10);
    const int rowWidth = numCells * size + (numCells - 1) * gap;
    int x = (getWidth() - rowWidth) / 2;
    const int y = (getHeight() - size) / 2;
    for (auto* cell : cells)
    {
        cell->setBounds (x, y, size, size);
        x += size + gap;
    }
}
