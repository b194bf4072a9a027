#pragma once

#include "chain/ChainListeners.h"
#include "widgets/PictureLoader.h"
#include "widgets/PopupMenuLookAndFeel.h"
#include "widgets/ScaledPictures.h"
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
    // Tells the listeners of a click, as a release without travel does.
    void tellClicked();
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
    // What the menu's choices do, and whether "Paste" is offered (the
    // owner's copied-slot flag).
    void setMenuActions (std::function<bool()> pasteOffered, std::function<void (short module)> copy,
                         std::function<void (short position, short module)> paste,
                         std::function<void (short position, short module)> clear);
    bool isPasteOffered() const { return canPaste && canPaste(); }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    void buttonClicked (juce::Button*) override;

    // What the cell shows; the owner sets the names and calls updateSwitchImages.
    const juce::String& getCategoryName() const noexcept { return categoryName; }
    const juce::String& getAlgorithmName() const noexcept { return algorithmName; }
    void setCategoryName (const juce::String& name) { categoryName = name; }
    void setAlgorithmName (const juce::String& name) { algorithmName = name; }
    ZDSwitch& getSwitch() const noexcept { return *onOffSwitch; }

    // The selected position of the chain view.
    bool isSelected() const noexcept { return selected; }
    void setSelected (bool s) noexcept { selected = s; }

    // The chain position (0..11) and the module in it (-1: none).
    int getPosition() const noexcept { return position; }
    void setPosition (int p) noexcept { position = p; }
    short getModule() const noexcept { return module; }
    void setModule (short m) noexcept { module = m; }
    bool isOnChainB() const noexcept { return onChainB != 0; }
    void setOnChainB (bool b) noexcept { onChainB = b ? 1 : 0; }

    // Drag state, kept by the drag controller.
    bool isDragging() const noexcept { return dragging; }
    void setDragging (bool d) noexcept { dragging = d; }
    bool isRaised() const noexcept { return raised; }
    void setRaised (bool r) noexcept { raised = r; }
    bool isPreviewMoved() const noexcept { return previewMoved; }
    void setPreviewMoved (bool m) noexcept { previewMoved = m; }
    juce::Rectangle<int> getHomeBounds() const noexcept { return homeBounds; }
    void setHomeBounds (juce::Rectangle<int> b) noexcept { homeBounds = b; }

private:
    std::function<bool()> canPaste;
    std::function<void (short module)> onCopy;
    std::function<void (short position, short module)> onPaste;
    std::function<void (short position, short module)> onClear;
    juce::String categoryName;
    juce::String algorithmName;
    bool selected = false;
    bool dragging = false;
    int dragStartPosition = -1;
    bool raised = false;
    std::unique_ptr<ZDSwitch> onOffSwitch;
    juce::Array<ModulStateChangedListener*> stateListeners;
    PopupMenuLookAndFeel menuLookAndFeel;
    int position = 0;
    short module = -1;
    juce::Rectangle<int> homeBounds;
    bool previewMoved = false;
    int onChainB = 0;
    juce::Array<ZDEffectChainViewImageButtonListener*> listeners;
    bool menuOpen = false;
    HeldPictures pictures;
    ScaledPictures drawn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CollectionCell)
};
