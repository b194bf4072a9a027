#pragma once

#include "chain/ChainListeners.h"
#include "widgets/PictureLoader.h"
#include "widgets/PopupMenuLookAndFeel.h"
#include "widgets/ZDSwitch.h"

// One chain position of the chain view: the category's icon, the algorithm
// name beneath it and the module's on/off switch on top. Every press starts
// a drag through the chain view; a release within 2 px of the press with the
// left button is a click, anything else a drop. The right button opens the
// Copy / Paste / Delete menu. Listeners are told last added first.
class CollectionCell : public juce::Button, public juce::Button::Listener
{
public:
    CollectionCell();
    ~CollectionCell() override;

    void addListener (ZDEffectChainViewImageButtonListener* l);
    int getNumListeners() const noexcept { return listeners.size(); }
    void addStateListener (ModulStateChangedListener* l) { stateListeners.addIfNotAlreadyThere (l); }
    // The switch's pictures for the category; an empty slot has no switch.
    void updateSwitchImages();
    // A module in the slot whose switch is off: the tile is drawn dimmed.
    bool isBypassed() const;

    // The right-click menu, and what its choice does.
    enum MenuItem
    {
        copyItem = 1,
        pasteItem = 2,
        deleteItem = 3
    };
    juce::PopupMenu buildMenu (bool pasteEnabled);
    // Opens the menu at the pointer; a cell deleted meanwhile takes it down.
    void openMenu();
    void menuChosen (int result);
    // Whether "Paste" is offered: set by the owner from the device's flag.
    std::function<bool()> canPaste;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    void buttonClicked (juce::Button*) override;

    juce::String categoryName;
    juce::String algorithmName;
    bool selected = false;
    bool dragging = false;
    int dragStartPosition = -1;
    bool raised = false;
    std::function<void (short module)> onCopy;
    std::function<void (short position, short module)> onPaste;
    std::function<void (short position, short module)> onClear;
    std::unique_ptr<ZDSwitch> onOffSwitch;
    juce::Array<ModulStateChangedListener*> stateListeners;
    PopupMenuLookAndFeel menuLookAndFeel;
    int position = 0;
    short module = -1;
    juce::Rectangle<int> homeBounds;
    bool previewMoved = false;
    int onChainB = 0;
    juce::Array<ZDEffectChainViewImageButtonListener*> listeners;

private:
    bool menuOpen = false;
    HeldPictures pictures;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CollectionCell)
};
