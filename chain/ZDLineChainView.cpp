/*
 * Node buttons turn a press into a drag through the enclosing drag container and report their
 * moves to listeners. The line layer draws segments that ChainLines derives from the four node
 * fields, the view width and the scale rate. On each resize it places four invisible anchor
 * components on the ChainLines anchor boxes. showNodes compares the segment lists before and after
 * a node change, so only the area of lines that differ is repainted.
 */
#include "chain/ZDLineChainView.h"

#include "constants/ConstVar.h"
#include "widgets/PictureLoader.h"

#include <algorithm>

ZDEffectChainViewImageButton::ZDEffectChainViewImageButton() : juce::ImageButton (juce::String()) {}
ZDEffectChainViewImageButton::~ZDEffectChainViewImageButton() = default;

bool ZDEffectChainViewImageButton::anyParentDisabled() const
{
    // The walk starts at the button itself and climbs through every ancestor, so a disabled chain
    // view blocks drag reports even while the button stays enabled.
    for (auto* c = static_cast<const juce::Component*> (this); c != nullptr; c = c->getParentComponent())
        if (!c->isEnabled())
            return true;
    return false;
}

juce::Point<int> ZDEffectChainViewImageButton::dragPoint (const juce::MouseEvent& e) const
{
    // The position is in the parent's coordinates. A button at (40, 10) dragged by (15, -5)
    // reports (55, 5).
    auto p = getPosition() + e.getOffsetFromDragStart();
    // The end handles get their events from the routing block beneath.
    if (endNode)
        p += e.getMouseDownPosition();
    return p;
}

void ZDEffectChainViewImageButton::mouseDown (const juce::MouseEvent& e)
{
    // A double click on a button that carries a node goes to the callback and starts no drag. End
    // handles never take this path.
    if (e.getNumberOfClicks() == 2 && nodeType != NODE_NONE && !endNode)
    {
        if (onDoubleClick)
            onDoubleClick (this);
        return;
    }
    setState (juce::Button::buttonDown);
    // At mouse-down the drag offset is zero, so this is the button's own position; a button placed
    // left of or above its parent's origin never starts a drag.
    const auto p = getPosition() + e.getOffsetFromDragStart();
    if (p.x < 0 || p.y < 0)
        return;
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    if (container == nullptr || !isShowing())
        return;
    // The drag picture follows the scale rate: a 20 by 20 picture at rate 1.5 becomes 30 by 30.
    const float r = ConstVar::getInstance()->rate;
    auto image = loadButtonImageNormal ("home_chain_btn_source");
    if (image.isValid())
        image = image.rescaled ((int)(image.getWidth() * r), (int)(image.getHeight() * r));
    container->startDragging ("swipe", this, juce::ScaledImage (image), false);
}

void ZDEffectChainViewImageButton::mouseDrag (const juce::MouseEvent& e)
{
    if (anyParentDisabled() || !e.mouseWasDraggedSinceMouseDown())
        return;
    const auto p = dragPoint (e);
    // The loop runs backwards and rechecks the size, so a listener that removes itself or others
    // during the callback does not cause an out-of-range read.
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners.getUnchecked (i)->imageButtonDragged (p.x, p.y, this, false);
}

void ZDEffectChainViewImageButton::mouseUp (const juce::MouseEvent& e)
{
    setState (juce::Button::buttonOver);
    // The button returns to its hover state first; a release with no travel since the press then
    // reports nothing.
    if (anyParentDisabled() || e.getOffsetFromDragStart().isOrigin())
        return;
    const auto p = dragPoint (e);
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners.getUnchecked (i)->imageButtonDragged (p.x, p.y, this, true);
}

ZDLineChainView::ZDLineChainView()
{
    // The anchors are fully transparent and ignore clicks. The layer itself passes clicks only to
    // its children, so the cells above it still get their clicks.
    for (int i = 0; i < 4; ++i)
    {
        auto* anchor = anchors.add (new juce::ImageComponent());
        anchor->setAlpha (0.0f);
        anchor->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (anchor);
    }
    setInterceptsMouseClicks (false, true);
}

ZDLineChainView::~ZDLineChainView() = default;

void ZDLineChainView::resized()
{
    const auto a = ChainLines::anchors (getWidth(), ConstVar::getInstance()->rate);
    const auto place = [] (juce::Component& c, const ChainGeometry::Box& b) { c.setBounds (b.x, b.y, b.w, b.h); };
    place (*anchors[0], a.topLeft);
    place (*anchors[1], a.topRight);
    place (*anchors[2], a.bottomLeft);
    place (*anchors[3], a.bottomRight);
}

void ZDLineChainView::setNodes (const ChainLines::Nodes& n)
{
    splitNode = n.split;
    splitEntryNode = n.splitEntry;
    mixerNode = n.mixer;
    mixerExitNode = n.mixerExit;
}

void ZDLineChainView::showNodes (const ChainLines::Nodes& n)
{
    // Equal nodes return before any segments are computed, so repeated calls with unchanged nodes
    // cost nothing.
    if (n == nodes())
        return;
    const auto before = currentSegments();
    setNodes (n);
    const auto after = currentSegments();
    // One rectangle round the lines that come or go: each line on its own
    // would cut the window's repaint region into strips, and every picture
    // drawn under them is clipped strip by strip.
    bool any = false;
    float left = 0, top = 0, right = 0, bottom = 0;
    const auto addUnshared =
        [&] (const std::vector<ChainLines::Segment>& from, const std::vector<ChainLines::Segment>& other)
    {
        for (const auto& s : from)
            if (std::find (other.begin(), other.end(), s) == other.end())
            {
                // The first unshared segment seeds the box and later ones widen it. Segments
                // (10,5)-(40,5) and (20,30)-(20,60) give 10,5 to 40,60, and the expansion by the
                // line width makes that 8,3 to 42,62.
                left = any ? juce::jmin (left, s.x1, s.x2) : juce::jmin (s.x1, s.x2);
                top = any ? juce::jmin (top, s.y1, s.y2) : juce::jmin (s.y1, s.y2);
                right = any ? juce::jmax (right, s.x1, s.x2) : juce::jmax (s.x1, s.x2);
                bottom = any ? juce::jmax (bottom, s.y1, s.y2) : juce::jmax (s.y1, s.y2);
                any = true;
            }
    };
    // Both directions are needed: lines that disappeared and lines that appeared must each be
    // erased or drawn.
    addUnshared (before, after);
    addUnshared (after, before);
    // A line is smoothed at its edges: its width around it holds every pixel it touches.
    if (any)
        repaint (juce::Rectangle<float>::leftTopRightBottom (left, top, right, bottom)
                     .expanded (lineWidth)
                     .getSmallestIntegerContainer());
}

// Segments are recomputed from the current width and rate on every call. Nothing is cached, so a
// resize or rate change takes effect on the next paint.
std::vector<ChainLines::Segment> ZDLineChainView::currentSegments() const
{
    return ChainLines::segments (ChainLines::anchors (getWidth(), ConstVar::getInstance()->rate), nodes(),
                                 ConstVar::getInstance()->rate);
}

void ZDLineChainView::paint (juce::Graphics& g)
{
    juce::Path path;
    for (const auto& s : currentSegments())
        path.addLineSegment ({s.x1, s.y1, s.x2, s.y2}, lineWidth);
    // Nothing is filled when no segments exist or the repaint area misses this layer.
    if (path.isEmpty() || g.getClipBounds().isEmpty())
        return;
    g.setColour (juce::Colour (0xffd9b776));
    g.fillPath (path);
}
