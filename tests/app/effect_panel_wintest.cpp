// The effect browser's parameter panel in the program's main window against
// the simulated unit, along the roads a user takes through patches.
#include "app/EditorWindows.h"
#include "chain/model/BrowserRules.h"
#include "effects/model/DataManager.h"
#include "patches/PatchViewsTestAccess.h"
#include "shell/ShellRig.h"
#include "simunit/UnitCodes.h"
#include "support/ScreenPixels.h"

namespace
{
struct PanelRig : shelltest::EditorScreenRig
{
    using EditorScreenRig::EditorScreenRig;

    ZDEffectClassifyView& browser() { return view().getEffectBrowser(); }
    ZDEffectChainView& chain() { return view().getChainEditor(); }
    NormalView& panel() { return browser().getNormalView(); }

    bool idle() { return engine().transmissionState() == TRANSMISSION_IDLE; }

    bool click (juce::Component& c, juce::Point<int> local)
    {
        return testsupport::PeerMouse (*window, 5).click (c.localPointToGlobal (local));
    }

    // A click on the patch's row of the list, and the switch run to its end.
    bool choosePatch (int slot)
    {
        auto& tree = view().getPatchPanel().getPresetTree().getTreeView();
        for (auto* row : tree.patchRows())
            if (row->getPatchIndex() == slot)
            {
                tree.scrollToKeepItemVisible (row);
                testsupport::pumpMessages (5);
                if (!click (tree, row->getItemPosition (true).getCentre()))
                    return false;
                return runUntil ([&] { return presets().getCurrentPatch() == slot && idle(); });
            }
        ADD_FAILURE() << "no row for patch " << slot;
        return false;
    }

    // The patch bar's Save, its name window's button and the replace
    // question answered OK: the unit stores the edit buffer in the place.
    bool saveCurrentPatch()
    {
        auto* save = view().getOperationBar().findButton ("save");
        if (save == nullptr || !testsupport::clickThroughPeer (*save))
            return false;
        if (!runUntil ([] { return testsupport::findWindow<InputNameWindow>() != nullptr; }))
            return false;
        testsupport::pumpMessages (20);
        dialogs.answers = {1};
        auto* window = testsupport::findWindow<InputNameWindow>();
        if (!testsupport::clickThroughPeer (controls (window->getInputName()).okButton))
            return false;
        return runUntil ([this] { return !unit.receivedPayloads (simunit::code::savePatch).empty() && idle(); });
    }
};
} // namespace

// A patch whose selected module was made an IR through the browser and
// saved shows the IR's panel, with its import button, when it is chosen
// again after another patch, not the other patch's module.
TEST (EffectPanel, ASavedIRModuleShowsTheIRPanelWhenItsPatchIsChosenAgain)
{
    // The unit holds an IR this editor's list lacks in one patch's first module.
    constexpr int newerIRPatch = 9;
    constexpr std::uint32_t newerIR = 0x0008001F;
    PanelRig rig (
        [] (simunit::UnitModel& model)
        {
            auto& patch = model.patches[(size_t)newerIRPatch];
            const auto m = (size_t)patch.chainOrder[0];
            patch.moduleType[m] = 7;
            patch.algorithm[m] = newerIR;
        });
    const auto& catalogue = *DataManager::getInstance();
    const auto* irCategory = catalogue.getModel (7);
    ASSERT_NE (irCategory, nullptr);
    const int start = rig.presets().getCurrentPatch();
    const int saved = start + 3, other = start + 4;
    ASSERT_NE (newerIRPatch, saved);

    ASSERT_TRUE (rig.choosePatch (saved));
    auto* cell = rig.chain().getCells()[0];
    ASSERT_TRUE (rig.click (*cell, {cell->getWidth() / 2, cell->getHeight() - 5}));
    rig.runUntil ([&] { return rig.idle() && rig.browser().getDspValue() != -1; });
    const int module = rig.presets().getEditBuffer().get (PatchRecord::chainOrder.at (0));
    ASSERT_TRUE (juce::isPositiveAndBelow (module, PatchRecord::numModules));
    ASSERT_NE (rig.presets().getEditBuffer().get (PatchRecord::moduleType.at (module)), 7);

    auto& categories = rig.browser().getCategoryList();
    categories.scrollToEnsureRowIsOnscreen (8);
    testsupport::pumpMessages (5);
    ASSERT_TRUE (rig.click (categories, categories.getRowPosition (8, true).getCentre()));
    rig.runUntil ([&] { return rig.idle(); });
    ASSERT_EQ (rig.presets().getEditBuffer().get (PatchRecord::moduleType.at (module)), 7);
    ASSERT_NE (rig.panel().getImportIRButton(), nullptr);
    const int chosen = rig.presets().getEditBuffer().get (PatchRecord::algorithmCode.at (module));

    ASSERT_TRUE (rig.saveCurrentPatch());
    // What the unit stored is an IR, and the one the browser chose.
    EXPECT_EQ (rig.model.patches[(size_t)saved].moduleType[(size_t)module], 7);
    EXPECT_EQ ((int)rig.model.patches[(size_t)saved].algorithm[(size_t)module], chosen);

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        ASSERT_TRUE (rig.choosePatch (other));
        ASSERT_TRUE (rig.choosePatch (saved));
        testsupport::pumpMessages (5);
        EXPECT_EQ (rig.browser().getCategoryList().getSelectedRow(), 8);
        auto& panel = rig.panel();
        ASSERT_NE (panel.getShownAlgorithm(), nullptr);
        EXPECT_EQ (panel.getShownAlgorithm()->code, chosen);
        EXPECT_TRUE (irCategory->algorithms.contains (panel.getShownAlgorithm()));
        EXPECT_TRUE (panel.isEnabled());
        EXPECT_NE (panel.getImportIRButton(), nullptr);
        EXPECT_EQ (rig.browser().getDescriptionView().getAlgorithmName(), panel.getShownAlgorithm()->name);
    }
    shelltest::saveScreenshot ("effect_panel_ir_chosen_again");

    // A unit on another firmware may hold an IR this editor's list lacks:
    // the panes say so, the import button stays, and nothing of the other
    // patch's module is left in view.
    ASSERT_EQ (BrowserRules::rowOfCode (*irCategory, (int)newerIR), -1);
    ASSERT_TRUE (rig.choosePatch (other));
    ASSERT_NE (rig.panel().getWidgets(), nullptr);
    ASSERT_TRUE (rig.choosePatch (newerIRPatch));
    testsupport::pumpMessages (5);
    auto& panel = rig.panel();
    EXPECT_EQ (rig.browser().getCategoryList().getSelectedRow(), 8);
    EXPECT_EQ (panel.getShownAlgorithm(), nullptr);
    EXPECT_EQ (panel.getWidgets(), nullptr);
    EXPECT_TRUE (panel.getUnknownNote().isShowing());
    ASSERT_NE (panel.getImportIRButton(), nullptr);
    EXPECT_TRUE (panel.getImportIRButton()->isShowing());
    EXPECT_EQ (rig.browser().getDescriptionView().getTitle(), "Unknown effect");
    shelltest::saveScreenshot ("effect_panel_unknown_ir");
}
