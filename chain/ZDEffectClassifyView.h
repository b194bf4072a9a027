#pragma once

#include "chain/ChainListeners.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The effect browser as far as the editor screen wires it: its three lists
// (module types, categories, algorithms) and its parameter panel, each with
// its listeners, the chain's selected slot shown again on request, and the
// import of IR files it asks its owner for. The lists and panel themselves
// come with the browser.
class ZDEffectClassifyView : public juce::Component, public ZDEffectChainViewImageButtonListener
{
public:
    // One list's or the panel's listeners; an add ignores one already present.
    struct Listeners
    {
        void add (ZDEffectClassifyViewListener* l) { items.addIfNotAlreadyThere (l); }
        void remove (ZDEffectClassifyViewListener* l) { items.removeAllInstancesOf (l); }
        juce::Array<ZDEffectClassifyViewListener*> items;
    };

    ZDEffectClassifyView();
    ~ZDEffectClassifyView() override;

    void paint (juce::Graphics&) override;

    // Shows the module, category and algorithm of the chain's selected slot.
    void syncToSelectedSlot() { ++syncCount; }
    int syncCount = 0;

    void imageButtonDragged (int, int, ZDEffectChainViewImageButton*, bool) override {}
    void cellDragged (int, int, CollectionCell*, bool) override {}
    void cellClicked (CollectionCell*) override {}

    Listeners moduleTypeList, categoryList, algorithmList, parameterPanel;
    // The parameter panel's import button and the user-IR menu's import item.
    std::function<void()> onImportIR;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZDEffectClassifyView)
};
