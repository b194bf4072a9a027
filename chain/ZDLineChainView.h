#pragma once

#include "chain/ChainListeners.h"
#include "chain/model/ChainGeometry.h"
#include "chain/model/ChainLayout.h"
#include "chain/model/ChainLines.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A node button of the chain view: 0..6 mark the split or mixer on node
// positions 1..7 of chain A, 7 and 8 are invisible handles on chain B's input
// and output ends (their routing blocks pass their mouse events on to them).
// Presses start a drag through the chain view; drags and releases with travel
// are reported to the listeners, last added first.
class ZDEffectChainViewImageButton : public juce::ImageButton
{
public:
    ZDEffectChainViewImageButton();
    ~ZDEffectChainViewImageButton() override;

    void addListener (ZDEffectChainViewImageButtonListener* l) { listeners.addIfNotAlreadyThere (l); }

    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    // The point a drag report carries, in the line layer's coordinates.
    juce::Point<int> dragPoint (const juce::MouseEvent& e) const;

    juce::Array<ZDEffectChainViewImageButtonListener*> listeners;
    bool draggable = false;
    int index = 0;
    int nodePosition = 1;
    ZDEffectChainView_NodeType nodeType = NODE_NONE;
    bool isEndNode = false;
    std::function<void (ZDEffectChainViewImageButton*)> onDoubleClick;

private:
    bool anyParentDisabled() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZDEffectChainViewImageButton)
};

// The layer behind the cells: chain A's and chain B's lines and the split
// and mixer connectors, drawn from the four node fields (segments from
// ChainLines). The node buttons are its children.
class ZDLineChainView : public juce::Component
{
public:
    ZDLineChainView();
    ~ZDLineChainView() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    ChainLines::Nodes nodes() const { return {splitNode, splitEntryNode, mixerNode, mixerExitNode}; }
    std::vector<ChainLines::Segment> currentSegments() const;

    int splitNode = -1;
    int splitEntryNode = 1;
    int mixerNode = -1;
    int mixerExitNode = 7;
    bool dropHandled = false;
    // Top-left, top-right, bottom-left, bottom-right; never drawn.
    juce::OwnedArray<juce::ImageComponent> anchors;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZDLineChainView)
};
