/*
 * Tests the bar above the patch list: the labels for the current patch's place, tempo and name;
 * tempo and name edits; the template menu; the buttons; and the layout. Each test builds a BarRig,
 * which puts a ZDPresetOperationView on ViewRig's simulated device, clock and dialog log. The
 * tests drive the bar's labels and calls, run the clock's pending work, and then compare the
 * labels, the edit buffer, the frames sent per command code and the engine events heard.
 */
#include "patches/PatchViewFixtures.h"
#include "patches/PatchViewsTestAccess.h"
#include "patches/ZDPresetOperationView.h"
#include "patches/model/PatchEdits.h"
#include "support/TestSupport.h"

namespace
{
using namespace patchestest;
using simunit::ByteVector;

// Records every listener callback in call order, so each listener's log can be compared with the
// button order.
struct Requests : PresetOperationViewListener
{
    void previousPreset() override { log.add ("previous"); }
    void nextPreset() override { log.add ("next"); }
    void openControlSettings() override { log.add ("control"); }
    void renamePreset() override { log.add ("rename"); }
    void savePreset() override { log.add ("save"); }
    void importPresetChoose() override { log.add ("import"); }
    // The flag is written as 0 or 1, so "export 1" means the export button asked with true.
    void exportPresetChoose (bool forget) override { log.add ("export " + juce::String ((int)forget)); }
    void saveEffectChainTemplate() override { log.add ("saveModel"); }
    juce::StringArray log;
};

// The constructor body runs after both members are built, so the bar already exists when it is
// sized to 780 by 37.
struct BarRig : ViewRig
{
    BarRig() { bar.setSize (780, 37); }
    // Declared before bar, so it is built before, and destroyed after, the view that is handed its
    // address.
    juce::LookAndFeel_V4 labelLook;
    ZDPresetOperationView bar{device, &labelLook, dialogs};
};
} // namespace

// Places run three patches to a bank, for example 0 to P00-1, 2 to P00-3, 3 to P01-1 and 299 to
// P99-3. Stored tempos outside 40 to 300 are shown clamped: 0 and -5 show 40, and 301 shows 300.
TEST (PatchBar, ShowsTheCurrentPlaceNameAndTempo)
{
    BarRig rig;
    struct Case
    {
        int patch;
        const char* place;
        int storedTempo;
        const char* tempo;
    };
    const Case cases[] = {{0, "P00-1", 120, "120BPM"}, {2, "P00-3", 0, "40BPM"},     {3, "P01-1", 301, "300BPM"},
                          {29, "P09-3", 40, "40BPM"},  {30, "P10-1", 300, "300BPM"}, {299, "P99-3", -5, "40BPM"}};
    for (const auto& c : cases)
    {
        rig.presets.makeCurrent (c.patch);
        rig.presets.getEditBuffer().set (PatchRecord::tempo, c.storedTempo);
        // The expected "Nam" shows that the zero and 127 bytes are skipped and that nothing after
        // 0xF7 appears.
        const std::uint8_t name[] = {'N', 0, 'a', 0x7F, 'm', 0xF7, 'x'};
        rig.presets.getEditBuffer().setTextBytes (PatchRecord::name, name, 7);
        rig.bar.currentPresetUpdated();
        EXPECT_EQ (barFields (rig.bar).patchNumberLabel.getText(), c.place);
        EXPECT_EQ (barFields (rig.bar).tempoLabel.getText(), c.tempo);
        EXPECT_EQ (barFields (rig.bar).patchNameLabel.getText(), "Nam");
    }
    // Showing the current patch only updates labels, so no frame goes out and no event is
    // announced.
    EXPECT_EQ (rig.framesSent(), 0);
    EXPECT_TRUE (rig.heard.events.isEmpty());
}

TEST (PatchBar, TypedAndWheeledTempoIsClampedSentAndAnnounced)
{
    BarRig rig;
    struct Case
    {
        const char* typed;
        const char* shown;
        std::vector<ByteVector> sent;
    };
    // A text that says no number keeps the tempo shown and sends nothing.
    const Case cases[] = {{"500", "300BPM", {{0x01, 0x2C}}},
                          {"abc", "300BPM", {}},
                          {"", "300BPM", {}},
                          {"-", "300BPM", {}},
                          {"BPM90", "300BPM", {}},
                          {"40.9", "40BPM", {{0x00, 0x28}}},
                          {"90BPM", "90BPM", {{0x00, 0x5A}}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // Clearing the logs keeps each case's checks to the frames and events it caused.
        rig.unit.clearLog();
        rig.heard.events.clear();
        typeInto (barFields (rig.bar).tempoLabel, rig.bar, c.typed);
        rig.clock.runPending();
        EXPECT_EQ (barFields (rig.bar).tempoLabel.getText(), c.shown);
        // The stored tempo is the number that leads the shown text, for example 300 for "300BPM".
        EXPECT_EQ (rig.presets.getEditBuffer().get (PatchRecord::tempo), PatchEdits::leadingNumber (c.shown));
        EXPECT_EQ (rig.sent (simunit::code::patchTempo), c.sent);
        // An edit is announced only when a tempo frame was sent.
        EXPECT_EQ (rig.heard.events, c.sent.empty() ? juce::StringArray() : juce::StringArray ("presetEdited 1"));
    }

    struct Step
    {
        const char* from;
        float deltaY;
        const char* to;
        ByteVector payload;
    };
    // One wheel step moves the tempo by one, clamped to 40 to 300. A positive deltaY goes up, even
    // a small one like 0.01, and zero counts as down, so 120 becomes 119, which is 0x77. At a
    // bound the clamped value is still sent and announced.
    const Step steps[] = {{"300BPM", 1.0f, "300BPM", {0x01, 0x2C}},
                          {"41BPM", -0.5f, "40BPM", {0x00, 0x28}},
                          {"40BPM", -1.0f, "40BPM", {0x00, 0x28}},
                          {"120BPM", 0.01f, "121BPM", {0x00, 0x79}},
                          {"120BPM", 0.0f, "119BPM", {0x00, 0x77}}};
    for (const auto& s : steps)
    {
        rig.unit.clearLog();
        rig.heard.events.clear();
        // Without a notification the start text is shown without being committed, so the wheel
        // starts from it.
        barFields (rig.bar).tempoLabel.setText (s.from, juce::dontSendNotification);
        juce::MouseWheelDetails wheel{};
        wheel.deltaY = s.deltaY;
        // A synthetic event on the tempo label, handed straight to the label's own wheel handler.
        const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f,
                                      0.0f, &barFields (rig.bar).tempoLabel, &barFields (rig.bar).tempoLabel,
                                      juce::Time(), {}, juce::Time(), 1, false);
        barFields (rig.bar).tempoLabel.mouseWheelMove (event, wheel);
        rig.clock.runPending();
        EXPECT_EQ (barFields (rig.bar).tempoLabel.getText(), s.to);
        EXPECT_EQ (rig.presets.getEditBuffer().get (PatchRecord::tempo), PatchEdits::leadingNumber (s.to));
        EXPECT_EQ (rig.sent (simunit::code::patchTempo), std::vector<ByteVector>{s.payload}) << s.from;
        EXPECT_EQ (rig.heard.events, juce::StringArray ("presetEdited 1"));
    }
}

// Patch 299 goes out as 0x01 0x2B with the name padded to 16 bytes. The list's notice waits for
// the clock, which is why no event is heard before runPending.
TEST (PatchBar, NameCommitRenamesTheCurrentPatchAndTellsTheListLater)
{
    BarRig rig;
    rig.presets.makeCurrent (299);
    rig.bar.currentPresetUpdated();
    typeInto (barFields (rig.bar).patchNameLabel, rig.bar, "Lead");
    EXPECT_TRUE (rig.heard.events.isEmpty());
    rig.clock.runPending();
    EXPECT_EQ (rig.sent (simunit::code::patchName),
               std::vector<ByteVector>{ViewRig::withName ({0x01, 0x2B}, "Lead", 16)});
    EXPECT_EQ (rig.presets.getEditBuffer().getName(), "Lead");
    EXPECT_EQ (rig.presets.getPatch (299).getName(), "Lead");
    EXPECT_EQ (rig.model.patches[299].name, simunit::makeText ("Lead", 16));
    EXPECT_EQ (rig.heard.events, juce::StringArray ("presetListItemChanged 0 299"));
    EXPECT_TRUE (rig.dialogs.shown.isEmpty());
}

// On a refusal the warning names the rule and the stored name comes back. An unsupported character
// cuts the name just before it, with a single warning.
TEST (PatchBar, RefusedAndCutNames)
{
    BarRig rig;
    const auto before = rig.presets.getEditBuffer().getName();
    rig.bar.currentPresetUpdated();

    // Empty: the rule, the stored name back, nothing sent.
    typeInto (barFields (rig.bar).patchNameLabel, rig.bar, "");
    rig.clock.runPending();
    EXPECT_EQ (rig.dialogs.shown, juce::StringArray ("WARNING: Enter uppercase/lowercase letters, numbers or other "
                                                     "symbols here (up to 16 characters)."));
    EXPECT_EQ (barFields (rig.bar).patchNameLabel.getText(), before);
    EXPECT_EQ (rig.framesSent(), 0);

    // An accented letter at position 4 (and character 127 after it): one
    // warning, the name cut to three letters and committed.
    rig.dialogs.shown.clear();
    typeInto (barFields (rig.bar).patchNameLabel, rig.bar,
              juce::String::fromUTF8 ("Abc\xc3\xa9"
                                      "def"));
    rig.clock.runPending();
    EXPECT_EQ (rig.dialogs.shown, juce::StringArray ("WARNING: The patch name you entered contains unsupported "
                                                     "characters. Please check and re-enter."));
    EXPECT_EQ (barFields (rig.bar).patchNameLabel.getText(), "Abc");
    EXPECT_EQ (rig.presets.getEditBuffer().getName(), "Abc");

    // Character 127 would vanish from the name when it is read back: cut too.
    rig.dialogs.shown.clear();
    // The clock is not run here, yet the warning and the edit buffer's name are already in place.
    typeInto (barFields (rig.bar).patchNameLabel, rig.bar, "Del" + juce::String::charToString (127) + "x");
    EXPECT_EQ (rig.dialogs.shown.size(), 1);
    EXPECT_EQ (rig.presets.getEditBuffer().getName(), "Del");

    // 17 characters reaching the commit: the first 16, no alert.
    rig.dialogs.shown.clear();
    // A synchronous notification commits straight from setText, skipping the editor's own length
    // limit. The commit keeps the first 16 characters.
    barFields (rig.bar).patchNameLabel.setText ("ABCDEFGHIJKLMNOPQ", juce::sendNotificationSync);
    EXPECT_EQ (rig.presets.getEditBuffer().getName(), "ABCDEFGHIJKLMNOP");
    EXPECT_TRUE (rig.dialogs.shown.isEmpty());
    EXPECT_EQ (rig.heard.count ("presetEdited"), 0);
}

// The ten template names are set through the table. Entry 6 gets raw bytes in which the zero is
// skipped and 0xF7 ends the name, so it shows as "User".
TEST (PatchBar, TemplateMenuListsTheTableAndLoadsTheChoice)
{
    BarRig rig;
    for (int i = 0; i < 10; ++i)
    {
        const auto name = "Tpl " + std::to_string (i);
        rig.globals.getTemplateNames().setTextBytes (
            TemplateNameTable::names.at (i), reinterpret_cast<const std::uint8_t*> (name.data()), (int)name.size());
    }
    const std::uint8_t gap[] = {'U', 's', 0, 'e', 'r', 0xF7, 'x'};
    rig.globals.getTemplateNames().setTextBytes (TemplateNameTable::names.at (6), gap, 7);
    auto menu = rig.bar.buildTemplateMenu();
    juce::StringArray titles, items;
    // Items from both submenus are collected in order, so their IDs run from 1 to 10 across the
    // two. Every item is expected in opaque white.
    for (juce::PopupMenu::MenuItemIterator top (menu); top.next();)
    {
        titles.add (top.getItem().text);
        for (juce::PopupMenu::MenuItemIterator sub (*top.getItem().subMenu); sub.next();)
        {
            items.add (juce::String (sub.getItem().itemID) + " " + sub.getItem().text);
            EXPECT_EQ (sub.getItem().colour, juce::Colour (0xffffffff));
        }
    }
    EXPECT_EQ (titles, juce::StringArray ({"Factory Template", "User Template"}));
    EXPECT_EQ (items, juce::StringArray ({"1 Tpl 0", "2 Tpl 1", "3 Tpl 2", "4 Tpl 3", "5 Tpl 4", "6 Tpl 5", "7 User",
                                          "8 Tpl 7", "9 Tpl 8", "10 Tpl 9"}));

    // A choice of 0, as when the menu is dismissed, sends nothing and marks no template as
    // applied.
    rig.bar.templateChosen (0);
    EXPECT_EQ (rig.framesSent(), 0);
    EXPECT_FALSE (rig.link.requests.templateApplied());

    const int loads = rig.shell.presetsLoaded;
    rig.bar.templateChosen (8); // the third user template
    EXPECT_TRUE (rig.link.requests.templateApplied());
    // ID 8 loads table entry 7, sent as 0x00 0x07, and the last check compares the loaded chain
    // with that entry.
    EXPECT_EQ (rig.sent (simunit::code::reloadCurrentPatch), (std::vector<ByteVector>{{0x00, 0x07}}));
    EXPECT_EQ (rig.heard.events, juce::StringArray ("presetEdited 1"));
    // Waits for one more preset load. Once it lands, the applied flag is cleared again.
    ASSERT_TRUE (rig.runUntilPresetsLoaded (loads + 1));
    EXPECT_FALSE (rig.link.requests.templateApplied());
    EXPECT_EQ (rig.presets.getEditBuffer().get (PatchRecord::chainOrder.at (0)),
               rig.model.templateChains[7].chainOrder[0]);
}

// The second listener is added twice but logs each request once, so a repeated add does not double
// the calls.
TEST (PatchBar, ButtonsAskTheListenersLastAddedFirst)
{
    BarRig rig;
    Requests first, second;
    rig.bar.addListener (&first);
    rig.bar.addListener (&second);
    rig.bar.addListener (&second);
    for (auto* name : {"previous", "next", "control", "rename", "save", "import", "export", "saveModel"})
    {
        auto* button = rig.bar.findButton (name);
        ASSERT_NE (button, nullptr) << name;
        button->triggerClick();
    }
    // triggerClick delivers its click through the message loop, so the logs are empty until
    // messages are pumped.
    testsupport::pumpMessages();
    const juce::StringArray expected (
        {"previous", "next", "control", "rename", "save", "import", "export 1", "saveModel"});
    EXPECT_EQ (first.log, expected);
    EXPECT_EQ (second.log, expected);
    EXPECT_EQ (rig.framesSent(), 0);
}

TEST (PatchBar, ALayoutPlacesEverythingAtTheScale)
{
    BarRig rig;
    rig.bar.resized();
    testsupport::pumpMessages();
    // Expected bounds for a bar sized 780 by 37. A "model" button is also looked up, for its
    // tooltip.
    EXPECT_EQ (barFields (rig.bar).tempoLabel.getBounds(), juce::Rectangle<int> (601, 8, 47, 21));
    EXPECT_EQ (rig.bar.findButton ("control")->getBounds(), juce::Rectangle<int> (230, 3, 73, 37));
    EXPECT_EQ (rig.bar.findButton ("saveModel")->getBounds(), juce::Rectangle<int> (492, 3, 36, 36));
    EXPECT_FLOAT_EQ (barFields (rig.bar).patchNameLabel.getFont().getHeight(), 12.0f);
    EXPECT_EQ (rig.bar.findButton ("model")->getTooltip(), "Select an effect chain template");
    EXPECT_EQ (rig.bar.findButton ("control")->getTooltip(), "");
}

TEST (PatchBar, NameFieldsTakeNoMoreThanTheirKindsCharacters)
{
    // These subclasses only widen access to the protected createEditorComponent, so the editors
    // can be tested without showing a label.
    struct OpenPatchLabel : InputNameViewLabel
    {
        using InputNameViewLabel::createEditorComponent;
    };
    struct OpenTemplateLabel : SaveEffectSloatLabel
    {
        using SaveEffectSloatLabel::createEditorComponent;
    };
    OpenPatchLabel patchName;
    OpenTemplateLabel templateName;
    std::unique_ptr<juce::TextEditor> editors[] = {
        std::unique_ptr<juce::TextEditor> (patchName.createEditorComponent()),
        std::unique_ptr<juce::TextEditor> (templateName.createEditorComponent())};
    // The patch name editor keeps 16 characters and the template name editor keeps 12. Neither
    // filters characters: the accented letter and character 127 both stay.
    const juce::String kept[] = {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKL"};
    for (int i = 0; i < 2; ++i)
    {
        auto& editor = editors[i];
        editor->insertTextAtCaret ("ABCDEFGHIJKLMNOPQ");
        EXPECT_EQ (editor->getText(), kept[i]);
        // Any character can be typed: the checks catch the unsupported ones.
        editor->clear();
        editor->insertTextAtCaret (juce::String::fromUTF8 ("\xc3\xa9\x7f"));
        EXPECT_EQ (editor->getText().length(), 2);
    }
}
