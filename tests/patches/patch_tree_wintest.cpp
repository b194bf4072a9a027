// The patch tree in a real window against a filled simulated unit: a
// selection of several rows with the row menu open, and a row dragged with
// the mouse and dropped. Screenshots at scale 1.0 and 1.2 are kept in the
// build folder's artifacts/patches/.
#include "patches/PatchTreeHost.h"
#include "support/ScreenPixels.h"
#include "support/ScreenSetting.h"
#include "support/WindowSupport.h"
#include "widgets/DefaultLookAndFeel.h"
#include "widgets/InterfaceFont.h"

namespace
{
using testsupport::HostWindow;
using testsupport::screenAround;

juce::Point<int> rowPoint (patchtest::PatchTreeRig& t, int slot, float fractionDown)
{
    auto* row = t.row (slot);
    auto& tree = t.tree->getTreeView();
    const auto area = row->getItemPosition (true);
    return tree.localPointToGlobal (
        juce::Point<int> (area.getX() + 60, area.getY() + (int)(area.getHeight() * fractionDown)));
}
} // namespace

TEST (PatchTreeWindow, RowMenuOverASelectionAndARowDragAtBothScales)
{
    testsupport::StandaloneForX standalone;
    const testsupport::ScopedSourceResources resources;
    const auto face = InterfaceFont::open();
    const auto look = DefaultLookAndFeel::install (face);
    testsupport::takeLoggedAssertions();

    for (const float rate : {1.0f, 1.2f})
    {
        SCOPED_TRACE (rate);
        // The menu in English at 1.0 and in Chinese at 1.2.
        const testsupport::ScaleAndLanguage setting (rate);
        const auto& suffix = setting.suffix;
        {
            patchtest::PatchTreeHost host;
            auto& t = host.rig;
            std::vector<std::pair<int, int>> choices;
            t.tree->setMenuHandler ([&choices] (int result, int slot) { choices.emplace_back (result, slot); });
            HostWindow window (&host);
            testsupport::pumpMessages (100);
            ASSERT_TRUE (window.isOnDesktop());

            // Three rows selected besides the current patch, the menu of one.
            for (int slot : {3, 4, 5})
                t.row (slot)->setSelected (true, false);
            const auto at = rowPoint (t, 4, 0.5f);
            // As the tree delivers it: from its content, relative to the row.
            auto* content = t.tree->getTreeView().getViewport()->getViewedComponent();
            const auto local = content->getLocalPoint (nullptr, at) - t.row (4)->getItemPosition (false).getPosition();
            t.row (4)->itemClicked (
                patchtest::mouseEvent (*content, juce::ModifierKeys::rightButtonModifier, local.toFloat()));
            testsupport::pumpMessages (200);
            testsupport::savePng (screenAround (window),
                                  testsupport::artifactPicture ("patches", "patch_tree_menu" + suffix));
            EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus()) << "the menu was up";
            testsupport::pumpMessages (100);
            EXPECT_EQ (choices, (std::vector<std::pair<int, int>>{{0, 4}}));

            // The current patch's row always shows selected, so it goes with
            // any dragged row: row 7, the current patch, is pressed, dragged
            // above row 2 and held there.
            t.rig.presets.setCurrentPatch (7);
            t.rig.model.currentPatch = 7;
            t.tree->currentPresetUpdated();
            const auto from = rowPoint (t, 7, 0.5f);
            const auto to = rowPoint (t, 2, 0.1f);
            testsupport::PeerMouse mouse (window, 30);
            ASSERT_TRUE (mouse.to (from, false));
            ASSERT_TRUE (mouse.to (from, true));

            for (int i = 1; i <= 8; ++i)
                ASSERT_TRUE (mouse.to (from + (to - from) * i / 8, true));
            testsupport::pumpMessages (100);
            EXPECT_TRUE (t.tree->isDragAndDropActive());
            testsupport::savePng (screenAround (window),
                                  testsupport::artifactPicture ("patches", "patch_tree_drag" + suffix));
            t.rig.unit.clearLog();
            ASSERT_TRUE (mouse.to (to, false));
            testsupport::pumpMessages (100);
            t.deliver();

            // The drop moved patch 7 before slot 2 on the unit and in the store.
            EXPECT_EQ (t.rig.modelUnit.hostMoves, (std::vector<std::pair<int, int>>{{7, 2}}));
            t.expectStoreMatchesUnit();
            EXPECT_EQ (t.rig.presets.getCurrentPatch(), 2);
            EXPECT_EQ (t.count (CMD_CURRENT_PATCH), 0);
            EXPECT_TRUE (t.rig.unit.failures().empty());
        }
        testsupport::pumpMessages (50);
    }
    juce::ModifierKeys::currentModifiers = {};
    EXPECT_TRUE (testsupport::takeLoggedAssertions().isEmpty());
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

// The editor screen may go (a lost unit closes it) while a row menu is up:
// the menu goes with the tree and nobody hears a choice.
TEST (PatchTreeWindow, TreeDeletedWhileItsRowMenuIsUp)
{
    testsupport::StandaloneForX standalone;
    testsupport::takeLoggedAssertions();
    juce::Component content;
    content.setSize (300, 600);
    HostWindow window (&content);
    int choices = 0;
    {
        patchtest::PatchTreeRig t;
        t.tree->setMainView (&content);
        t.tree->setMenuHandler ([&choices] (int, int) { ++choices; });
        content.addAndMakeVisible (*t.tree);
        t.tree->setBounds (0, 0, 220, 560);
        testsupport::pumpMessages (50);
        auto* content2 = t.tree->getTreeView().getViewport()->getViewedComponent();
        t.row (6)->itemClicked (patchtest::mouseEvent (*content2, juce::ModifierKeys::rightButtonModifier));
        testsupport::pumpMessages (100);
        ASSERT_TRUE (t.tree->isMenuShown());
    }
    testsupport::pumpMessages (100);
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
    EXPECT_EQ (choices, 0);
    EXPECT_TRUE (testsupport::takeLoggedAssertions().isEmpty());
}
