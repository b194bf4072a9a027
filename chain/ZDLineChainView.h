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

    // A double click on a split or mixer of chain A.
    void setOnDoubleClick (std::function<void (ZDEffectChainViewImageButton*)> f) { onDoubleClick = std::move (f); }

    // Only draggable buttons move nodes.
    bool isDraggable() const noexcept { return draggable; }
    void setDraggable (bool d) noexcept { draggable = d; }
    // 0..8, the button's place in the chain view's array.
    int getIndex() const noexcept { return index; }
    void setIndex (int i) noexcept { index = i; }
    // The node position (1..7) the button stands on.
    int getNodePosition() const noexcept { return nodePosition; }
    void setNodePosition (int p) noexcept { nodePosition = p; }
    // The node it carries, NODE_NONE when none.
    ZDEffectChainView_NodeType getNodeType() const noexcept { return nodeType; }
    void setNodeType (ZDEffectChainView_NodeType t) noexcept { nodeType = t; }
    // One of chain B's two end handles.
    bool isEndNode() const noexcept { return endNode; }
    void setEndNode (bool e) noexcept { endNode = e; }

private:
    bool anyParentDisabled() const;

    juce::Array<ZDEffectChainViewImageButtonListener*> listeners;
    bool draggable = false;
    int index = 0;
    int nodePosition = 1;
    ZDEffectChainView_NodeType nodeType = NODE_NONE;
    bool endNode = false;
    std::function<void (ZDEffectChainViewImageButton*)> onDoubleClick;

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

    // The node fields; the caller repaints.
    void setNodes (const ChainLines::Nodes& n);
    // The node fields, with a repaint of the lines that come or go: the
    // layer covers the whole chain view, and a full repaint would redraw
    // every cell and block above it.
    void showNodes (const ChainLines::Nodes& n);
    void setSplitNode (int p) noexcept { splitNode = p; }
    void setSplitEntryNode (int p) noexcept { splitEntryNode = p; }
    void setMixerNode (int p) noexcept { mixerNode = p; }
    void setMixerExitNode (int p) noexcept { mixerExitNode = p; }
    int getSplitNode() const noexcept { return splitNode; }
    int getSplitEntryNode() const noexcept { return splitEntryNode; }
    int getMixerNode() const noexcept { return mixerNode; }
    int getMixerExitNode() const noexcept { return mixerExitNode; }

    // A node drag's release has been handled over a node button.
    bool isDropHandled() const noexcept { return dropHandled; }
    void setDropHandled (bool h) noexcept { dropHandled = h; }

private:
    static constexpr float lineWidth = 2.0f;

    int splitNode = -1;
    int splitEntryNode = 1;
    int mixerNode = -1;
    int mixerExitNode = 7;
    bool dropHandled = false;
    // Top-left, top-right, bottom-left, bottom-right; never drawn.
    juce::OwnedArray<juce::ImageComponent> anchors;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZDLineChainView)
};
