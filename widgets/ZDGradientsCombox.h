#pragma once

#include "widgets/NoBordsLookAndFeel.h"
#include "widgets/TextButtonLooks.h"

// The header row of the style menu: "Style" and the manage button.
class ZDGradientsComboxPopupMenuItem : public juce::Component
{
public:
    ZDGradientsComboxPopupMenuItem();
    ~ZDGradientsComboxPopupMenuItem() override;

    void setOnManage (std::function<void()> callback) { onManage = std::move (callback); }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::function<void()> onManage;
    juce::ImageButton manageButton;
};

// The drop-down picker: a text button that opens a menu and shows and reports
// the choice. List mode (0) offers the owner's `items`; style mode (1) a
// header row with the manage button, "All" and the unit's sixty patch
// styles, read afresh on every click. Any other mode shows nothing.
class ZDGradientsCombox : public juce::Component, public juce::Button::Listener
{
public:
    ZDGradientsCombox();
    ~ZDGradientsCombox() override;

    // Run by the style menu's manage button.
    void setOnManage (std::function<void()> callback) { onManage = std::move (callback); }
    // Run with the choice; the picker keeps a choice only while one is set.
    void setOnSelect (std::function<void (juce::int16)> callback) { onSelect = std::move (callback); }

    // 0 list, 1 style; any other shows nothing.
    int getMode() const noexcept { return mode; }
    void setMode (int newMode) noexcept { mode = newMode; }
    // The list mode's entries.
    const juce::StringArray& getItems() const noexcept { return items; }
    void setItems (const juce::StringArray& entries) { items = entries; }
    // List position, or style index (-1 "All").
    int getSelectedIndex() const noexcept { return selectedIndex; }
    void setSelectedIndex (int index) noexcept { selectedIndex = index; }
    // The component the menu opens in; none, it opens on the desktop.
    juce::Component* getMenuParent() const noexcept { return menuParent; }
    void setMenuParent (juce::Component* parent) noexcept { menuParent = parent; }
    // The text the button shows.
    juce::String getText() const { return textButton->getButtonText(); }
    void setText (const juce::String& text) { textButton->setButtonText (text); }
    // The button that opens the menu, and the menu as last filled.
    juce::TextButton& getButton() noexcept { return *textButton; }
    const juce::PopupMenu& getMenu() const noexcept { return menu; }

    // The name of style s as the unit keeps it, given by the owner of a
    // style-mode picker; unset, the styles show their numbers alone.
    void setStyleName (std::function<juce::String (int)> nameOfStyle) { styleName = std::move (nameOfStyle); }

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    // Rebuilds `menu` for the current mode.
    void fillMenu();
    // What the menu reports on closing: 0 when dismissed, else the item id.
    void menuFinished (int result);

    // "01 - name" for the menu, "01 -name" for the button; factory styles
    // (0..9) show their bare name.
    static juce::String styleLabel (int style, const juce::String& name, bool forMenu);

private:
    std::function<void()> onManage;
    std::function<void (juce::int16)> onSelect;
    std::function<juce::String (int)> styleName;
    std::unique_ptr<juce::TextButton> textButton;
    NoBordsLookAndFeel menuLook;
    TextButtonLook buttonLook;
    juce::StringArray items;
    int selectedIndex = -1;
    juce::Component* menuParent = nullptr;
    int mode = -1;
    juce::PopupMenu menu;
    std::unique_ptr<ZDGradientsComboxPopupMenuItem> popupItem;
    bool menuShowing = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ZDGradientsCombox)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZDGradientsCombox)
};
