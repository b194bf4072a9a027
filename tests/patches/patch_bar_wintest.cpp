// The patch bar, its template menu and the two name dialogs in real windows
// against the simulated unit, with the staged pictures; screenshots are kept
// in the build folder's artifacts/patches/.
#include "constants/ConstVar.h"
#include "patches/InputName.h"
#include "patches/PatchViewFixtures.h"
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
juce::File artifact (const juce::String& name) { return testsupport::artifactPicture ("patches", name); }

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

void shoot (juce::Component& c, const juce::String& name)
{
    testsupport::savePng (c.createComponentSnapshot (c.getLocalBounds()), artifact (name));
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
        dialog.targetPicker.textButton->triggerClick();
        testsupport::pumpMessages (300);
        // The picker's list opens inside the dialog.
        EXPECT_EQ (openMenuWindow (&window), nullptr);
        shoot (window, "save_patch_target_picker");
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
