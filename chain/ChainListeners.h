#pragma once

#include <juce_core/juce_core.h>

namespace juce
{
class ComboBox;
}
class CollectionCell;
class EffectModel;
class ZDEffectChainViewImageButton;
class ZDInputOutputView;

// The interfaces that join the chain view, its cells, node buttons and
// routing blocks with the effect browser, its lists and its parameter panel.
// Every caller keeps its listeners without duplicates and calls them from
// the last added to the first, on the message thread.

// Drags and clicks of node buttons and module cells.
class ZDEffectChainViewImageButtonListener
{
public:
    virtual ~ZDEffectChainViewImageButtonListener() = default;
    // x, y in the line layer's coordinates; mouseUp on release.
    virtual void imageButtonDragged (int x, int y, ZDEffectChainViewImageButton* button, bool mouseUp) = 0;
    // dx, dy: the pointer's distance from the press point.
    virtual void cellDragged (int dx, int dy, CollectionCell* cell, bool mouseUp) = 0;
    // Released within 2 px of the press with the left button.
    virtual void cellClicked (CollectionCell* cell) = 0;
};

// A module cell's on/off switch was clicked.
class ModulStateChangedListener
{
public:
    virtual ~ModulStateChangedListener() = default;
    virtual void modulStateChanged (CollectionCell* cell) = 0;
};

// A routing block's box changed; called after the record is written and the
// command sent, before presetEdited is broadcast. Slider edits do not call it.
class ZDInputOutputViewListener
{
public:
    virtual ~ZDInputOutputViewListener() = default;
    virtual void inputOutputChanged (ZDInputOutputView* block, juce::ComboBox* box) = 0;
};

// Choices reported by the browser's three lists (an accepted row, or the row
// to show again after a refused one) and by the parameter panel.
class ZDEffectClassifyViewListener
{
public:
    virtual ~ZDEffectClassifyViewListener() = default;
    virtual void categorySelected (EffectModel* category, int categoryNumber) = 0;
    virtual void selectCategoryRow (int row) {}
    virtual void subCategorySelected (const juce::String& categoryName, const juce::String& subCategory, int row) = 0;
    virtual void selectSubCategoryRow (int row) {}
    virtual void algorithmSelected (int categoryNumber, int listKind, const juce::String& categoryName,
                                    int algorithmCode, const juce::String& algorithmName, int row) = 0;
    virtual void selectAlgorithmRow (int row) {}
    virtual void parameterValueChanged (int parameterId, float value) {}
};
