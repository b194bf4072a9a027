/*
 * Builds the split and mixer editor: a dimming window around a panel. The panel's controls are
 * created from NodeAdjust's control list for the node type and split mode, with values loaded from
 * the edit buffer. Slider moves, mode changes and resets ask NodeAdjust for an optional request
 * and send only when one comes back: straight to the engine for a mode change, through HostEdits
 * otherwise. Mode changes and resets then rebuild the controls in a posted task. All sizes are
 * unscaled figures passed through cut.
 */
#include "chain/ZDNodeAdjustWindow.h"

#include "chain/model/NodeAdjustRules.h"
#include "constants/ConstVar.h"
#include "device/context/DeviceContext.h"
#include "device/reports/HostEdits.h"
#include "effects/model/ValueText.h"
#include "widgets/PictureLoader.h"

namespace
{
// Truncates after scaling: 50 at rate 1.5 gives 75, and at 1.25 gives 62.
int cut (double v) { return (int)(v * scaleRate()); }

// One picture name serves all three states; the loader picks the normal, hovering and clicked
// variants.
void setTrio (juce::ImageButton& b, const juce::String& name)
{
    b.setImages (true, true, true, loadButtonImageNormal (name), 1.0f, {}, loadButtonImageHovering (name), 1.0f, {},
                 loadButtonImageClick (name), 1.0f, {});
}

juce::Label* styledLabel (const juce::String& text)
{
    // The caller takes ownership of the returned label, here always into a unique_ptr.
    auto* label = new juce::Label ({}, text);
    label->setFont (juce::Font (10 * scaleRate(), juce::Font::bold));
    label->setJustificationType (juce::Justification::centredLeft);
    label->setEditable (false);
    label->setColour (juce::Label::textColourId, juce::Colour (0xff96897d));
    return label;
}
} // namespace

juce::String ZDSlider_Node::getTextFromValue (double value) { return NodeAdjust::valueText (paramName, value); }
double ZDSlider_Node::getValueFromText (const juce::String& text)
{
    return typedValue ({}, text).value_or (getValue());
}

//==============================================================================
ZDNodeAdjustView::ZDNodeAdjustView (DeviceContext& d, ZDEffectChainView_NodeType type) : nodeType (type), device (d)
{
    comboLookAndFeel.setPlainFill (juce::Colour (0xff42403d));
    comboLookAndFeel.setButtonFontHeight (10);
    sliderLookAndFeel.setPictures (loadPicture ("settings-eq/node_slider_bg.png"),
                                   loadPicture ("settings-eq/node_slider.png"));
}

// Mode -2 only clears. The look-and-feel members are declared after the controls and would
// otherwise be destroyed first, so the controls are deleted here while their looks still exist.
ZDNodeAdjustView::~ZDNodeAdjustView() { getControSlider (-2); }

int ZDNodeAdjustView::numSliders() const
{
    // Counts the filled slots: 0 after a clear, otherwise the number of built controls up to 7.
    int n = 0;
    for (auto& s : paramSliders)
        n += s != nullptr ? 1 : 0;
    return n;
}

void ZDNodeAdjustView::getControSlider (short mode)
{
    // Children are detached before the objects are deleted, so the panel never holds a pointer to
    // a deleted child.
    removeAllChildren();
    // The looks go before the controls that use them are gone.
    modeLabel.reset();
    modeBox.reset();
    resetButton.reset();
    for (auto& s : paramSliders)
        s.reset();
    for (auto& l : paramLabels)
        l.reset();
    if (mode == -2)
        return;

    // The edit buffer supplies each slider's starting value.
    auto& patch = device.getPresets().getEditBuffer();
    if (nodeType == NODE_SPLIT)
    {
        modeLabel.reset (styledLabel (TRANS ("Mode")));
        addAndMakeVisible (*modeLabel);
        modeBox = std::make_unique<juce::ComboBox>();
        modeBox->addItem (TRANS ("MODE I"), 1);
        modeBox->addItem (TRANS ("MODE II"), 2);
        modeBox->addListener (this);
        modeBox->setJustificationType (juce::Justification::centred);
        modeBox->setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff232120));
        modeBox->setLookAndFeel (&comboLookAndFeel);
        // A stored mode the editor does not know selects nothing.
        if (NodeAdjust::isSplitMode (mode))
            modeBox->setSelectedId (mode + 1, juce::dontSendNotification);
        addAndMakeVisible (*modeBox);
    }

    // Slot p reads the p-th entry of the split or mixer parameter list, so the control list and
    // the field list must be in the same order.
    const auto& field = nodeType == NODE_SPLIT ? PatchRecord::splitParams : PatchRecord::mixerParams;
    const auto list = NodeAdjust::controls (nodeType, mode);
    // Controls beyond the seven slots are dropped.
    for (size_t p = 0; p < list.size() && p < paramSliders.size(); ++p)
    {
        const auto& c = list[p];
        paramLabels[p].reset (styledLabel (TRANS (c.text)));
        addAndMakeVisible (*paramLabels[p]);
        auto slider = std::make_unique<ZDSlider_Node> ((int)p, c.text);
        slider->setSliderStyle (juce::Slider::LinearHorizontal);
        slider->setTextBoxStyle (juce::Slider::TextBoxRight, false, cut (50), cut (15));
        slider->setLookAndFeel (&sliderLookAndFeel);
        // A step of 1 keeps values whole.
        slider->setRange (c.minimum, c.maximum, 1);
        // Loading without notification keeps the build from sending edits back to the unit.
        slider->setValue (patch.getFloat (field.at ((int)p)), juce::dontSendNotification);
        slider->addListener (this);
        addAndMakeVisible (*slider);
        paramSliders[p] = std::move (slider);
    }

    resetButton = std::make_unique<juce::ImageButton>();
    // The picture carries its word: the Chinese interface takes its twin.
    setTrio (*resetButton, juce::translate ("settings_split_btn_reset"));
    resetButton->onClick = [this] { resetValues(); };
    addAndMakeVisible (*resetButton);
    // The new controls are laid out at once; resized reads nodeType and splitMode, which are
    // already set.
    resized();
}

void ZDNodeAdjustView::showNode (ZDEffectChainView_NodeType type, short mode)
{
    nodeType = type;
    // splitMode is stored before the build because resized picks the split layout from it.
    splitMode = mode;
    getControSlider (mode);
}

void ZDNodeAdjustView::rebuildLater()
{
    // The control whose callback is running is among those a rebuild deletes.
    juce::WeakReference<ZDNodeAdjustView> self (this);
    device.getManager().getScheduler().post (
        [self]
        {
            if (auto* view = self.get())
                view->getControSlider (view->splitMode);
        });
}

void ZDNodeAdjustView::comboBoxChanged (juce::ComboBox* box)
{
    // Turns an id back into a mode: id 2 gives mode 1, and no selection (id 0) gives -1.
    // NodeAdjust::changeMode decides whether anything is sent.
    const int mode = box->getSelectedId() - 1;
    auto& patch = device.getPresets().getEditBuffer();
    const auto request = NodeAdjust::changeMode (patch, mode);
    if (!request)
        return;
    // The mode is kept only when a request exists, so a refused change leaves the layout as it
    // was.
    splitMode = (short)mode;
    rebuildLater();
    device.getEngine().send (*request);
}

void ZDNodeAdjustView::sliderValueChanged (juce::Slider* s)
{
    // Only node sliders carry a parameter index; any other slider is ignored.
    auto* slider = dynamic_cast<ZDSlider_Node*> (s);
    if (slider == nullptr)
        return;
    const auto request = NodeAdjust::setValue (device.getPresets().getEditBuffer(), nodeType, slider->getParamIndex(),
                                               (float)slider->getValue());
    if (!request)
        return;
    HostEdits (device.getEngine(), device.getPresets()).send (*request);
}

void ZDNodeAdjustView::resetValues()
{
    // The reset applies to the mode that is showing.
    const auto request = NodeAdjust::reset (device.getPresets().getEditBuffer(), nodeType, splitMode);
    if (!request)
        return;
    HostEdits (device.getEngine(), device.getPresets()).send (*request);
    // The rebuild reloads every slider from the edit buffer, so the panel shows the reset values.
    rebuildLater();
}

void ZDNodeAdjustView::paint (juce::Graphics& g)
{
    const float r = scaleRate();
    const int w = getWidth(), h = getHeight();
    g.fillAll (juce::Colour (0xff1a1a18));
    g.setColour (juce::Colour (0xff48433d));
    // The title band is 30 scaled units tall, inset 2 pixels from the edges.
    g.fillRect (2, 2, w - 4, (int)(30 * r));
    juce::Path outline;
    outline.startNewSubPath (0, 0);
    outline.lineTo (0, (float)h);
    outline.lineTo ((float)w, (float)h);
    outline.lineTo ((float)w, 0);
    outline.closeSubPath();
    g.setColour (juce::Colour (0xffd9b776));
    g.strokePath (outline, juce::PathStrokeType (2.0f));
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (12 * r));
    g.drawText (nodeType == NODE_SPLIT ? TRANS ("Source: Split") : TRANS ("Source: Mixer"), 9, 2, w - 34, (int)(30 * r),
                juce::Justification::centredLeft, true);
}

void ZDNodeAdjustView::resized()
{
    const auto place = [] (juce::Component* c, double x, double y, double w, double h)
    {
        if (c != nullptr)
            c->setBounds (cut (x), cut (y), cut (w), cut (h));
    };
    // The mixer uses seven fixed rows; only the first label is narrower, at 60 units instead of
    // 70.
    if (nodeType == NODE_MIXER)
    {
        const double ys[] = {45, 76, 115, 146, 186, 225, 264};
        for (int p = 0; p < 7; ++p)
        {
            place (paramLabels[(size_t)p].get(), 5, ys[p], p == 0 ? 60 : 70, 20);
            place (paramSliders[(size_t)p].get(), 65, ys[p], 185, 20);
        }
        place (resetButton.get(), 90, 305, 80, 24);
        return;
    }
    place (modeLabel.get(), 5, 45, 60, 20);
    place (modeBox.get(), 75, 45, 80, 20);
    // Split mode 0 uses two rows; any other value, -1 included, uses the four-row layout and the
    // lower reset position (210 rather than 188).
    const bool two = splitMode != 0;
    const double one[] = {86, 137}, four[] = {80, 107, 147, 172};
    for (int p = 0; p < 4; ++p)
    {
        // In the two-row layout, slots 2 and 3 would go to y 0; place skips them when those slots
        // are empty.
        const double y = two ? four[p] : (p < 2 ? one[p] : 0);
        place (paramLabels[(size_t)p].get(), 5, y, 60, 20);
        place (paramSliders[(size_t)p].get(), 65, y, 185, 20);
    }
    place (resetButton.get(), 90, two ? 210 : 188, 80, 24);
}

//==============================================================================
ZDNodeAdjustWindow::ZDNodeAdjustWindow (DeviceContext& device, ZDEffectChainView_NodeType type) : nodeType (type)
{
    setTrio (closeButton, "close");
    closeButton.onClick = [this]
    {
        if (auto* parent = getParentComponent())
            parent->removeChildComponent (this);
    };
    content = std::make_unique<ZDNodeAdjustView> (device, type);
    // The starting mode always comes from the edit buffer's split-mode field, even for a mixer,
    // which ignores it.
    content->showNode (type, (short)device.getPresets().getEditBuffer().get (PatchRecord::splitMode));
    addAndMakeVisible (*content);
    addAndMakeVisible (closeButton);
}

ZDNodeAdjustWindow::~ZDNodeAdjustWindow() = default;

void ZDNodeAdjustWindow::paint (juce::Graphics& g) { g.fillAll (juce::Colour (0x88000000)); }

void ZDNodeAdjustWindow::resized()
{
    const float r = scaleRate();
    // The panel is 260 wide and 245 (split) or 350 (mixer) tall before scaling, centred. In an 800
    // by 600 window at rate 1, a split panel sits at x 270, y 177.
    const int h = nodeType == NODE_SPLIT ? 245 : 350;
    const double panelY = (getHeight() - h * r) * 0.5;
    content->setBounds ((int)((getWidth() - 260 * r) * 0.5), (int)panelY, (int)(260 * r), (int)(h * r));
    // The close button sits 40 unscaled pixels in from the panel's right edge: at x 490 in the
    // example above.
    closeButton.setBounds (content->getRight() - 40, (int)(panelY + 6 * r), (int)(20 * r), (int)(20 * r));
}

void ZDNodeAdjustWindow::showNode (ZDEffectChainView_NodeType type, short mode)
{
    nodeType = type;
    content->showNode (type, mode);
    // The panel height depends on the node type, so the layout is redone.
    resized();
}
