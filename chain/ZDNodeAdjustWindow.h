#pragma once

#include "chain/model/ChainLayout.h"
#include "widgets/LinearSliderLooks.h"
#include "widgets/NoBordsLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

class DeviceContext;

// A node slider: its parameter index and the control text, which decides
// how the value reads ("L20", "Center", "Reverse").
class ZDSlider_Node : public juce::Slider
{
public:
    ZDSlider_Node (int index, const juce::String& name) : paramIndex (index), paramName (name) {}

    juce::String getTextFromValue (double value) override;
    // A typed text that says no number keeps the value.
    double getValueFromText (const juce::String& text) override;

    int getParamIndex() const noexcept { return paramIndex; }
    const juce::String& getParamName() const noexcept { return paramName; }

private:
    int paramIndex = 0;
    juce::String paramName;
};

// The split or mixer editor's panel: the split's mode and its two or four
// sliders, or the mixer's seven, and the reset button. Every change goes
// into the edit buffer and to the unit at once. Its controls are rebuilt
// from the edit buffer on every opening, mode change and reset; a rebuild
// asked for from a control's own callback waits until that has returned.
class ZDNodeAdjustView : public juce::Component, public juce::Slider::Listener, public juce::ComboBox::Listener
{
public:
    ZDNodeAdjustView (DeviceContext& device, ZDEffectChainView_NodeType type);
    ~ZDNodeAdjustView() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void comboBoxChanged (juce::ComboBox*) override;
    void sliderValueChanged (juce::Slider*) override;

    // Removes the controls and builds those of the node and the mode.
    void getControSlider (short mode);
    // The reset button's work.
    void resetValues();
    int numSliders() const;

    // Shows the controls of a node and a split mode (the owner's reuse of the panel).
    void showNode (ZDEffectChainView_NodeType type, short mode);
    short getSplitMode() const noexcept { return splitMode; }
    // Null while the node or the mode has no such control.
    juce::ComboBox* getModeBox() const noexcept { return modeBox.get(); }
    juce::ImageButton* getResetButton() const noexcept { return resetButton.get(); }
    ZDSlider_Node* getSlider (int p) const noexcept { return paramSliders[(size_t)p].get(); }

private:
    void rebuildLater();

    short splitMode = -1;
    std::unique_ptr<juce::Label> modeLabel;
    std::unique_ptr<juce::ComboBox> modeBox;
    std::unique_ptr<juce::ImageButton> resetButton;
    std::array<std::unique_ptr<juce::Label>, 7> paramLabels;
    std::array<std::unique_ptr<ZDSlider_Node>, 7> paramSliders;
    ZDEffectChainView_NodeType nodeType;
    ZDLinearSliderLookAndFeel sliderLookAndFeel;
    NoBordsLookAndFeel comboLookAndFeel;

    DeviceContext& device;
    JUCE_DECLARE_WEAK_REFERENCEABLE (ZDNodeAdjustView)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZDNodeAdjustView)
};

// The node editor: a veil over the editor screen with the panel in its
// middle and a close button that only takes it off the screen.
class ZDNodeAdjustWindow : public juce::Component
{
public:
    ZDNodeAdjustWindow (DeviceContext& device, ZDEffectChainView_NodeType type);
    ~ZDNodeAdjustWindow() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Shows the panel of another node, or of the node again with a mode.
    void showNode (ZDEffectChainView_NodeType type, short mode);
    ZDNodeAdjustView& getContent() const noexcept { return *content; }

private:
    juce::ImageButton closeButton;
    std::unique_ptr<ZDNodeAdjustView> content;
    ZDEffectChainView_NodeType nodeType;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZDNodeAdjustWindow)
};
