// The CTRL/EXP page and its value box, built the way the window builds them,
// against the simulated unit.
#include "constants/ConstVar.h"
#include "ctrlexp/ControlAndEXP.h"
#include "ctrlexp/CtrlExpFixtures.h"
#include "effects/model/CatalogueXml.h"
#include "effects/model/ValueText.h"
#include "support/EventRecorder.h"

#include <array>
#include <cmath>

using namespace ctrlexptest;
using R = PatchRecord;

namespace
{
// Adds the two steps every page test needs to the shared fixture: building the page from the rig's
// services with the shipped catalogue, and making the simulated unit change a field on its own.
struct PageRig : CtrlExpRig
{
    // With no patch given, the fixture's default patch supplies the assignments, toggles and
    // ranges that the opening test checks.
    explicit PageRig (const Patch& patch = {}) : CtrlExpRig (patch) {}
    std::unique_ptr<CurrentSettings> open()
    {
        auto page = std::make_unique<CurrentSettings> (CtrlExpServices{engine, presets, irs, shippedCatalogue()});
        // Sizing at the design size lays the children out; the curve test measures a combo's
        // label, which only has a width once this has run.
        page->setSize (CurrentSettings::designWidth, CurrentSettings::designHeight);
        return page;
    }
    // The unit changes one field itself and reports it.
    template <typename Change>
    void report (std::uint32_t code, int index, Change change)
    {
        // The unit's buffer is edited before the report, because the report is built from that
        // buffer; in the other order the old value would be reported.
        change (model.editBuffer);
        modelUnit.sendCtrlExpReport (code, index);
        // Runs the queued report through to the page, so the caller's expectations see the page
        // already updated.
        deliver();
    }
};

// Reads the raw text, which is how a box in dash mode ("-") is checked, since its value would not
// show the dash.
juce::String boxText (const CustomTextEditor& box) { return box.getText(); }
} // namespace

TEST (CtrlExpPage, OpensWithThePatchsAssignments)
{
    PageRig rig;
    auto page = rig.open();
    EXPECT_EQ (page->getAssigns()[0].switchCombo->getText(), "OFF");
    EXPECT_EQ (page->getAssigns()[1].switchCombo->getText(), "CTRL");
    EXPECT_EQ (page->getAssigns()[2].switchCombo->getText(), "EXP On/Off");
    EXPECT_EQ (page->getAssigns()[1].moduleCombo->getText(), "Patch Volume");
    EXPECT_EQ (page->getTargets()[1].moduleCombo->getText(), "Patch Tempo");
    // Curve ids start at 1 and run Line, Exp, Log, as the language test below shows, so id 3 is
    // Log.
    EXPECT_EQ (page->getTargets()[2].curveCombo->getSelectedId(), 3); // "CTRL/EXP TargetCurve Log"

    // A4 is empty: disabled in all seven module lists, "-" on its toggle.
    for (auto& a : page->getAssigns())
        EXPECT_FALSE (a.moduleCombo->isItemEnabled (5));
    // The empty slot sits at item 5 in the target lists as well as in the assignment lists.
    for (auto& t : page->getTargets())
        EXPECT_FALSE (t.moduleCombo->isItemEnabled (5));
    EXPECT_EQ (page->getToggles()[3]->getButtonText(), "-");
    // A filled slot shows its module's name on its toggle, and the toggle's state is read
    // separately from the text.
    EXPECT_EQ (page->getToggles()[1]->getButtonText(), "AMP");
    EXPECT_TRUE (page->getToggles()[0]->getToggleState());
    EXPECT_FALSE (page->getToggles()[1]->getToggleState());
    // With the default input routing, item 17 stays enabled; the next test shows the case where it
    // is not.
    EXPECT_TRUE (page->getAssigns()[0].moduleCombo->isItemEnabled (17));

    // Assignment 0 on "Dual Delay", its knob 4 chosen.
    EXPECT_EQ (page->getAssigns()[0].algorithmCombo->getText(), "Dual Delay");
    EXPECT_EQ (page->getAssigns()[0].paramCombo->getText(), "Time 2");
    // Target 0 likewise, its boxes at the stored range; target 2 is off.
    EXPECT_EQ (page->getTargets()[0].paramCombo->getText(), "Time 2");
    // Target 0's boxes hold its stored range, 1 to 1000.
    EXPECT_EQ (page->getTargets()[0].minBox->getValue(), 1);
    EXPECT_EQ (page->getTargets()[0].maxBox->getValue(), 1000);
    EXPECT_EQ (boxText (*page->getTargets()[2].minBox), "-");
    EXPECT_EQ (boxText (*page->getTargets()[2].maxBox), "-");
    // Target 1 is on Patch Tempo, so its boxes are bounded to 40..300; target 3 is bounded above
    // at 100 and holds 90.
    EXPECT_EQ (page->getTargets()[1].minBox->getMinimum(), 40);
    EXPECT_EQ (page->getTargets()[1].maxBox->getMaximum(), 300);
    EXPECT_EQ (page->getTargets()[3].maxBox->getMaximum(), 100);
    EXPECT_EQ (page->getTargets()[3].maxBox->getValue(), 90);
    // A module with no algorithms leaves the list empty, and the empty list shows "-".
    EXPECT_EQ (page->getAssigns()[1].algorithmCombo->getNumItems(), 0);
    EXPECT_EQ (page->getAssigns()[1].algorithmCombo->getTextWhenNoChoicesAvailable(), "-");

    // Building sends nothing.
    rig.ticks (1);
    // One tick lets any deferred send go out, so an empty frame list means the build really sent
    // nothing.
    EXPECT_TRUE (rig.unit.receivedFrames().empty());
}

TEST (CtrlExpPage, InputLevelBIsDisabledWithoutChainBsOwnInput)
{
    Patch patch;
    patch.inputSourceB = 6;
    patch.assignModule[2] = 15;
    PageRig rig (patch);
    // With inputSourceB at 6, item 17 is disabled in every assignment list, yet assignment 2,
    // already stored on module 15, still shows "Input Level B".
    auto page = rig.open();
    for (auto& a : page->getAssigns())
        EXPECT_FALSE (a.moduleCombo->isItemEnabled (17));
    EXPECT_EQ (page->getAssigns()[2].moduleCombo->getText(), "Input Level B");
}

TEST (CtrlExpPage, LaysOutAtTheScale)
{
    PageRig rig;
    // The scale is a process-wide singleton. It is set before the host is built, so the layout
    // uses it, and put back to 1.0 at the end so later tests are unaffected; EXPECT failures do
    // not return early, so the reset still runs.
    ConstVar::getInstance()->rate = 1.2f;
    ControlAndEXP host (CtrlExpServices{rig.engine, rig.presets, rig.irs, shippedCatalogue()});
    host.setSize (996, 560);
    // At scale 1.2 the page is 804 high, taller than the 540-pixel viewport, so it scrolls; it is
    // 12 pixels narrower than the 996-pixel host.
    EXPECT_EQ (host.getCurrentSettings().getBounds(), juce::Rectangle<int> (0, 0, 984, 804));
    EXPECT_EQ (host.getCurrentSettings().getAssigns()[0].moduleCombo->getBounds(),
               juce::Rectangle<int> (133, 339, 93, 26));
    // The viewport starts at y 10 and is 540 high, which leaves 10 pixels below it in the
    // 560-pixel host.
    EXPECT_EQ (host.getViewport().getBounds(), juce::Rectangle<int> (0, 10, 996, 540));
    ConstVar::getInstance()->rate = 1.0f;
}

// The curve items are keys: each language file gives a word that the 80-unit
// box shows whole.
TEST (CtrlExpPage, CurveWordsFitTheirBoxInBothLanguages)
{
    // Keeps the source resources available while each case loads its language file.
    const testsupport::ScopedSourceResources resources;
    struct Case
    {
        const char* file;
        std::array<const char*, 3> words;
    };
    for (const Case& c :
         {Case{"English.lng", {"Line", "Exp", "Log"}}, Case{"SimplifiedChinese.lng", {"线性", "指数", "对数"}}})
    {
        SCOPED_TRACE (c.file);
        // The new mappings are handed to JUCE, which owns them. They are set before the rig and
        // page are built, so the curve items are filled in that language.
        juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (catalogue::dataFile (c.file), false));
        PageRig rig;
        auto page = rig.open();
        auto& combo = *page->getTargets()[0].curveCombo;
        // A JUCE combo box draws its text in a child label, and that label's width is the room the
        // word has.
        auto* label = dynamic_cast<juce::Label*> (combo.getChildComponent (0));
        ASSERT_NE (label, nullptr);
        for (int id = 1; id <= 3; ++id)
        {
            combo.setSelectedId (id, juce::dontSendNotification);
            // Ids are 1-based and the word array is 0-based, so id 1 is compared with words[0].
            EXPECT_EQ (combo.getText(), juce::String::fromUTF8 (c.words[(size_t)id - 1]));
            // The width is measured with the font the look and feel gives the combo, which is the
            // font the label draws with.
            const auto font = combo.getLookAndFeel().getComboBoxFont (combo);
            EXPECT_LE (font.getStringWidthFloat (combo.getText()), (float)label->getWidth()) << combo.getText();
        }
        // Clears the mappings so the next case, and later tests, do not inherit this language.
        juce::LocalisedStrings::setCurrentMappings (nullptr);
    }
}

TEST (CtrlExpPage, UserChoicesGoToTheUnitOnce)
{
    PageRig rig;
    auto page = rig.open();
    // The recorder starts after the page is built, so it counts only the edits this test makes.
    testsupport::EventRecorder events (rig.engine);

    page->getAssigns()[1].moduleCombo->setSelectedId (1, juce::sendNotificationSync);
    // Each frame begins with the entry's index in two bytes; here that is assignment 1.
    EXPECT_EQ (rig.received (simunit::code::assignModule),
               (std::vector<simunit::ByteVector>{{0x00, 0x01, 0x00, 0xFF}}));
    // The chosen module has no parameters, so the parameter list empties.
    EXPECT_EQ (page->getAssigns()[1].paramCombo->getNumItems(), 0);

    page->getAssigns()[2].switchCombo->setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (rig.received (simunit::code::assignSwitch),
               (std::vector<simunit::ByteVector>{{0x00, 0x02, 0xFF, 0xFF}}));

    page->getTargets()[0].curveCombo->setSelectedId (2, juce::sendNotificationSync);
    // Curve id 2 is sent as the float 1.0 in big-endian bits (3F 80 00 00), after target index 0.
    EXPECT_EQ (rig.received (simunit::code::expCurve),
               (std::vector<simunit::ByteVector>{{0x00, 0x00, 0x3F, 0x80, 0x00, 0x00}}));

    page->getToggles()[7]->triggerClick();
    // Pumping lets the click's handling run before the frame is counted.
    testsupport::pumpMessages (5);
    ASSERT_EQ (rig.received (simunit::code::switchTargets).size(), 1u);
    EXPECT_EQ (rig.model.editBuffer.switchTargets[7], 1);
    // Four, one for each user change so far: module, switch, curve and toggle.
    EXPECT_EQ (events.count ("presetEdited"), 4);

    // Target 2 onto the patch volume: 0C, the boxes 0..100.
    page->getTargets()[2].moduleCombo->setSelectedId (14, juce::sendNotificationSync);
    // Item 14 sends module code 0x0C, and the boxes take that module's 0..100 range and leave dash
    // mode.
    EXPECT_EQ (rig.received (simunit::code::expModule), (std::vector<simunit::ByteVector>{{0x00, 0x02, 0x00, 0x0C}}));
    EXPECT_EQ (boxText (*page->getTargets()[2].minBox), "0");
    EXPECT_EQ (page->getTargets()[2].maxBox->getValue(), 100);
    EXPECT_FALSE (page->getTargets()[2].minBox->isDashMode());

    // Target 3 onto A1 "Dual Delay" with Sync 2 on: knob 4 shows note divisions.
    rig.edit().setFloat (R::moduleParams.at (0, 11), 1.0f);
    page->getTargets()[3].moduleCombo->setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (page->getTargets()[3].algorithmCombo->getText(), "Dual Delay");
    // Choosing a module resets the target's stored parameter to 0.
    EXPECT_EQ (rig.edit().get (R::ctrlExpTargetParam.at (3)), 0);
    // lastWithParam gives a 0-based item position for knob 4, and adding 1 turns it into the combo
    // id.
    const int time2 = CtrlExpRules::lastWithParam (page->getTargets()[3].widgets, 4) + 1;
    page->getTargets()[3].paramCombo->setSelectedId (time2, juce::sendNotificationSync);
    EXPECT_EQ (rig.received (simunit::code::expParam), (std::vector<simunit::ByteVector>{{0x00, 0x03, 0x00, 0x04}}));
    // With sync on, the box shows a value code and steps by 1 over 0..10 instead of a plain
    // number.
    EXPECT_EQ (page->getTargets()[3].maxBox->getValueCode(), "0x99999999");
    EXPECT_EQ (page->getTargets()[3].maxBox->getStep(), 1);
    EXPECT_EQ (page->getTargets()[3].minBox->getValue(), 0);
    EXPECT_EQ (page->getTargets()[3].maxBox->getValue(), 10);

    // A step of the maximum box sends the new maximum.
    page->getTargets()[3].maxBox->getNextButton().triggerClick();
    testsupport::pumpMessages (5);
    EXPECT_EQ (rig.received (simunit::code::expMax),
               (std::vector<simunit::ByteVector>{{0x00, 0x03, 0x41, 0x10, 0x00, 0x00}}));
    EXPECT_EQ (rig.model.editBuffer.expMax[3], simunit::floatBits (9.0f));
}

//==============================================================================
TEST (CtrlExpPage, ReportsAreShownWithoutBeingSentBack)
{
    PageRig rig;
    auto page = rig.open();
    testsupport::EventRecorder events (rig.engine);

    // Each report changes one field in the unit and delivers it; the page shows it.
    rig.report (simunit::code::assignSwitch, 1, [] (simunit::UnitPatch& u) { u.assignSwitch[1] = 13; });
    EXPECT_EQ (page->getAssigns()[1].switchCombo->getText(), "TAP TEMPO");

    // Module 12 is the 0..100 range that item 14 sent as 0x0C above; the maximum moves to 100 and
    // there are no parameters.
    rig.report (simunit::code::expModule, 0, [] (simunit::UnitPatch& u) { u.expModule[0] = 12; });
    EXPECT_EQ (page->getTargets()[0].minBox->getMinimum(), 0);
    EXPECT_EQ (page->getTargets()[0].maxBox->getMaximum(), 100);
    EXPECT_EQ (page->getTargets()[0].maxBox->getValue(), 100);
    EXPECT_EQ (page->getTargets()[0].paramCombo->getNumItems(), 0);

    // A curve of 2.9 still selects id 3, while -0.5 selects nothing (id 0).
    rig.report (simunit::code::expCurve, 1, [] (simunit::UnitPatch& u) { u.expCurve[1] = simunit::floatBits (2.9f); });
    EXPECT_EQ (page->getTargets()[1].curveCombo->getSelectedId(), 3);
    rig.report (simunit::code::expCurve, 1, [] (simunit::UnitPatch& u) { u.expCurve[1] = simunit::floatBits (-0.5f); });
    EXPECT_EQ (page->getTargets()[1].curveCombo->getSelectedId(), 0);

    rig.report (simunit::code::assignModule, 2, [] (simunit::UnitPatch& u) { u.assignModule[2] = 14; });
    EXPECT_EQ (page->getAssigns()[2].paramCombo->getNumItems(), 0);
    EXPECT_EQ (page->getAssigns()[2].algorithmCombo->getNumItems(), 0);
    // The list stays: a reported parameter still finds its item.
    rig.report (simunit::code::assignModule, 0, [] (simunit::UnitPatch& u) { u.assignModule[0] = 0; });
    rig.report (simunit::code::assignParam, 0, [] (simunit::UnitPatch& u) { u.assignParam[0] = 11; });
    EXPECT_EQ (page->getAssigns()[0].paramCombo->getText(), "Sync 2");

    rig.report (simunit::code::switchTargets, 0,
                [] (simunit::UnitPatch& u)
                {
                    // The report replaces the whole array, so toggle 0, which started on, goes off
                    // while 1 and 2 come on.
                    u.switchTargets = {};
                    u.switchTargets[1] = 1;
                    u.switchTargets[2] = 2;
                });
    EXPECT_FALSE (page->getToggles()[0]->getToggleState());
    EXPECT_TRUE (page->getToggles()[1]->getToggleState());
    EXPECT_TRUE (page->getToggles()[2]->getToggleState());

    rig.ticks (1);
    // Neither a frame nor a presetEdited event: shown reports are never echoed as edits.
    EXPECT_TRUE (rig.unit.receivedFrames().empty());
    EXPECT_EQ (events.count ("presetEdited"), 0);

    // Indexes beyond the lists change nothing.
    page->applyDeviceAssignChange (0x01000200, 3);
    page->applyDeviceAssignChange (0x01001800, 4);
    page->applyDeviceAssignChange (0x01001800, -1);
    page->applyDeviceAssignChange (0x12345678, 0);
}

TEST (CtrlExpPage, AReportPostedBeforeThePageWentDoesNothing)
{
    PageRig rig;
    auto page = rig.open();
    // The unit's report has reached the page and its update is posted; the
    // window closes before the update runs.
    page->updateExpViewDataListener (0x01001700, 0);
    page->updateExpViewDataListener (0x02000500, 0);
    page.reset();
    rig.deliver();
    // A report with no page registered any more is only stored.
    rig.model.editBuffer.expMin[0] = simunit::floatBits (3.0f);
    rig.modelUnit.sendCtrlExpReport (simunit::code::expMin, 0);
    rig.deliver();
    EXPECT_EQ (rig.edit().getFloat (R::ctrlExpTargetMin.at (0)), 3.0f);
}

TEST (CtrlExpPage, AHostilePatchOpensAndEdits)
{
    Patch patch;
    // Chain positions, module types, switch and module codes out of range, a NaN and a huge curve,
    // and NaN or infinite ranges in all four targets.
    patch.chainOrder[0] = 40;
    patch.chainOrder[5] = -40;
    patch.moduleType[1] = 99;
    patch.assignModule[0] = 0;
    patch.assignModule[1] = 1;
    patch.assignModule[2] = 120;
    patch.assignSwitch[0] = 400;
    patch.targetModule[0] = 1;
    patch.targetModule[1] = -3;
    patch.curve[0] = std::nanf ("");
    patch.curve[3] = 1e30f;
    for (int j = 0; j < 4; ++j)
    {
        patch.targetMin[j] = std::nanf ("");
        patch.targetMax[j] = -std::numeric_limits<float>::infinity();
    }
    PageRig rig (patch);
    // Written to the edit record after the rig is built, so the page reads these values exactly as
    // stored.
    rig.edit().set (R::controlAssignModuleType.at (1), 99);
    rig.edit().set (R::ctrlExpTargetAlgorithm.at (2), 0x7fffffff);
    rig.edit().set (R::ctrlExpTargetModuleType.at (3), -20000);
    auto page = rig.open();
    // Slots that cannot be read show the empty mark on their toggles.
    EXPECT_EQ (page->getToggles()[0]->getButtonText(), "-");
    EXPECT_EQ (page->getToggles()[1]->getButtonText(), "-");
    // A switch code of 400 matches no item, so nothing is selected.
    EXPECT_EQ (page->getAssigns()[0].switchCombo->getSelectedId(), 0);
    EXPECT_FALSE (page->getTargets()[0].moduleCombo->isItemEnabled (2));
    for (auto& t : page->getTargets())
        EXPECT_FALSE (std::isnan (t.minBox->getValue()));

    // Every module item on every list, with a step of both boxes on each target; the test passes
    // if all of this returns.
    for (int id = 1; id <= 17; ++id)
        for (auto& a : page->getAssigns())
            a.moduleCombo->setSelectedId (id, juce::sendNotificationSync);
    for (int id = 1; id <= 15; ++id)
        for (auto& t : page->getTargets())
        {
            t.moduleCombo->setSelectedId (id, juce::sendNotificationSync);
            t.minBox->getPreviousButton().triggerClick();
            t.maxBox->getNextButton().triggerClick();
        }
    testsupport::pumpMessages (5);
    // Every code used above against indexes below, inside, past and far past the lists.
    for (int code :
         {0x01000200, 0x01000500, 0x01000600, 0x01001300, 0x01001600, 0x01001700, 0x01001800, 0x01001900, 0x02000500})
        for (int index : {-1, 0, 3, 4, 32767})
            page->applyDeviceAssignChange (code, index);
    // Lets any sends queued by the edits go out.
    rig.ticks (1);
}

//==============================================================================
namespace
{
// A lone value box with the callback recording each value it reports, driven by a manual clock so
// that the delayed commit can be stepped.
struct BoxRig
{
    BoxRig()
    {
        box.setSize (80, 22);
        box.setOnValueChanged ([this] (double v) { calls.push_back (v); });
    }
    ManualScheduler clock;
    // Declared after clock, so the clock it is given already exists; members are built in
    // declaration order.
    CustomTextEditor box{clock};
    std::vector<double> calls;
    // As the field tells its listener of a keystroke.
    void type (const juce::String& text)
    {
        // Sets the text without notification and then calls the listener method directly, just as
        // the field does after a keystroke.
        box.getTextEditor().setText (text, false);
        box.textEditorTextChanged (box.getTextEditor());
    }
};
} // namespace

TEST (ValueBox, RulesOfItsValue)
{
    struct Case
    {
        const char* what;
        std::function<void (BoxRig&)> act;
        double value;
        juce::String text;
        std::vector<double> calls;
    };
    const auto wheel = [] (float dy)
    {
        juce::MouseWheelDetails d{};
        // Each wheel carries a horizontal 0.5 beside the vertical delta being tested.
        d.deltaX = 0.5f;
        d.deltaY = dy;
        return d;
    };
    const auto event = [] (juce::Component& c)
    {
        // The box is both the event component and the originator, so the event reads as if aimed
        // at it.
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, &c, &c, juce::Time(), {}, juce::Time(), 1, false);
    };
    const Case cases[] = {
        {"setValue clamps silently", [] (BoxRig& r) { r.box.setValue (150); }, 100, "100", {}},
        {"setValue below", [] (BoxRig& r) { r.box.setValue (-3); }, 0, "0", {}},
        {"setValue NaN is the minimum", [] (BoxRig& r) { r.box.setValue (std::nan ("")); }, 0, "0", {}},
        {"an arrow at the maximum still calls back",
         [] (BoxRig& r)
         {
             r.box.setValue (100);
             // "Previous" steps up, so at 100 the value stays put, but the callback still fires
             // once with 100.
             r.box.buttonClicked (&r.box.getPreviousButton());
         },
         100,
         "100",
         {100}},
        {"next steps down",
         [] (BoxRig& r)
         {
             r.box.setValue (10);
             r.box.buttonClicked (&r.box.getNextButton());
         },
         9,
         "9",
         {9}},
        {"a zero vertical wheel steps down",
         [&] (BoxRig& r)
         {
             r.box.setValue (10);
             // A vertical delta of 0 counts as downward: 10 goes to 9.
             r.box.mouseWheelMove (event (r.box), wheel (0.0f));
         },
         9,
         "9",
         {9}},
        {"an upward wheel steps up",
         [&] (BoxRig& r)
         {
             r.box.setValue (10);
             r.box.mouseWheelMove (event (r.box), wheel (0.2f));
         },
         11,
         "11",
         {11}},
        {"setMinimum shows the bound, keeps the value",
         [] (BoxRig& r)
         {
             r.box.setValue (12);
             // The text shows the new bound, 5, while getValue still returns 12.
             r.box.setMinimum (5);
         },
         12,
         "5",
         {}},
        {"dash mode is inert",
         [&] (BoxRig& r)
         {
             r.box.setValue (12);
             // After dash mode is on, nothing below changes the value, the text or the calls.
             r.box.setDashMode (true);
             r.box.setValue (50);
             r.box.setMinimum (20);
             r.box.setMaximum (30);
             r.box.buttonClicked (&r.box.getPreviousButton());
             r.box.mouseWheelMove (event (r.box), wheel (1.0f));
             r.type ("7");
             r.box.textEditorReturnKeyPressed (r.box.getTextEditor());
             r.box.textEditorFocusLost (r.box.getTextEditor());
             r.clock.advance (3000);
         },
         12,
         "-",
         {}},
        {"typed text commits after 2000 ms, clamped",
         [] (BoxRig& r)
         {
             r.type ("250");
             // At 1999 ms nothing is committed; one more millisecond commits 250, clamped to 100.
             r.clock.advance (1999);
             EXPECT_TRUE (r.calls.empty());
             r.clock.advance (1);
         },
         100,
         "100",
         {100}},
        {"Return commits once",
         [] (BoxRig& r)
         {
             r.type ("42");
             r.box.textEditorReturnKeyPressed (r.box.getTextEditor());
             // Return commits at once, and the 5000 ms that follow show the timer does not commit
             // a second time.
             r.clock.advance (5000);
         },
         42,
         "42",
         {42}},
        {"a text that says no number keeps the value and calls nothing",
         [] (BoxRig& r)
         {
             r.box.setValue (12);
             // "abc", a lone "-", and an empty text each leave 12 and call nothing, whether by
             // Return or by focus loss.
             r.type ("abc");
             r.box.textEditorReturnKeyPressed (r.box.getTextEditor());
             r.type ("-");
             r.box.textEditorFocusLost (r.box.getTextEditor());
             r.type ("");
             r.box.textEditorReturnKeyPressed (r.box.getTextEditor());
             r.clock.advance (5000);
         },
         12,
         "12",
         {}},
        {"a typed dash starts no commit",
         [] (BoxRig& r)
         {
             // A lone "-" stays shown while the value stays 0.
             r.type ("-");
             r.clock.advance (5000);
         },
         0,
         "-",
         {}},
        {"dash mode drops a pending commit",
         [] (BoxRig& r)
         {
             r.type ("42");
             r.box.setDashMode (true);
             // Dash mode cancels the pending 42, and setValue(-1) after it does not change the
             // value.
             r.box.setValue (-1);
             r.clock.advance (5000);
         },
         0,
         "-",
         {}},
        {"a fine step cuts typed decimals before the commit",
         [] (BoxRig& r)
         {
             r.box.setStep (0.1);
             // With a step of 0.1, 3.14159 commits as 3.1.
             r.type ("3.14159");
             r.clock.advance (2000);
         },
         3.1,
         "3.1",
         {3.1}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh rig for each case, so no case inherits another's value, range or pending commit.
        BoxRig rig;
        c.act (rig);
        EXPECT_NEAR (rig.box.getValue(), c.value, 1e-6); // typed values are single precision
        EXPECT_EQ (rig.box.getText(), c.text);
        ASSERT_EQ (rig.calls.size(), c.calls.size());
        for (size_t k = 0; k < c.calls.size(); ++k)
            EXPECT_NEAR (rig.calls[k], c.calls[k], 1e-6);
        // No case may leave a commit waiting.
        EXPECT_FALSE (rig.box.commitPending());
    }
}

TEST (ValueBox, LaysOutItsArrowsAtTheRightEdge)
{
    ManualScheduler clock;
    CustomTextEditor box (clock);
    box.setBounds (0, 0, 96, 26);
    // In a 96x26 box, the field is 81 wide at y 2; the arrows are 10x6 at x 82, "previous" at y 2
    // and "next" at y 15.
    EXPECT_EQ (box.getTextEditor().getBounds(), juce::Rectangle<int> (0, 2, 81, 22));
    EXPECT_EQ (box.getPreviousButton().getBounds(), juce::Rectangle<int> (82, 2, 10, 6));
    EXPECT_EQ (box.getNextButton().getBounds(), juce::Rectangle<int> (82, 15, 10, 6));
    box.setStep (0.5);
    box.setValue (3);
    // After a step of 0.5, the value 3 shows with one decimal place.
    EXPECT_EQ (box.getText(), valToStr ({}, 1, 3.0));
}

// The CTRL/EXP window scrolls: a wheel turned over a box the user has not
// clicked into scrolls the page and leaves the value alone.
TEST (ValueBox, OnAScrollingPageTheWheelScrollsThePage)
{
    BoxRig rig;
    rig.box.setValue (10);
    juce::Component content;
    content.setSize (200, 2000);
    content.addAndMakeVisible (rig.box);
    rig.box.setTopLeftPosition (20, 40);
    juce::Viewport viewport;
    viewport.setViewedComponent (&content, false);
    // The 2000-pixel content in a 300-pixel viewport gives room to scroll; the box has never been
    // clicked into.
    viewport.setSize (200, 300);

    juce::MouseWheelDetails down{};
    down.deltaY = -1.0f;
    const auto event = juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f,
                                         0.0f, 0.0f, &rig.box, &rig.box, juce::Time(), {}, juce::Time(), 1, false);
    rig.box.mouseWheelMove (event, down);
    EXPECT_EQ (rig.box.getValue(), 10);
    EXPECT_TRUE (rig.calls.empty());
    EXPECT_GT (viewport.getViewPositionY(), 0);
    // Detaches the box, because content is destroyed before rig, which was declared first.
    content.removeChildComponent (&rig.box);
}
