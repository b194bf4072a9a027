#pragma once

#include "chain/ChainListeners.h"

#include <juce_gui_basics/juce_gui_basics.h>

// One module cell of the chain view: the chain slot it shows (below 0 for
// none) and whether it is the selected one. Reports clicks to its listeners.
class CollectionCell : public juce::Component
{
public:
    explicit CollectionCell (int slot);
    ~CollectionCell() override;

    // A listener already present is not added again.
    void addListener (ZDEffectChainViewImageButtonListener* listener);
    void removeListener (ZDEffectChainViewImageButtonListener* listener);
    int getNumListeners() const noexcept { return listeners.size(); }

    void paint (juce::Graphics&) override;
    void mouseUp (const juce::MouseEvent&) override;

    bool selected = false;
    int slotIndex = -1;

private:
    juce::Array<ZDEffectChainViewImageButtonListener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CollectionCell)
};

// The chain view of the current patch, as far as the editor screen wires
// it: its owner (told with command messages), its twelve module cells and
// its place among the browser's listeners. The chain's drawing and editing
// come with the chain view itself.
class ZDEffectChainView : public juce::Component, public ZDEffectClassifyViewListener
{
public:
    static constexpr int numCells = 12;
    // What the view posts to its owner after a module slot was pasted or cleared.
    static constexpr int MSG_SYNC_EFFECT_BROWSER = 239;

    ZDEffectChainView();
    ~ZDEffectChainView() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // The first selected cell, or null.
    CollectionCell* findSelectedCell() const;

    void categorySelected (EffectModel*, int) override {}
    void subCategorySelected (const juce::String&, const juce::String&, int) override {}
    void algorithmSelected (int, int, const juce::String&, int, const juce::String&, int) override {}

    juce::Component* ownerView = nullptr;
    juce::OwnedArray<CollectionCell> cells;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZDEffectChainView)
};
