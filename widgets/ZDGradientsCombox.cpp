/*
 * Implements a drop-down picker: each click rebuilds a popup menu for the current mode, shows it
 * asynchronously and maps the chosen item id back to an index and a button text. Style-mode ids
 * are fixed: 1 is the header row, 2 is "All" and 3 to 62 are the sixty styles, so "All" maps to
 * index -1. List-mode ids are the list position plus one. A weak reference guards both the menu
 * callback and the header's manage action, so an answer that arrives after the picker is deleted
 * is dropped.
 */
#include "widgets/ZDGradientsCombox.h"

#include "constants/ConstVar.h"
#include "widgets/PictureLoader.h"

namespace
{
constexpr int styleCount = 60, headerId = 1, allId = 2, firstStyleId = 3;
} // namespace

ZDGradientsComboxPopupMenuItem::ZDGradientsComboxPopupMenuItem()
{
    setButtonImages (manageButton, "patch_style_btn_manage");
    addAndMakeVisible (manageButton);
    // The header's button only forwards the action; the picker sets this header's onManage each
    // time it fills the style menu.
    manageButton.onClick = [this]
    {
        if (onManage)
            onManage();
    };
}

ZDGradientsComboxPopupMenuItem::~ZDGradientsComboxPopupMenuItem() = default;

void ZDGradientsComboxPopupMenuItem::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff5a4e37));
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (scaledf (12)));
    g.drawText (TRANS ("Style"), (int)(getWidth() * 0.05), 0, getWidth(), getHeight(), juce::Justification::centredLeft,
                true);
}

void ZDGradientsComboxPopupMenuItem::resized()
{
    const int h = getHeight();
    // The manage button is a square of 80% of the row height, 10% from the top, with its left edge
    // one row height in from the right.
    manageButton.setBounds (getWidth() - h, (int)(h * 0.1), (int)(h * 0.8), (int)(h * 0.8));
}

ZDGradientsCombox::ZDGradientsCombox()
{
    textButton = std::make_unique<juce::TextButton>();
    addAndMakeVisible (*textButton);
    textButton->setLookAndFeel (&buttonLook);
    textButton->addListener (this);
}

ZDGradientsCombox::~ZDGradientsCombox()
{
    // A menu still up when the picker goes (its dialog closed under it) must
    // not outlive the look and the header row it draws with.
    if (menuShowing)
        juce::PopupMenu::dismissAllActiveMenus();
    // The menu is cleared before popupItem is reset, because the menu refers to the header row
    // without owning it.
    menu.clear();
    textButton.reset();
    popupItem.reset();
}

void ZDGradientsCombox::paint (juce::Graphics&) {}

void ZDGradientsCombox::resized() { textButton->setBounds (getLocalBounds()); }

juce::String ZDGradientsCombox::styleLabel (int style, const juce::String& name, bool forMenu)
{
    // Example: style 12 named "Warm" gives "03 - Warm" in the menu and "03 -Warm" on the button,
    // while style 5 gives just its name.
    if (style < 10)
        return name;
    const auto number = juce::String (style - 9).paddedLeft ('0', 2);
    return number + (forMenu ? " - " : " -") + name;
}

void ZDGradientsCombox::fillMenu()
{
    menu.clear();
    if (mode == 1)
    {
        // The header row is made once and reused by every later fill.
        if (popupItem == nullptr)
            popupItem = std::make_unique<ZDGradientsComboxPopupMenuItem>();
        // The final false keeps a click on the header from being taken as choosing id 1; only its
        // manage button acts.
        menu.addCustomItem (headerId, *popupItem, scaled (120), scaled (30), false);
        menu.addItem (allId, TRANS ("All"));
        for (int s = 0; s < styleCount; ++s)
            menu.addItem (firstStyleId + s, styleLabel (s, styleName ? styleName (s) : juce::String(), true));
        popupItem->setOnManage (
            [safe = juce::WeakReference<ZDGradientsCombox> (this)]
            {
                if (safe != nullptr && safe->onManage)
                    safe->onManage();
            });
    }
    else if (mode == 0)
    {
        for (int i = 0; i < items.size(); ++i)
            menu.addItem (i + 1, items[i], true, i == selectedIndex);
    }
    menu.setLookAndFeel (&menuLook);
}

void ZDGradientsCombox::buttonClicked (juce::Button*)
{
    fillMenu();
    // For an unknown mode fillMenu has left the menu empty, and nothing is shown.
    if (mode != 0 && mode != 1)
        return;
    auto options = juce::PopupMenu::Options()
                       .withTargetScreenArea (getScreenBounds())
                       .withParentComponent (menuParent)
                       .withMaximumNumColumns (1)
                       .withStandardItemHeight (scaled (mode == 1 ? 20 : 25));
    // A long list opens at the current choice, at least as wide as the picker.
    if (mode == 0)
    {
        options = options.withMinimumWidth (getScreenBounds().getWidth());
        if (juce::isPositiveAndBelow (selectedIndex, items.size()))
            options = options.withItemThatMustBeVisible (selectedIndex + 1);
    }
    // Shown without a modal loop: device events while it is open may delete
    // the dialog holding the picker, and then the answer goes nowhere.
    menuShowing = true;
    menu.showMenuAsync (options,
                        [safe = juce::WeakReference<ZDGradientsCombox> (this)] (int result)
                        {
                            if (safe == nullptr)
                                return;
                            // Cleared only when the callback runs with the picker still alive, so
                            // the destructor then stops dismissing menus.
                            safe->menuShowing = false;
                            safe->menuFinished (result);
                        });
}

void ZDGradientsCombox::menuFinished (int result)
{
    // A dismissed menu (0) or a negative id changes nothing.
    if (result <= 0)
        return;
    int chosen = 0;
    juce::String text;
    if (mode == 1)
    {
        // The header id 1 and any id outside 2 to 62 reach the return below.
        if (result == allId)
            text = TRANS ("All");
        else if (result >= firstStyleId && result < firstStyleId + styleCount)
            text = styleLabel (result - firstStyleId, styleName ? styleName (result - firstStyleId) : juce::String(),
                               false);
        else
            return;
        // For "All" this gives 2 - 3 = -1.
        chosen = result - firstStyleId;
    }
    else if (mode == 0)
    {
        // Ids start at 1, so any id up to the list size maps to a valid position.
        if (result > items.size())
            return;
        text = items[result - 1];
        chosen = result - 1;
    }
    else
    {
        return;
    }
    textButton->setButtonText (text);
    // Without onSelect the button text still changes, but selectedIndex keeps its old value.
    if (onSelect)
    {
        selectedIndex = chosen;
        onSelect ((juce::int16)chosen);
    }
}
