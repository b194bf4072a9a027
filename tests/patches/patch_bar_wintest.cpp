// The patch bar, its template menu and the two name dialogs in real windows
// against the simulated unit, with the staged pictures; screenshots are kept
// in the build folder's artifacts/patches/.
#include "constants/ConstVar.h"
#include "patches/InputName.h"
#include "patches/PatchViewFixtures.h"
#include "patches/PatchViewsTestAccess.h"
#include "patches/SaveEffectSloat.h"
#include "patches/ZDPresetOperationView.h"
#include "support/ScreenSetting.h"
#include "support/TestSupport.h"
#include "support/WindowSupport.h"
#include "widgets/DefaultLookAndFeel.h"
#include "widgets/InterfaceFont.h"
#include "widgets/PictureLoader.h"

namespace
{

struct ShotWindow : juce::DocumentWindow
{
    ShotWindow (const juce::String& title, juce::Component* content)
        : juce::DocumentWindow (title, juce::Colour (0xff5a4e37), juce::DocumentWindow::closeButton, true)
    {
        setUsingNativeTitleBar (false);
        setTitleBarHeight (scaled (40));
        setContentNonOwned (content, true);
        setTopLeftPosition (40, 40);
        setVisible (true);
    }
};

// The desktop windows other than `except`: the open popup menus.
juce::Array<juce::Component*> openMenuWindows (juce::Component* except)
{
    juce::Array<juce::Component*> found;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != except && c->isVisible())
            found.add (c);
    return found;
}

juce::Component* openMenuWindow (juce::Component* except)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* c = desktop.getComponent (i); c != except && c->isVisible())
            return c;
    return nullptr;
}

// The row of an open menu that reads `text`, found as a screen reader finds it.
juce::Component* menuRow (juce::Component& menu, const juce::String& text)
{
    for (auto* child : menu.getChildren())
    {
        if (auto* handler = child->getAccessibilityHandler(); handler != nullptr && handler->getTitle() == text)
            return child;
        if (auto* inner = menuRow (*child, text))
            return inner;
    }
    return nullptr;
}

void shoot (juce::Component& c, const juce::String& name)
{
    testsupport::savePng (c.createComponentSnapshot (c.getLocalBounds()),
                          testsupport::artifactPicture ("patches", name));
}
} // namespace

TEST (PatchBarWindow, BarTemplateMenuAndSaveDialogsOnScreen)
{
    testsupport::StandaloneForX standalone;
    const testsupport::ScopedStagedResources staged;
    const auto face = InterfaceFont::open();
    const auto look = DefaultLookAndFeel::install (face);
    testsupport::takeLoggedAssertions();
    clearMissingPictures();

    patchestest::ViewRig rig;
    rig.globals.getTemplateNames().setName (7, "Third user");
    juce::LookAndFeel_V4 labelLook;

    // The bar on the editor screen's colour, as wide as its place there.
    {
        juce::Component screen;
        screen.setSize (scaled (800), scaled (57));
        ZDPresetOperationView bar (rig.device, &labelLook, rig.dialogs);
        screen.addAndMakeVisible (bar);
        bar.setBounds (scaled (10), scaled (10), scaled (780), scaled (37));
        bar.currentPresetUpdated();
        ShotWindow window ("Patch bar", &screen);
        testsupport::pumpMessages (200);
        ASSERT_TRUE (window.isOnDesktop());
        shoot (window, "patch_bar");

        juce::Desktop::getInstance().getMainMouseSource().setScreenPosition (
            bar.findButton ("model")->getScreenBounds().getBottomLeft().toFloat());
        bar.findButton ("model")->triggerClick();
        testsupport::pumpMessages (300);
        // The menu, and the submenu under the mouse.
        const auto menus = openMenuWindows (&window);
        ASSERT_FALSE (menus.isEmpty());
        for (int i = 0; i < menus.size(); ++i)
            shoot (*menus[i], "template_menu_" + juce::String (i));
        juce::PopupMenu::dismissAllActiveMenus();
        testsupport::pumpMessages (200);
        EXPECT_EQ (rig.framesSent(), 0); // dismissed: nothing sent
    }

    // The save dialog, and its target picker open.
    {
        juce::LookAndFeel_V4 alertLook;
        InputName dialog (TRANS ("Save Patch"), rig.device, &alertLook, &labelLook, rig.dialogs);
        dialog.setSize (scaled (420), scaled (140));
        ShotWindow window (TRANS ("Save Patch"), &dialog);
        testsupport::pumpMessages (200);
        shoot (window, "save_patch_dialog");
        controls (dialog).targetPicker.getButton().triggerClick();
        testsupport::pumpMessages (300);
        // The picker's list opens over the screen, not inside the dialog.
        EXPECT_NE (openMenuWindow (&window), nullptr);
        testsupport::savePng (testsupport::screenAround (window),
                              testsupport::artifactPicture ("patches", "save_patch_target_picker"));
        juce::PopupMenu::dismissAllActiveMenus();
        testsupport::pumpMessages (200);
    }
    {
        juce::LookAndFeel_V4 alertLook;
        InputName dialog (TRANS ("Edit Patch Name"), rig.device, &alertLook, &labelLook, rig.dialogs);
        dialog.setSize (scaled (420), scaled (140));
        ShotWindow window (TRANS ("Edit Patch Name"), &dialog);
        testsupport::pumpMessages (200);
        shoot (window, "rename_patch_dialog");
    }
    {
        SaveEffectSloat dialog (TRANS ("Save Effect Chain Template"), rig.device, rig.dialogs);
        dialog.setSize (scaled (420), scaled (140));
        ShotWindow window (TRANS ("Save Effect Chain Template"), &dialog);
        testsupport::pumpMessages (200);
        shoot (window, "save_template_dialog");
    }

    EXPECT_EQ (missingPictures().joinIntoString (", "), juce::String());
    EXPECT_TRUE (testsupport::takeLoggedAssertions().isEmpty());
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

// The "Save to" pickers of both save dialogs clicked: the list
// opens over the screen, at least as wide as the picker and taller than the
// dialog, with the current choice ticked and in view.
TEST (PatchBarWindow, SaveToListsOpenOverTheScreenAtTheCurrentChoice)
{
    testsupport::StandaloneForX standalone;
    const testsupport::ScopedStagedResources staged;
    const auto face = InterfaceFont::open();
    const auto look = DefaultLookAndFeel::install (face);
    testsupport::takeLoggedAssertions();

    patchestest::ViewRig rig;
    ASSERT_TRUE (rig.presets.setCurrentPatch (250)); // "P83-2", far down the list
    juce::LookAndFeel_V4 labelLook, alertLook;

    const auto openAndCheck = [&] (juce::Component& dialog, ZDGradientsCombox& picker, const juce::String& picture)
    {
        dialog.setSize (scaled (420), scaled (180));
        ShotWindow window (picture, &dialog);
        testsupport::pumpMessages (200);
        ASSERT_EQ (openMenuWindow (&window), nullptr);
        juce::Desktop::getInstance().getMainMouseSource().setScreenPosition (
            picker.getScreenBounds().getCentre().toFloat());
        picker.getButton().triggerClick();
        testsupport::pumpMessages (300);
        auto* menu = openMenuWindow (&window);
        ASSERT_NE (menu, nullptr);
        EXPECT_GE (menu->getWidth(), picker.getWidth());
        EXPECT_GT (menu->getWidth(), juce::Font (scaledf (15)).getStringWidth ("P00-1 name"));
        // Every row of a short list; a long one more than the dialog could hold.
        EXPECT_GE (menu->getHeight(), juce::jmin (picker.getItems().size(), 20) * scaled (25));
        const auto current = picker.getItems()[picker.getSelectedIndex()];
        auto* row = menuRow (*menu, current);
        ASSERT_NE (row, nullptr) << current;
        EXPECT_TRUE (menu->getLocalBounds().contains (menu->getLocalArea (row, row->getLocalBounds())))
            << current << " at " << menu->getLocalArea (row, row->getLocalBounds()).toString();
        testsupport::savePng (testsupport::screenAround (window), testsupport::artifactPicture ("patches", picture));
        juce::PopupMenu::dismissAllActiveMenus();
        testsupport::pumpMessages (200);
    };

    for (const float rate : {1.0f, 1.2f})
    {
        const testsupport::ScaleAndLanguage setting (rate);
        {
            InputName dialog (TRANS ("Save Patch"), rig.device, &alertLook, &labelLook, rig.dialogs);
            ASSERT_EQ (controls (dialog).targetPicker.getSelectedIndex(), 250);
            openAndCheck (dialog, controls (dialog).targetPicker, "save_to_list" + setting.suffix);
        }
        {
            SaveEffectSloat dialog (TRANS ("Save Effect Chain Template"), rig.device, rig.dialogs);
            openAndCheck (dialog, controls (dialog).targetPicker, "template_save_to_list" + setting.suffix);
        }
    }
    EXPECT_EQ (rig.framesSent(), 0); // dismissed: nothing saved
    EXPECT_TRUE (testsupport::takeLoggedAssertions().isEmpty());
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
