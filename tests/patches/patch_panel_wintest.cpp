// The patch panel in a real window against a filled simulated unit, on the
// editor screen's ground: an open information row, the style picker open,
// and the style manager over the editor screen, in English at 1.0 and in
// Chinese at 1.2. Screenshots are kept in the build folder's
// artifacts/patches/.
#include "patches/PatchPanelRig.h"
#include "patches/ZDPresetInformationView.h"
#include "support/ScreenSetting.h"
#include "support/WindowSupport.h"
#include "widgets/DefaultLookAndFeel.h"
#include "widgets/InterfaceFont.h"

namespace
{
using testsupport::HostWindow;
using testsupport::screenAround;

ZDPresetInformationView* findInformationView (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* view = dynamic_cast<ZDPresetInformationView*> (child))
            return view;
        if (auto* view = findInformationView (*child))
            return view;
    }
    return nullptr;
}
} // namespace

TEST (PatchPanelWindow, InformationRowStylePickerAndStyleManagerAtBothScales)
{
    testsupport::StandaloneForX standalone;
    const testsupport::ScopedStagedResources resources;
    const auto face = InterfaceFont::open();
    const auto look = DefaultLookAndFeel::install (face);
    testsupport::takeLoggedAssertions();

    for (const float rate : {1.0f, 1.2f})
    {
        SCOPED_TRACE (rate);
        const testsupport::ScaleAndLanguage setting (rate);
        const auto& suffix = setting.suffix;
        clearMissingPictures();
        {
            patchtest::PatchPanelScreen screen (false, rate);
            auto& t = screen.t;
            HostWindow window (&screen, {20, 20});
            testsupport::pumpMessages (150);
            ASSERT_TRUE (window.isOnDesktop());

            // The open row holds the information view of its patch.
            auto* row = t.panelRow (1);
            ASSERT_TRUE (row->isOpen());
            auto* info = findInformationView (*t.panel);
            ASSERT_NE (info, nullptr);
            EXPECT_TRUE (info->isShowing());
            EXPECT_TRUE (infoFields (*info).styleNameLabel.isEditableOnSingleClick());
            testsupport::savePng (screenAround (window),
                                  testsupport::artifactPicture ("patches", "patch_panel_info" + suffix));

            // The style picker's menu: its header with the manage button, "All"
            // and the sixty styles.
            ZDPresetViewTestAccess::styleFilter (*t.panel).getButton().triggerClick();
            testsupport::pumpMessages (200);
            testsupport::savePng (screenAround (window),
                                  testsupport::artifactPicture ("patches", "patch_panel_style_picker" + suffix));
            EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus()) << "the menu was up";
            testsupport::pumpMessages (100);

            // The manager over the whole editor screen, twice the same window.
            t.panel->openStyleManager();
            auto* manager = ZDPresetViewTestAccess::styleWindow (*t.panel);
            testsupport::pumpMessages (100);
            EXPECT_EQ (manager->getBounds(), t.host.getLocalBounds());
            testsupport::savePng (screenAround (window),
                                  testsupport::artifactPicture ("patches", "style_manager" + suffix));
            EditStyleTestAccess::okButton (*manager).triggerClick();
            testsupport::pumpMessages (50);
            EXPECT_FALSE (manager->isShowing());
            t.panel->openStyleManager();
            EXPECT_EQ (ZDPresetViewTestAccess::styleWindow (*t.panel), manager);
            EXPECT_TRUE (manager->isShowing());
            EXPECT_TRUE (t.rig.unit.failures().empty());
        }
        EXPECT_EQ (missingPictures().joinIntoString (", "), juce::String());
        testsupport::pumpMessages (50);
    }
    EXPECT_TRUE (testsupport::takeLoggedAssertions().isEmpty());
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
