/*
 * Drives the patch-name dialog (InputName) and the template-save dialog (SaveEffectSloat) through
 * their controls against the ViewRig's simulated unit. DialogRig builds an InputName whose title
 * selects the mode: "Edit Patch Name" renames and "Save Patch" saves. It counts calls to the close
 * callback. Each test sets or types a name, clicks OK, pumps messages and runs the pending clock
 * work, then checks the frames sent, the recorded alerts and questions, the listener events and
 * the stored names. Questions are answered through the recording dialogs, so an answer can arrive
 * after its dialog has gone.
 */
#include "patches/InputName.h"
#include "patches/PatchViewFixtures.h"
#include "patches/PatchViewsTestAccess.h"
#include "patches/SaveEffectSloat.h"
#include "support/TestSupport.h"
#include "widgets/WidgetsTestAccess.h"

namespace
{
using namespace patchestest;
using simunit::ByteVector;

// The hint text the dialog shows when OK is pressed with an empty name.
const char* const patchRule = "Enter uppercase/lowercase letters, numbers or other symbols here (up to 16 characters).";

struct DialogRig : ViewRig
{
    // The caller owns the returned dialog, so a test can reset it to destroy the dialog while a
    // question is still pending.
    std::unique_ptr<InputName> open (const char* title)
    {
        auto dialog = std::make_unique<InputName> (TRANS (title), device, &alertLook, &nameLook, dialogs);
        dialog->setSize (420, 140);
        // The callback only counts closes, so the dialog object stays alive after it closes.
        dialog->setCloseCallback ([this] { ++closes; });
        return dialog;
    }
    // The dialog keeps pointers to these looks, so the rig must outlive it; each test declares rig
    // before its dialogs, so the dialogs are destroyed first.
    juce::LookAndFeel_V4 alertLook, nameLook;
    int closes = 0;
};

juce::Colour hintColour (const juce::Label& hint) { return hint.findColour (juce::Label::textColourId); }
} // namespace

TEST (PatchNameDialog, RenameModeRenamesTheCurrentPatchAndTellsTheWholeList)
{
    DialogRig rig;
    // Making patch 299 current makes the number label read P99-3.
    rig.presets.makeCurrent (299);
    auto dialog = rig.open ("Edit Patch Name");
    EXPECT_FALSE (dialog->isSaveMode());
    EXPECT_EQ (controls (*dialog).numberLabel.getText(), "P99-3");
    EXPECT_TRUE (controls (*dialog).numberLabel.isVisible());
    EXPECT_FALSE (controls (*dialog).targetPicker.isVisible());
    EXPECT_EQ (controls (*dialog).nameLabel.getText(), rig.presets.getEditBuffer().getName());

    controls (*dialog).nameLabel.setText ("Lead", juce::dontSendNotification);
    controls (*dialog).okButton.triggerClick();
    testsupport::pumpMessages();
    rig.clock.runPending();
    // A rename sends only a patchName frame, with the name padded to 16, and no savePatch frame.
    EXPECT_TRUE (rig.sent (simunit::code::savePatch).empty());
    EXPECT_EQ (rig.sent (simunit::code::patchName),
               std::vector<ByteVector>{ViewRig::withName ({0x01, 0x2B}, "Lead", 16)});
    EXPECT_EQ (rig.presets.getEditBuffer().getName(), "Lead");
    EXPECT_EQ (rig.presets.getPatch (299).getName(), "Lead");
    EXPECT_EQ (rig.heard.events, juce::StringArray ("presetListItemChanged 0 299"));
    EXPECT_EQ (rig.closes, 1);
    EXPECT_TRUE (rig.dialogs.shown.isEmpty());
}

TEST (PatchNameDialog, SaveModeAsksTheReplaceQuestionThenSavesAndNames)
{
    DialogRig rig;
    // With patch 4 current, the picker opens at index 4, which is P01-2 (4/3 = 1, 4%3 + 1 = 2),
    // and lists all 300 slots.
    rig.presets.makeCurrent (4);
    rig.presets.getPatch (299).setText (PatchRecord::name, "Old");
    auto dialog = rig.open ("Save Patch");
    ASSERT_TRUE (dialog->isSaveMode());
    EXPECT_EQ (controls (*dialog).targetPicker.getText(), "P01-2");
    EXPECT_EQ (controls (*dialog).targetPicker.getSelectedIndex(), 4);
    EXPECT_EQ (controls (*dialog).targetPicker.getItems().size(), 300);

    // Choosing "P99-3" in the picker.
    controls (*dialog).targetPicker.menuFinished (300);
    EXPECT_EQ (controls (*dialog).targetPicker.getSelectedIndex(), 299);
    controls (*dialog).nameLabel.setText ("Lead", juce::dontSendNotification);
    controls (*dialog).okButton.triggerClick();
    testsupport::pumpMessages();
    // The target slot already holds a patch, so OK asks the replace question first and sends
    // nothing until it is answered.
    EXPECT_EQ (rig.dialogs.shown,
               juce::StringArray (
                   "Save Patch? There is an existing patch on P99-3: Old Do you want to replace it? [Cancel|OK]"));
    EXPECT_EQ (rig.framesSent(), 0);

    // Cancel: nothing, the dialog stays.
    rig.dialogs.answer (0);
    EXPECT_EQ (rig.framesSent(), 0);
    EXPECT_EQ (rig.closes, 0);

    controls (*dialog).okButton.triggerClick();
    testsupport::pumpMessages();
    // Answer 1 is OK: a savePatch frame, then patchName, with the events following in the order
    // checked below.
    rig.dialogs.answer (1);
    rig.clock.runPending();
    EXPECT_EQ (rig.sent (simunit::code::savePatch), (std::vector<ByteVector>{{0x01, 0x2B}}));
    EXPECT_EQ (rig.sent (simunit::code::patchName),
               std::vector<ByteVector>{ViewRig::withName ({0x01, 0x2B}, "Lead", 16)});
    EXPECT_EQ (rig.heard.events, juce::StringArray ({"presetSaved 299", "currentPresetUpdated",
                                                     "presetListItemChanged 0 299", "presetEdited 0"}));
    EXPECT_EQ (rig.presets.getCurrentPatch(), 299);
    EXPECT_EQ (rig.presets.getPatch (299).getName(), "Lead");
    EXPECT_EQ (rig.model.patches[299].name, simunit::makeText ("Lead", 16));
    // The saved patch takes the edit buffer's chain order.
    EXPECT_EQ (rig.model.patches[299].chainOrder, rig.model.editBuffer.chainOrder);
    EXPECT_EQ (rig.closes, 1);

    // The current patch itself is asked about too.
    rig.dialogs.shown.clear();
    // The current patch is now 299 and already named, and saving onto it still asks the question.
    auto again = rig.open ("Save Patch");
    controls (*again).okButton.triggerClick();
    testsupport::pumpMessages();
    EXPECT_EQ (rig.dialogs.questions.size(), 1u);
}

TEST (PatchNameDialog, AnAnswerAfterTheDialogHasGoneDoesNothing)
{
    DialogRig rig;
    auto dialog = rig.open ("Save Patch");
    controls (*dialog).nameLabel.setText ("Gone", juce::dontSendNotification);
    controls (*dialog).okButton.triggerClick();
    testsupport::pumpMessages();
    ASSERT_EQ (rig.dialogs.questions.size(), 1u);
    // A lock report closes every open window while the question is up.
    dialog.reset();
    rig.dialogs.answer (1);
    rig.clock.runPending();
    EXPECT_EQ (rig.framesSent(), 0);
    EXPECT_TRUE (rig.heard.events.isEmpty());
    EXPECT_EQ (rig.closes, 0);
}

TEST (PatchNameDialog, RefusedNames)
{
    DialogRig rig;
    auto dialog = rig.open ("Edit Patch Name");
    // The expected colours come from the dialog's own constants.
    const auto red = juce::Colour (InputName::errorColour), grey = juce::Colour (InputName::hintColour);

    // Typing an accented letter turns the hint red at once (posted check).
    const auto accented = juce::String::fromUTF8 ("Abc\xc3\xa9"
                                                  "def");
    // Typing posts the check, so the hint only turns red after the pump; OK stays enabled.
    InputNameViewLabelTestAccess::typed (controls (*dialog).nameLabel, accented);
    testsupport::pumpMessages();
    EXPECT_EQ (hintColour (controls (*dialog).hintLabel), red);
    EXPECT_TRUE (controls (*dialog).okButton.isEnabled());

    // OK cuts it before the letter and warns; nothing is sent.
    controls (*dialog).nameLabel.setText (accented, juce::dontSendNotification);
    controls (*dialog).okButton.triggerClick();
    testsupport::pumpMessages();
    EXPECT_EQ (controls (*dialog).nameLabel.getText(), "Abc");
    EXPECT_EQ (hintColour (controls (*dialog).hintLabel), grey);
    EXPECT_EQ (rig.dialogs.shown, juce::StringArray ("WARNING: The patch name you entered contains unsupported "
                                                     "characters. Please check and re-enter."));

    // Character 127 is refused alike.
    rig.dialogs.shown.clear();
    // Character 127 is cut the same way, leaving "Del", with a single warning.
    controls (*dialog).nameLabel.setText ("Del" + juce::String::charToString (127), juce::dontSendNotification);
    controls (*dialog).okButton.triggerClick();
    testsupport::pumpMessages();
    EXPECT_EQ (controls (*dialog).nameLabel.getText(), "Del");
    EXPECT_EQ (rig.dialogs.shown.size(), 1);

    // Emptied by editing: OK off. Empty at OK: the red rule.
    InputNameViewLabelTestAccess::typed (controls (*dialog).nameLabel, "");
    testsupport::pumpMessages();
    EXPECT_FALSE (controls (*dialog).okButton.isEnabled());
    controls (*dialog).okButton.setEnabled (true);
    controls (*dialog).nameLabel.setText ("", juce::dontSendNotification);
    controls (*dialog).okButton.triggerClick();
    testsupport::pumpMessages();
    EXPECT_EQ (controls (*dialog).hintLabel.getText(), patchRule);
    EXPECT_EQ (hintColour (controls (*dialog).hintLabel), red);

    EXPECT_EQ (rig.framesSent(), 0);
    EXPECT_EQ (rig.closes, 0);

    // 16 blanks are a name.
    controls (*dialog).nameLabel.setText (juce::String::repeatedString (" ", 16), juce::dontSendNotification);
    controls (*dialog).okButton.triggerClick();
    testsupport::pumpMessages();
    EXPECT_EQ (rig.sent (simunit::code::patchName),
               std::vector<ByteVector>{ViewRig::withName ({0x00, 0x00}, "                ", 16)});
    EXPECT_EQ (rig.closes, 1);

    // A check posted for a dialog that has gone does nothing.
    auto other = rig.open ("Edit Patch Name");
    // The check posted by this typing runs after the dialog is destroyed, and the pump must do
    // nothing with it.
    InputNameViewLabelTestAccess::typed (controls (*other).nameLabel, "x");
    other.reset();
    testsupport::pumpMessages();
}

TEST (TemplateSaveDialog, OpensOnTheFirstPlaceAndFollowsThePicker)
{
    DialogRig rig;
    // Template names 5 to 9 are set and 6 is then cleared; picker index k shows stored name k + 5,
    // so the first place shows "User 5".
    for (int i = 5; i < 10; ++i)
        rig.globals.getTemplateNames().setName (i, "User " + juce::String (i));
    rig.globals.getTemplateNames().setName (6, "");
    SaveEffectSloat dialog ("Save Effect Chain Template", rig.device, rig.dialogs);
    EXPECT_EQ (controls (dialog).targetPicker.getText(), "User Template 1");
    EXPECT_EQ (controls (dialog).nameLabel.getText(), "User 5");
    // Menu id 4 is index 3, stored name 8.
    controls (dialog).targetPicker.menuFinished (4);
    EXPECT_EQ (controls (dialog).nameLabel.getText(), "User 8");

    // An empty stored name: Save shows the red rule and a red outline.
    controls (dialog).targetPicker.menuFinished (2);
    EXPECT_EQ (controls (dialog).nameLabel.getText(), "");
    controls (dialog).okButton.triggerClick();
    testsupport::pumpMessages();
    EXPECT_EQ (controls (dialog).nameLabel.findColour (juce::Label::outlineColourId),
               juce::Colour (SaveEffectSloat::errorColour));
    EXPECT_EQ (controls (dialog).hintLabel.findColour (juce::Label::textColourId),
               juce::Colour (SaveEffectSloat::errorColour));
    EXPECT_EQ (rig.framesSent(), 0);

    // Emptied by editing: Save off, and choosing a place leaves it off.
    InputNameViewLabelTestAccess::typed (controls (dialog).nameLabel, "");
    testsupport::pumpMessages();
    EXPECT_FALSE (controls (dialog).okButton.isEnabled());
    controls (dialog).targetPicker.menuFinished (1);
    EXPECT_EQ (controls (dialog).nameLabel.getText(), "User 5");
    EXPECT_FALSE (controls (dialog).okButton.isEnabled());
}

TEST (TemplateSaveDialog, SavesTheNameToTheChosenUserTemplate)
{
    DialogRig rig;
    SaveEffectSloat dialog ("Save Effect Chain Template", rig.device, rig.dialogs);
    int closes = 0;
    dialog.setCloseCallback ([&closes] { ++closes; });

    // An unsupported character: cut, warned, nothing sent.
    controls (dialog).nameLabel.setText ("Ok" + juce::String::charToString (127) + "x", juce::dontSendNotification);
    controls (dialog).okButton.triggerClick();
    testsupport::pumpMessages();
    EXPECT_EQ (controls (dialog).nameLabel.getText(), "Ok");
    EXPECT_EQ (rig.dialogs.shown, juce::StringArray ("WARNING: The name you entered contains unsupported characters. "
                                                     "Please check and re-enter."));
    EXPECT_EQ (rig.framesSent(), 0);

    // Menu id 3 is index 2, stored name 7; the name is sent padded to 12.
    controls (dialog).targetPicker.menuFinished (3);
    controls (dialog).nameLabel.setText ("Eleven char", juce::dontSendNotification);
    controls (dialog).okButton.triggerClick();
    testsupport::pumpMessages();
    rig.clock.runPending();
    EXPECT_EQ (rig.sent (simunit::code::templateName),
               std::vector<ByteVector>{ViewRig::withName ({0x00, 0x07, 0x00, 0x0C}, "Eleven char", 12)});
    EXPECT_EQ (rig.globals.getTemplateNames().getName (7), "Eleven char");
    EXPECT_EQ (rig.model.templateNames[7], simunit::makeText ("Eleven char", 12));
    // Saving a template notifies no listener.
    EXPECT_TRUE (rig.heard.events.isEmpty());
    EXPECT_EQ (closes, 1);
}
