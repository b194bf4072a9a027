// The effect browser on a live device context against the simulated unit:
// its lists with the unit's DSP value, the search, the user IR rows, the
// parameter panel with the tempo-sync rule and the synchronisation with the
// chain's selected module. The chain view is wired as on the editor screen.
#include "chain/BrowserFixtures.h"
#include "chain/DescriptionView.h"
#include "chain/model/BrowserRules.h"
#include "constants/AppConstants.h"
#include "constants/ConstVar.h"
#include "effects/model/DescriptionModel.h"

namespace
{
using namespace chaintest;

// Types into the search field; the field tells its listener later, so the
// browser hears it here at once.
void search (ZDEffectClassifyView& b, const juce::String& text)
{
    b.getSearchBar().getTextBox().setText (text, false);
    b.textEditorTextChanged (b.getSearchBar().getTextBox());
}

// The record's first parameters of a module, to hold against the
// catalogue's defaults written out by hand.
std::vector<float> firstParams (const PatchRecord& patch, int module, int count)
{
    std::vector<float> values;
    for (int p = 0; p < count; ++p)
        values.push_back (patch.getFloat (PatchRecord::moduleParams.at (module, p)));
    return values;
}

// The parameter values the browser tells its listeners, as "id=value".
struct HeardValues : ZDEffectClassifyViewListener
{
    void categorySelected (EffectModel*, int) override {}
    void subCategorySelected (const juce::String&, const juce::String&, int) override {}
    void algorithmSelected (int, int, const juce::String&, int, const juce::String&, int) override {}
    void parameterValueChanged (int id, float v) override { values.add (juce::String (id) + "=" + juce::String (v)); }
    juce::StringArray values;
};
} // namespace

TEST (EffectBrowser, BeforeADspValueOnlyNoneIsChosenThenTheUnitsValueDecides)
{
    StagedBrowserRig rig;
    auto& b = *rig.browser;
    EXPECT_EQ (b.getCategoryList().getSelectedRow(), dlyType + 1);
    EXPECT_EQ (b.getCategoryListModel().getNumRows(), rig.catalogue.effectModels.size() + 1);

    // No DSP value yet: every category but "None" is refused, the selection stays.
    b.getCategoryList().selectRow (drvType + 1);
    EXPECT_EQ (b.getCategoryList().getSelectedRow(), dlyType + 1);
    EXPECT_EQ (rig.edit().get (PatchRecord::moduleType.at (0)), dlyType);
    EXPECT_TRUE (rig.frames().isEmpty());

    // Position 10 reports 40: a category is available when one of its
    // algorithms has a state at most 40.
    rig.setStates (50);
    rig.catalogue.getModel (drvType)->algorithms[2]->state = 40;
    rig.model.dspUsageAt[10] = 40;
    rig.placeModule (10, 10, drvType, rig.catalogue.getModel (drvType)->algorithms[2]->code);
    rig.chain->refreshChain();
    rig.click (10);
    EXPECT_EQ (rig.frames(), juce::StringArray ("01002200 raw: 00 00 00 0A"));
    EXPECT_EQ (b.getDspValue(), 40);
    EXPECT_FALSE (b.getCategoryListModel().isRowUnavailable (drvType + 1));
    EXPECT_TRUE (b.getCategoryListModel().isRowUnavailable (dlyType + 1));
    EXPECT_TRUE (b.getAlgorithmListModel().isRowUnavailable (0));
    EXPECT_FALSE (b.getAlgorithmListModel().isRowUnavailable (2));
    // An unavailable algorithm row is refused.
    EXPECT_EQ (b.getAlgorithmList().getSelectedRow(), 2);
    b.getAlgorithmList().selectRow (0);
    EXPECT_EQ (b.getAlgorithmList().getSelectedRow(), 2);

    // Clicking the cell already shown sends nothing.
    rig.unit.clearLog();
    rig.click (10);
    EXPECT_TRUE (rig.frames().isEmpty());
}

TEST (EffectBrowser, TheFirstUnavailableAlgorithmIsNotShownForTheOneApplied)
{
    StagedBrowserRig rig;
    auto& b = *rig.browser;
    auto* drv = rig.catalogue.getModel (drvType);
    rig.setStates (0);
    drv->algorithms[0]->state = 50;
    b.dspUsageChanged (40);
    rig.chain->dspUsageChanged (40);
    b.getCategoryList().selectRow (drvType + 1);
    rig.deliver();
    // The chain view applied the first it can run, and the panes show that one.
    const auto applied = rig.edit().get (PatchRecord::algorithmCode.at (0));
    EXPECT_EQ (applied, drv->algorithms[1]->code);
    ASSERT_NE (b.getNormalView().getShownAlgorithm(), nullptr);
    EXPECT_EQ (b.getNormalView().getShownAlgorithm()->code, applied);
    EXPECT_EQ (b.getDescriptionView().getAlgorithmName(), drv->algorithms[1]->name);
    EXPECT_EQ (b.getAlgorithmList().getSelectedRow(), 1);
    // Its defaults went into the module, not the first algorithm's:
    // "Treble Boost" has Boost 60, Range H (1), Level 0.
    ASSERT_EQ (drv->algorithms[1]->name, "Treble Boost");
    EXPECT_EQ (firstParams (rig.edit(), 0, 3), (std::vector<float>{60.0f, 1.0f, 0.0f}));
}

TEST (EffectBrowser, SearchInAnyLetterCaseAndEmptyingItShowsTheWholeListing)
{
    StagedBrowserRig rig;
    auto& b = *rig.browser;
    rig.click (1); // the DRV module
    auto* drv = rig.catalogue.getModel (drvType);
    ASSERT_EQ (b.getListing(), drv);
    for (const char* text : {"dr", "DR"})
    {
        search (b, text);
        EXPECT_TRUE (b.getAlgorithmListModel().isSearchActive());
        EXPECT_EQ (b.getAlgorithmListModel().getNumRows(), 6) << text;
        for (int r = 0; r < b.getAlgorithmListModel().getNumRows(); ++r)
            EXPECT_TRUE (b.getAlgorithmListModel().rowName (r).containsIgnoreCase ("dr"));
    }
    search (b, {});
    EXPECT_FALSE (b.getAlgorithmListModel().isSearchActive());
    EXPECT_EQ (b.getAlgorithmListModel().getNumRows(), drv->algorithms.size());
    EXPECT_EQ (b.getListing(), drv);
    EXPECT_TRUE (rig.frames().size() == 1); // the click's DSP request only
}

TEST (EffectBrowser, UserIRRowsNameTheirSlotAndFollowRenames)
{
    StagedBrowserRig rig;
    auto& b = *rig.browser;
    rig.irs.rename (34, "Studio Cab");
    rig.click (4);
    EXPECT_EQ (b.getDescriptionView().getTitle(), "Studio Cab");
    EXPECT_EQ (b.getDescriptionView().pictureName(), "Image/IR/User IR.png");

    // The "User IR" sub-category: row 4 is wire slot 34 with its stored name.
    b.dspUsageChanged (60);
    const int userRow = rig.catalogue.getModel (irType)->classifyNames.indexOf ("User IR");
    b.getSubCategoryList().selectRow (userRow);
    EXPECT_EQ (b.getAlgorithmListModel().getListKind(), LIST_KIND_USER_IR);
    const auto slot = BrowserRules::userIRMenuSlot (b.getAlgorithmListModel().getAlgorithmSet(),
                                                    b.getAlgorithmListModel().getListKind(),
                                                    b.getAlgorithmListModel().isSearchActive(), 4);
    ASSERT_TRUE (slot.has_value());
    EXPECT_EQ (*slot, 34);
    EXPECT_EQ (b.getAlgorithmListModel().userIRName (4), "Studio Cab");
    struct RenameRecorder : ViewListener
    {
        void irRenameRequested (UserIRAction action, short irSlot, juce::String name) override
        {
            const char* what = action == UserIRAction::rename   ? "rename"
                               : action == UserIRAction::remove ? "delete"
                                                                : "import";
            asked.add (juce::String (what) + " " + juce::String (irSlot) + " [" + name + "]");
        }
        juce::StringArray asked;
    } renames;
    rig.viewEvents.addListener (&renames);
    // Each menu item asks for its own action; a menu closed without a choice
    // (0) asks nothing.
    for (const int item :
         {(int)BrowserRules::userIRRename, (int)BrowserRules::userIRDelete, (int)BrowserRules::userIRImport, 0})
        b.getAlgorithmListModel().userIRMenuChosen (item, *slot, b.getAlgorithmListModel().userIRName (4));
    rig.viewEvents.removeListener (&renames);
    EXPECT_EQ (renames.asked,
               juce::StringArray ({"rename 34 [Studio Cab]", "delete 34 [Studio Cab]", "import 34 [Studio Cab]"}));

    // A rename of slot 42 reaches the description when the list shows it.
    rig.irs.rename (42, "Cathedral");
    b.irNamesUpdated (42, false);
    EXPECT_EQ (b.getDescriptionView().getAlgorithmName(), "User IR 13");
    EXPECT_EQ (b.getDescriptionView().getTitle(), "Cathedral");

    // An unknown item empties the pane.
    b.getDescriptionView().setItem (nullptr);
    EXPECT_EQ (b.getDescriptionView().getTitle(), juce::String());
    EXPECT_EQ (b.getDescriptionView().getTextBox().getText(), " ");
}

TEST (EffectBrowser, SyncSwitchTurnsTheRateKnobIntoNoteDivisions)
{
    StagedBrowserRig rig;
    auto& panel = rig.browser->getNormalView();
    ASSERT_EQ (panel.getShownAlgorithm()->name, "Analog Delay M");
    auto* sync = rig.sw (4);
    const auto* rate = rig.knob (1);
    ASSERT_NE (sync, nullptr);
    ASSERT_NE (rate, nullptr);
    const double min = rate->getMinimum(), max = rate->getMaximum(), def = rate->getDefaultValue();

    sync->setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (rate->getDisplayMode(), ZDKnob::Display::tempoNotes);
    EXPECT_EQ (rate->getValue(), 4.0);
    EXPECT_EQ (const_cast<ZDKnob*> (rate)->getTextFromValue (rate->getValue()), "1/4");
    EXPECT_EQ (rig.edit().getFloat (PatchRecord::moduleParams.at (0, 1)), 4.0f);
    rig.deliver();
    // The chain view stored and sent the switch.
    EXPECT_EQ (rig.frames(), juce::StringArray ("01000B00: 00 00 00 04 3F 80 00 00"));

    // Synchronising again shows the same and sends nothing.
    rig.unit.clearLog();
    rig.browser->syncToSelectedSlot();
    rig.browser->syncToSelectedSlot();
    rig.deliver();
    EXPECT_TRUE (rig.frames().isEmpty());
    EXPECT_EQ (rig.knob (1)->getDisplayMode(), ZDKnob::Display::tempoNotes);
    EXPECT_EQ (rig.knob (1)->getValue(), 4.0);

    rig.sw (4)->setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (rig.knob (1)->getDisplayMode(), ZDKnob::Display::value);
    EXPECT_EQ (rig.knob (1)->getMinimum(), min);
    EXPECT_EQ (rig.knob (1)->getMaximum(), max);
    EXPECT_EQ (rig.knob (1)->getValue(), def);
    rig.deliver();
}

TEST (EffectBrowser, APatchWithTheSameAlgorithmKeepsThePanelAndShowsItsOwnValues)
{
    StagedBrowserRig rig;
    auto& panel = rig.browser->getNormalView();
    ASSERT_EQ (panel.getShownAlgorithm()->name, "Analog Delay M");
    rig.sw (4)->setToggleState (true, juce::sendNotificationSync);
    ASSERT_EQ (rig.knob (1)->getDisplayMode(), ZDKnob::Display::tempoNotes);
    rig.deliver();
    // A mark a rebuilt widget would not carry.
    const_cast<ZDKnob*> (rig.knob (1))->getProperties().set ("kept", true);

    // Another patch: the same algorithm in A1, tempo sync off, its own rate.
    rig.edit().setFloat (PatchRecord::moduleParams.at (0, 4), 0.0f);
    rig.edit().setFloat (PatchRecord::moduleParams.at (0, 1), 0.25f);
    rig.browser->syncToSelectedSlot();
    EXPECT_TRUE (rig.knob (1)->getProperties().contains ("kept"));
    EXPECT_FALSE (rig.sw (4)->getToggleState());
    EXPECT_EQ (rig.knob (1)->getDisplayMode(), ZDKnob::Display::value);
    const double shownRate = rig.knob (1)->getValue();
    const double shownMaximum = rig.knob (1)->getMaximum();

    // A panel built afresh for that patch shows the same.
    panel.setAlgorithmModel (panel.getShownAlgorithm());
    panel.loadFromRecord();
    EXPECT_NE (panel.getWidgets(), nullptr);
    EXPECT_EQ (rig.knob (1)->getValue(), shownRate);
    EXPECT_EQ (rig.knob (1)->getMaximum(), shownMaximum);
    rig.deliver();
}

// A switch tells the browser before the chain view clicks its selected slot
// again: the panel is built once, for the module the slot holds now.
TEST (EffectBrowser, ASwitchBuildsThePanelOnceForTheModuleTheSelectedSlotHoldsNow)
{
    StagedBrowserRig rig;
    auto& panel = rig.browser->getNormalView();
    ASSERT_EQ (panel.getShownAlgorithm()->name, "Analog Delay M");
    const_cast<ZDKnob*> (rig.knob (1))->getProperties().set ("kept", true);

    // The same module in A1: the browser syncs at once and keeps the panel.
    rig.edit().setFloat (PatchRecord::moduleParams.at (0, 1), 0.25f);
    rig.browser->patchSwitched (0);
    EXPECT_TRUE (rig.knob (1)->getProperties().contains ("kept"));
    EXPECT_EQ (rig.edit().getFloat (PatchRecord::moduleParams.at (0, 1)), 0.25f);

    // Another patch: A1 holds module 1 (a DRV), and module 0 is now an IR.
    // Nothing is built for module 0; the slot's click builds the DRV's panel.
    rig.placeModule (0, 1, drvType, rig.firstCode (drvType));
    rig.placeModule (1, 0, irType, 0x0A100000 + 4);
    rig.browser->patchSwitched (0);
    EXPECT_EQ (panel.getShownAlgorithm()->name, "Analog Delay M");
    EXPECT_TRUE (rig.knob (1)->getProperties().contains ("kept"));
    rig.chain->currentPresetUpdated();
    ASSERT_NE (panel.getShownAlgorithm(), nullptr);
    EXPECT_EQ (panel.getShownAlgorithm()->code, rig.firstCode (drvType));

    // No slot selected, or one naming no module (the click then does
    // nothing): the browser syncs at once.
    rig.placeModule (5, -1, -1, -1);
    for (const int position : {-1, 5})
    {
        const int type = position < 0 ? dlyType : drvType;
        rig.placeModule (0, 1, type, rig.firstCode (type));
        rig.browser->patchSwitched (position);
        ASSERT_NE (panel.getShownAlgorithm(), nullptr);
        EXPECT_EQ (panel.getShownAlgorithm()->code, rig.firstCode (type)) << position;
    }
    rig.deliver();
}

TEST (EffectBrowser, PanelMapsKnobRangesAndSkipsIdsOutsideTheModule)
{
    StagedBrowserRig rig;
    auto& panel = rig.browser->getNormalView();
    // A made-up algorithm: a knob shown 0..100 over the device's 0..10, a
    // knob with a flat device range and one whose id lies past the module.
    const auto xml = juce::parseXML (R"(<Algorithm Module="DLY" Name="Test" classify="Analog" Code="1">
        <Knob Name="A" ID="2" Codeing="ValToStr_001" DefaultValue="30" DisplayMin="0" DisplayMax="100" Min="0" Max="10" Step="1" Image="Knob/knob.png" Frames="101" Type="0"/>
        <Knob Name="B" ID="3" Codeing="ValToStr_001" DefaultValue="7" DisplayMin="0" DisplayMax="100" Min="5" Max="5" Step="1" Image="Knob/knob.png" Frames="101" Type="0"/>
        <Knob Name="C" ID="30" Codeing="ValToStr_001" DefaultValue="1" DisplayMin="0" DisplayMax="10" Min="0" Max="10" Step="1" Image="Knob/knob.png" Frames="101" Type="0"/>
        <Slider Name="Level" ID="5" Codeing="ValToStr_001" DefaultValue="0" DisplayMin="-12" DisplayMax="12" Min="-12" Max="12" Step="0.5"/>
        </Algorithm>)");
    ASSERT_NE (xml, nullptr);
    const AlgorithmModel algorithm (xml.get());
    panel.setAlgorithmModel (&algorithm);
    ASSERT_EQ (panel.getWidgets()->getKnobs().size(), 3);
    ASSERT_EQ (panel.getWidgets()->getSliders().size(), 1);
    EXPECT_EQ (panel.getWidgets()->getSliders()[0]->getSliderStyle(), juce::Slider::LinearHorizontal);

    const auto before = rig.edit();
    panel.writeDefaults();
    EXPECT_EQ (rig.edit().getFloat (PatchRecord::moduleParams.at (0, 2)), 3.0f);
    EXPECT_EQ (rig.edit().getFloat (PatchRecord::moduleParams.at (0, 3)), 7.0f);
    // Id 30 wrote nothing anywhere (module 1 starts at parameter 25 of module 0).
    EXPECT_EQ (rig.edit().getFloat (PatchRecord::moduleParams.at (1, 5)),
               before.getFloat (PatchRecord::moduleParams.at (1, 5)));

    rig.edit().setFloat (PatchRecord::moduleParams.at (0, 2), 5.0f);
    panel.moduleParameterChanged (0, 2);
    EXPECT_EQ (rig.knob (2)->getValue(), 50.0);
    // A change to another module, or to no parameter, refreshes nothing: the
    // knob keeps 50 though its record now holds 9.
    rig.edit().setFloat (PatchRecord::moduleParams.at (0, 2), 9.0f);
    panel.moduleParameterChanged (1, 2);
    panel.moduleParameterChanged (0, 30);
    EXPECT_EQ (rig.knob (2)->getValue(), 50.0);

    HeardValues heard;
    panel.getListeners().add (&heard);
    const_cast<ZDKnob*> (rig.knob (2))->setValue (60.0, juce::sendNotificationSync);
    EXPECT_EQ (heard.values.joinIntoString (" "), "2=6");
    panel.getListeners().remove (&heard);
    panel.setAlgorithmModel (nullptr);
    EXPECT_EQ (panel.getNumChildComponents(), 0);
    rig.deliver();
}

TEST (EffectBrowser, SelectedRowsFillByFocusAndUnavailableRowsAreDimmed)
{
    StagedBrowserRig rig;
    auto& model = rig.browser->getAlgorithmListModel();
    const auto paintRow = [&] (int row, bool selected)
    {
        juce::Image image (juce::Image::ARGB, 100, 21, true);
        juce::Graphics g (image);
        model.paintListBoxItem (row, g, 100, 21, selected);
        return image;
    };
    model.setHasFocus (true);
    EXPECT_EQ (paintRow (0, true).getPixelAt (1, 1), juce::Colour (0xffe4b262));
    model.setHasFocus (false);
    EXPECT_EQ (paintRow (0, true).getPixelAt (1, 1), juce::Colour (0xff554b3b));
    EXPECT_EQ (model.getLastAcceptedRow(), 0);

    // The brightest text pixel of a row, plain and dimmed.
    const auto brightest = [] (const juce::Image& image)
    {
        float most = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                most = juce::jmax (most, image.getPixelAt (x, y).getFloatAlpha());
        return most;
    };
    rig.setStates (0);
    rig.browser->dspUsageChanged (10);
    EXPECT_GT (brightest (paintRow (1, false)), 0.9f);
    rig.catalogue.getModel (dlyType)->algorithms[1]->state = 20;
    rig.browser->dspUsageChanged (10);
    EXPECT_LT (brightest (paintRow (1, false)), 0.4f);
    // Nothing beyond the rows.
    EXPECT_EQ (brightest (paintRow (999, true)), 0.0f);
}

TEST (EffectBrowser, ANewCabAlgorithmWritesItsDefaultsOnlyForACabCode)
{
    StagedBrowserRig rig;
    auto& panel = rig.browser->getNormalView();
    auto* cab = rig.catalogue.getModel (6);
    rig.placeModule (3, 3, 6, cab->algorithms[1]->code);
    const auto before = rig.edit();
    rig.edit().set (PatchRecord::algorithmCode.at (3), 0x12345);
    panel.moduleAlgorithmChanged (3);
    rig.edit().set (PatchRecord::algorithmCode.at (3), cab->algorithms[1]->code);
    EXPECT_TRUE (before == rig.edit());
    panel.moduleAlgorithmChanged (3);
    // "1x12 Black": Mic 4, Position 1, Distance 20, Low Cut 80, High Cut
    // 12000, Level 0; nothing else of the record changed.
    ASSERT_EQ (cab->algorithms[1]->name, "1x12 Black");
    EXPECT_EQ (firstParams (rig.edit(), 3, 6), (std::vector<float>{4.0f, 1.0f, 20.0f, 80.0f, 12000.0f, 0.0f}));
    PatchRecord expected = before;
    for (int p = 0; p < 6; ++p)
        expected.setFloat (PatchRecord::moduleParams.at (3, p),
                           rig.edit().getFloat (PatchRecord::moduleParams.at (3, p)));
    EXPECT_TRUE (expected == rig.edit());
    // Slots outside the chain change nothing, the panel included.
    const auto* shown = panel.getShownAlgorithm();
    panel.moduleAlgorithmChanged (-1);
    panel.moduleAlgorithmChanged (12);
    EXPECT_TRUE (expected == rig.edit());
    EXPECT_EQ (panel.getShownAlgorithm(), shown);
}

// Each list shows whole rows: the last visible row is never cut, at either
// scale, and the lists stay within the space they are given.
TEST (EffectBrowser, ListsShowOnlyWholeRows)
{
    for (const float scale : {1.0f, 1.2f})
    {
        widgetstest::ScopedScale scaled (scale);
        StagedBrowserRig rig;
        auto& b = *rig.browser;
        for (auto* list : {&b.getCategoryList(), &b.getSubCategoryList(), &b.getAlgorithmList()})
        {
            const int row = list->getRowHeight();
            ASSERT_GT (row, 0);
            EXPECT_EQ (list->getHeight() % row, 0) << scale;
            EXPECT_GE (list->getHeight(), 8 * row) << scale;
            EXPECT_LE (list->getBottom(), b.getHeight()) << scale;
            // Scrolled to show the chosen row, the list still starts on a row's edge.
            EXPECT_EQ (list->getViewport()->getViewPositionY() % row, 0) << scale;
        }
        // The category list has more rows than fit: from the top, the first
        // hidden one lies wholly below the visible area.
        ASSERT_GT (b.getCategoryListModel().getNumRows(), 9);
        b.getCategoryList().getViewport()->setViewPosition (0, 0);
        EXPECT_GE (b.getCategoryList().getRowPosition (8, true).getY(), b.getCategoryList().getHeight()) << scale;
    }
}

// A module whose algorithm code the catalogue lacks, after a patch change,
// shows a note in both panes, never the previous module's effect: no widget
// of it is left to turn, nothing is written or sent, and an IR module keeps
// its import button. Choosing an algorithm shows that one's panel again.
TEST (EffectBrowser, AnUnknownAlgorithmShowsANoteAndNothingOfThePreviousModule)
{
    struct Case
    {
        const char* name;
        int type, code;
        bool importButton;
    };
    const Case cases[] = {
        {"a delay code no catalogue has", dlyType, 0x0DEAD, false},
        {"an IR module holding a cabinet's code", irType, 0x7000B, true},
        {"a user IR past the fiftieth", irType, 0x0A100000 + 50, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        StagedBrowserRig rig;
        auto& b = *rig.browser;
        auto& panel = b.getNormalView();
        ASSERT_EQ (panel.getShownAlgorithm()->name, "Analog Delay M");
        rig.setStates (0);
        b.dspUsageChanged (40);
        rig.chain->dspUsageChanged (40);
        ASSERT_GE (b.getAlgorithmList().getSelectedRow(), 0);
        int imports = 0;
        b.setOnImportIR ([&imports] { ++imports; });

        rig.placeModule (0, 0, c.type, c.code);
        b.syncToSelectedSlot();
        rig.deliver();
        rig.unit.clearLog();
        EXPECT_EQ (b.getCategoryList().getSelectedRow(), c.type + 1);
        EXPECT_EQ (b.getAlgorithmList().getSelectedRow(), -1);
        EXPECT_EQ (panel.getShownAlgorithm(), nullptr);
        EXPECT_EQ (panel.getWidgets(), nullptr);
        EXPECT_TRUE (panel.showsUnknownAlgorithm());
        EXPECT_TRUE (panel.getUnknownNote().isVisible());
        EXPECT_EQ (panel.getUnknownNote().getParentComponent(), &panel);
        EXPECT_TRUE (panel.getUnknownNote().getText().isNotEmpty());
        EXPECT_TRUE (panel.isEnabled());
        EXPECT_EQ (panel.getAlpha(), 1.0f);
        // Only the note and, for an IR, the import button are left.
        EXPECT_EQ (panel.getNumChildComponents(), c.importButton ? 2 : 1);
        auto& pane = b.getDescriptionView();
        EXPECT_EQ (pane.getTitle(), "Unknown effect");
        EXPECT_EQ (pane.getAlgorithmName(), "");
        const auto codeText = "0x" + juce::String::toHexString (c.code).paddedLeft ('0', 8).toUpperCase();
        EXPECT_TRUE (pane.getTextBox().getText().contains (codeText)) << pane.getTextBox().getText();
        EXPECT_FALSE (pane.getTextBox().getText().contains ("Analog Delay"));

        const auto program = rig.edit();
        HeardValues heard;
        panel.getListeners().add (&heard);
        // A report for the module and the panel's own resizing neither
        // write, send nor bring widgets back.
        rig.edit().setFloat (PatchRecord::moduleParams.at (0, 1), 123.0f);
        panel.moduleParameterChanged (0, 1);
        rig.edit().setFloat (PatchRecord::moduleParams.at (0, 1),
                             program.getFloat (PatchRecord::moduleParams.at (0, 1)));
        panel.setSize (panel.getWidth() + 1, panel.getHeight());
        rig.deliver();
        EXPECT_EQ (panel.getWidgets(), nullptr);
        EXPECT_TRUE (heard.values.isEmpty()) << heard.values.joinIntoString (" ");
        panel.getListeners().remove (&heard);

        auto* import = panel.getImportIRButton();
        ASSERT_EQ (import != nullptr, c.importButton);
        if (import != nullptr)
        {
            EXPECT_TRUE (import->isVisible());
            EXPECT_EQ (import->getParentComponent(), &panel);
            EXPECT_FALSE (import->getBounds().intersects (panel.getUnknownNote().getBounds()));
            import->triggerClick();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
            EXPECT_EQ (imports, 1);
        }
        EXPECT_TRUE (rig.frames().isEmpty()) << rig.frames().joinIntoString ("\n");
        EXPECT_TRUE (program == rig.edit());

        // Choosing an algorithm shows its panel for this module.
        const auto* chosen = rig.catalogue.getModel (c.type)->algorithms[1];
        b.getAlgorithmList().selectRow (1);
        rig.deliver();
        ASSERT_NE (panel.getShownAlgorithm(), nullptr);
        EXPECT_EQ (panel.getShownAlgorithm()->code, chosen->code);
        EXPECT_EQ (rig.edit().get (PatchRecord::algorithmCode.at (0)), chosen->code);
        EXPECT_FALSE (panel.showsUnknownAlgorithm());
        EXPECT_EQ (panel.getUnknownNote().getParentComponent(), nullptr);
        EXPECT_EQ (pane.getAlgorithmName(), chosen->name);
        rig.unit.clearLog();
        auto* first = panel.getWidgets()->getKnobs()[0];
        first->setValue (first->getValue() == first->getMinimum() ? first->getMaximum() : first->getMinimum(),
                         juce::sendNotificationSync);
        rig.deliver();
        EXPECT_EQ (rig.frames().size(), 1) << rig.frames().joinIntoString ("\n");
    }
}

TEST (DescriptionPane, AResizeShowsTheTextSmallerAndTheNextItemAtTheEditorsFont)
{
    // Five short lines: the last line's top lies four line heights below the
    // first line's, which tells the font height the text is laid out in.
    const auto fourLines = [] (const juce::TextEditor& box)
    {
        const int last = box.getTotalNumChars() - 1;
        return box.getTextBounds ({last, last + 1}).getBounds().getY() - box.getTextBounds ({0, 1}).getBounds().getY();
    };
    const auto element = [] (const char* name, const char* text)
    {
        auto xml = std::make_unique<juce::XmlElement> ("Item");
        xml->setAttribute ("Name", name);
        xml->setAttribute ("Code", "720001");
        xml->setAttribute ("description", text);
        return xml;
    };
    const DescriptionItem tape (*element ("Tape Echo", "Warm\nrepeats\nthat\ndarken\nslowly")),
        digital (*element ("Digital Delay", "Clean\nrepeats\nwith\ncrisp\ntaps"));

    for (const float rate : {1.0f, 1.2f})
    {
        SCOPED_TRACE (rate);
        ConstVar::getInstance()->rate = rate;
        DescriptionView pane (&tape, nullptr);
        pane.setBounds (0, 0, (int)(120 * rate), (int)(230 * rate));
        // After the layout: the whole shown text at 10 x scale.
        EXPECT_NEAR (fourLines (pane.getTextBox()), 4 * juce::Font (10.0f * rate).getHeight(), 1.0);
        // The next item: 11 x scale until the next resize.
        pane.setItem (&digital);
        EXPECT_NEAR (fourLines (pane.getTextBox()), 4 * juce::Font (11.0f * rate).getHeight(), 1.0);
        pane.setBounds (0, 0, (int)(121 * rate), (int)(230 * rate));
        EXPECT_NEAR (fourLines (pane.getTextBox()), 4 * juce::Font (10.0f * rate).getHeight(), 1.0);
    }

    // The window resized to another scale: the next item at 11 x the new
    // scale, not the one the pane was made at.
    for (const auto& [from, to] : {std::pair{1.2f, 1.0f}, std::pair{1.0f, 1.2f}})
    {
        SCOPED_TRACE (juce::String (from) + " to " + juce::String (to));
        ConstVar::getInstance()->rate = from;
        DescriptionView pane (&tape, nullptr);
        pane.setBounds (0, 0, (int)(120 * from), (int)(230 * from));
        ConstVar::getInstance()->rate = to;
        pane.setBounds (0, 0, (int)(120 * to), (int)(230 * to));
        pane.setItem (&digital);
        EXPECT_NEAR (fourLines (pane.getTextBox()), 4 * juce::Font (11.0f * to).getHeight(), 1.0);
    }
    ConstVar::getInstance()->rate = 1.0f;
}
