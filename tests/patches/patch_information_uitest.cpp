/*
 * Drives the patch information view and the style manager window on a simulated unit, checking
 * what each edit sends, stores and announces. InfoRig extends the shared view rig with a popup
 * look and feel, and it puts style 3 into the edit buffer and names style 12 before any view is
 * built, so every view reads those values when it is constructed. Edits are typed into labels
 * through typeInto. The rig's log of received frames, its model and the recorded view events are
 * then compared with the expected payloads. The painting tests stage resources, check that a
 * snapshot is not one flat colour, and check that no picture went missing.
 */
#include "constants/ConstVar.h"
#include "patches/EditStyleWindow.h"
#include "patches/PatchViewFixtures.h"
#include "patches/PatchViewsTestAccess.h"
#include "patches/ZDPresetInformationView.h"
#include "support/EngineTestAccess.h"
#include "support/TestSupport.h"
#include "widgets/PictureLoader.h"

namespace
{
using namespace patchestest;
using simunit::ByteVector;
namespace code = simunit::code;

// Appends the text, laid out by makeText over width bytes, after the given header bytes. With an
// empty head it gives the bare field; with {0, 12} it gives a style-name payload for style 12.
ByteVector withText (ByteVector head, const char* text, int width)
{
    const auto t = simunit::makeText (text, width);
    head.insert (head.end(), t.begin(), t.end());
    return head;
}

struct InfoRig : ViewRig
{
    InfoRig()
    {
        // The view built later selects style 3 in its picker because the edit buffer holds it
        // before makeView runs.
        presets.getEditBuffer().set (PatchRecord::style, 3);
        // Naming style 12 gives the picker entry "3 - Crunch", because user styles are numbered
        // from 1 starting at index 10, so index 12 is number 3.
        presets.findStyle (12)->setName ("Crunch");
    }
    std::unique_ptr<ZDPresetInformationView> makeView (int patch = 4)
    {
        // Each call builds a fresh view of the given patch on the same rig, so several views can
        // watch one store, as the rename tests need.
        auto view = std::make_unique<ZDPresetInformationView> (patch, nullptr, &look, device, dialogs, viewEvents);
        view->setSize (scaled (180), scaled (95));
        return view;
    }
    // The rig owns it and passes its address to each view, so it outlives every view the tests
    // declare after the rig.
    PopupMenuLookAndFeel look;
};

// True when the image holds more than one colour.
bool hasDrawing (const juce::Image& image)
{
    // Compares every second pixel in both directions with the top-left one, so an image of a
    // single colour returns false and any drawn detail wider than one pixel is found.
    const auto first = image.getPixelAt (0, 0);
    for (int y = 0; y < image.getHeight(); y += 2)
        for (int x = 0; x < image.getWidth(); x += 2)
            if (image.getPixelAt (x, y) != first)
                return true;
    return false;
}
} // namespace

TEST (PatchInformation, ShowsTheCurrentPatchAndEditsItsAuthorAndNote)
{
    InfoRig rig;
    auto view = rig.makeView();
    EXPECT_EQ (infoFields (*view).authorCaption.getText(), "Author");
    // There are sixty entries: indices 0 to 9 are factory styles and 10 to 59 are the fifty user
    // styles.
    EXPECT_EQ (infoFields (*view).stylePicker.getItems().size(), 60);
    EXPECT_EQ (infoFields (*view).stylePicker.getItems()[12], "3 - Crunch");
    EXPECT_EQ (infoFields (*view).stylePicker.getSelectedIndex(), 3);
    // Style 3 is a factory style, so its name cannot be edited, while the author can always be
    // edited.
    EXPECT_FALSE (infoFields (*view).styleNameLabel.isEditableOnSingleClick());
    EXPECT_TRUE (infoFields (*view).authorLabel.isEditableOnSingleClick());

    // Typing "abc" sends one author frame carrying the 20-byte field, stores the same 20 bytes in
    // the edit buffer, and announces exactly one presetEdited event.
    typeInto (infoFields (*view).authorLabel, *view, "abc");
    EXPECT_EQ (rig.sent (code::author), std::vector<ByteVector>{withText ({}, "abc", 20)});
    const auto* stored = rig.presets.getEditBuffer().textBytes (PatchRecord::author);
    EXPECT_EQ (ByteVector (stored, stored + 20), withText ({}, "abc", 20));
    EXPECT_EQ (rig.heard.events, juce::StringArray ("presetEdited 1"));

    // A character above 126 at position 7 cuts the note, warns and sends nothing.
    rig.unit.clearLog();
    typeInto (infoFields (*view).noteLabel, *view,
              juce::String ("Warm le") + juce::String::charToString (0x2019) + "ad");
    EXPECT_EQ (infoFields (*view).noteLabel.getText(), "Warm le");
    EXPECT_EQ (rig.dialogs.shown, juce::StringArray ("WARNING: The name you entered contains unsupported characters. "
                                                     "Please check and re-enter."));
    // framesSent counts every frame since clearLog, so zero means the cut note was not sent in any
    // form.
    EXPECT_EQ (rig.framesSent(), 0);

    // The fields take no more than their widths.
    const int widths[] = {20, 10, 50};
    // The widths 20, 10 and 50 match the byte counts of the author, style-name and note fields
    // seen in the payloads.
    for (int kind = 0; kind < 3; ++kind)
        EXPECT_EQ (InformationViewLabel::maxCharacters (kind), widths[kind]);
}

TEST (PatchInformation, StyleChoiceAndTheUserStyleName)
{
    InfoRig rig;
    auto view = rig.makeView (4);
    // Menu item ids are one above the entry index, so id 13 picks entry 12, and the frame carries
    // patch 4 and style 12 as two bytes each.
    infoFields (*view).stylePicker.menuFinished (13); // entry 12
    EXPECT_EQ (rig.sent (code::patchStyle), std::vector<ByteVector>{ByteVector ({0, 4, 0, 12})});
    EXPECT_EQ (rig.model.patches[4].style, 12);
    // Style 12 is a user style, so once it is chosen its name is shown and can be edited.
    EXPECT_EQ (infoFields (*view).styleNameLabel.getText(), "Crunch");
    EXPECT_TRUE (infoFields (*view).styleNameLabel.isEditableOnSingleClick());

    // A second view hears the rename too.
    auto other = rig.makeView (7);
    rig.unit.clearLog();
    rig.heard.events.clear();
    // The rename sends index 12 and then the name in ten bytes, updates the model, and reaches
    // both views because it is announced once as styleNamesChanged.
    typeInto (infoFields (*view).styleNameLabel, *view, "Clean");
    EXPECT_EQ (rig.sent (code::styleName), std::vector<ByteVector>{withText ({0, 12}, "Clean", 10)});
    EXPECT_EQ (rig.model.styleNames[12], simunit::makeText ("Clean", 10));
    EXPECT_EQ (infoFields (*view).stylePicker.getText(), "3 - Clean");
    EXPECT_EQ (infoFields (*other).stylePicker.getItems()[12], "3 - Clean");
    EXPECT_EQ (rig.heard.events, juce::StringArray ("styleNamesChanged"));

    infoFields (*view).stylePicker.menuFinished (4); // entry 3, a factory style
    EXPECT_FALSE (infoFields (*view).styleNameLabel.isEditableOnSingleClick());
}

TEST (PatchInformation, AStyleIndexOutsideTheSixtyShowsNoStyleAndWritesNothing)
{
    InfoRig rig;
    // The value 60 is one past the last style, 300 is far beyond it and -1 is below the first;
    // none may select an entry.
    for (int bad : {60, 300, -1})
    {
        rig.presets.getEditBuffer().set (PatchRecord::style, bad);
        auto view = rig.makeView();
        EXPECT_EQ (infoFields (*view).stylePicker.getSelectedIndex(), -1) << bad;
        EXPECT_EQ (infoFields (*view).stylePicker.getText(), "") << bad;
        EXPECT_EQ (infoFields (*view).styleNameLabel.getText(), "") << bad;
        EXPECT_FALSE (infoFields (*view).styleNameLabel.isEditableOnSingleClick()) << bad;
        // Even text typed into the style-name label sends no frame while the stored style is out
        // of range.
        typeInto (infoFields (*view).styleNameLabel, *view, "Sneaky");
        EXPECT_EQ (rig.framesSent(), 0) << bad;
    }
}

TEST (StyleManager, RenamesARowAndRefusesBadNames)
{
    InfoRig rig;
    EditStyleWindow window (rig.engine, rig.presets, rig.dialogs, rig.viewEvents);
    juce::Component host;
    host.setSize (1020, 570);
    window.showOver (host);
    auto& view = EditStyleTestAccess::view (window);
    // With no existing component passed in, the view creates a new cell, which the test takes into
    // a unique_ptr at once so that it is deleted.
    auto* cell = dynamic_cast<ZDPresetEditStyleCell*> (view.refreshComponentForRow (0, false, nullptr));
    ASSERT_NE (cell, nullptr);
    std::unique_ptr<juce::Component> owned (cell);
    // Row 0 is style 10, the first user style, and rowNumber pads to two digits: row 0 gives "01
    // -" and row 49 gives "50 -".
    EXPECT_EQ (EditStyleTestAccess::styleIndex (*cell), 10);
    EXPECT_EQ (EditStyleView::rowNumber (0), "01 -");
    EXPECT_EQ (EditStyleView::rowNumber (49), "50 -");

    // This view is built before the rename to show that a rename made in the manager reaches other
    // views through styleNamesChanged.
    auto info = rig.makeView();
    typeInto (EditStyleTestAccess::nameLabel (*cell), *cell, "Clean");
    // The payload holds the style index in two bytes, then the name padded with zeros to ten
    // bytes.
    EXPECT_EQ (rig.sent (code::styleName),
               std::vector<ByteVector>{ByteVector ({0x00, 0x0A, 0x43, 0x6C, 0x65, 0x61, 0x6E, 0, 0, 0, 0, 0})});
    EXPECT_EQ (rig.heard.events, juce::StringArray ("styleNamesChanged"));
    EXPECT_EQ (infoFields (*info).stylePicker.getItems()[10], "1 - Clean");

    // Empty: the last accepted name comes back with the first alert.
    rig.unit.clearLog();
    typeInto (EditStyleTestAccess::nameLabel (*cell), *cell, "");
    EXPECT_EQ (EditStyleTestAccess::nameLabel (*cell).getText(), "Clean");
    EXPECT_EQ (rig.dialogs.shown.size(), 1);
    EXPECT_TRUE (rig.dialogs.shown[0].contains ("(up to 10 characters)."));
    // Unsupported after two characters: cut, the second alert, nothing sent.
    typeInto (EditStyleTestAccess::nameLabel (*cell), *cell, juce::String ("ab") + juce::String::charToString (0xe9));
    EXPECT_EQ (EditStyleTestAccess::nameLabel (*cell).getText(), "ab");
    EXPECT_TRUE (rig.dialogs.shown[1].contains ("The Style name you entered contains unsupported characters."));
    EXPECT_EQ (rig.framesSent(), 0);
    // storedName still holds the last accepted name, so the cut "ab" is only shown and not kept.
    EXPECT_EQ (EditStyleTestAccess::storedName (*cell), "Clean");

    // The reused cell shows another row.
    EXPECT_EQ (view.refreshComponentForRow (49, false, cell), cell);
    EXPECT_EQ (EditStyleTestAccess::styleIndex (*cell), 59);
    EXPECT_EQ (view.refreshComponentForRow (50, false, nullptr), nullptr);
}

TEST (StyleManager, BuiltOnceShownAgainAtTheTopAndHiddenByALockReport)
{
    InfoRig rig;
    // Stages the picture resources that the snapshot below paints from.
    testsupport::ScopedStagedResources resources;
    // Misses of tests that ran before in this process, without pictures, are theirs.
    clearMissingPictures();
    juce::Component host;
    host.setSize (1020, 570);
    // The window is built once and shown twice by showOver; the second showing must clear the list
    // state left by the first.
    auto window = std::make_unique<EditStyleWindow> (rig.engine, rig.presets, rig.dialogs, rig.viewEvents);
    window->showOver (host);
    EXPECT_EQ (window->getParentComponent(), &host);
    EXPECT_EQ (window->getBounds(), host.getLocalBounds());
    EXPECT_EQ (EditStyleTestAccess::view (*window).getBounds(),
               juce::Rectangle<int> ((1020 - scaled (261)) / 2, (570 - scaled (420)) / 2, scaled (261), scaled (420)));
    // A selection and a scroll to row 45 are made before OK, so the second showing can prove that
    // both are reset.
    EditStyleTestAccess::styleList (*window).selectRow (7);
    EditStyleTestAccess::styleList (*window).scrollToEnsureRowIsOnscreen (45);
    EditStyleTestAccess::okButton (*window).triggerClick();
    // The dispatch loop runs so that any hiding posted by OK has happened before the parent is
    // checked.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (window->getParentComponent(), nullptr);

    window->showOver (host);
    EXPECT_EQ (window->getParentComponent(), &host);
    EXPECT_EQ (EditStyleTestAccess::styleList (*window).getNumSelectedRows(), 0);
    // Row 0 sitting at the list's top edge shows that the scroll went back to the top.
    EXPECT_EQ (EditStyleTestAccess::styleList (*window).getRowContainingPosition (10, 3), 0);

    const auto picture = window->createComponentSnapshot (window->getLocalBounds());
    EXPECT_TRUE (hasDrawing (picture));
    EXPECT_TRUE (missingPictures().isEmpty()) << missingPictures().joinIntoString (", ").toStdString();

    // A lock report takes the window off the screen, later.
    EngineTestAccess::broadcast<&MIDIListener::lockScreenListener> (rig.engine);
    // The window is still shown right after the broadcast, so the listener posts the hiding
    // instead of doing it at once.
    EXPECT_EQ (window->getParentComponent(), &host);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (window->getParentComponent(), nullptr);

    // Gone before the posted hiding runs: nothing happens.
    window->showOver (host);
    EngineTestAccess::broadcast<&MIDIListener::lockScreenListener> (rig.engine);
    // Destroying the window before the loop runs checks that the posted hiding finds nothing to
    // act on.
    window.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    // The destroyed window has left the host, and the posted hiding added nothing back.
    EXPECT_EQ (host.getNumChildComponents(), 0);
}

TEST (PatchInformation, PaintsItsBackgroundAndFields)
{
    InfoRig rig;
    testsupport::ScopedStagedResources resources;
    clearMissingPictures();
    auto view = rig.makeView();
    // A snapshot of the whole view is taken to check that both the background and the fields were
    // drawn.
    const auto picture = view->createComponentSnapshot (view->getLocalBounds());
    EXPECT_TRUE (hasDrawing (picture));
    EXPECT_TRUE (missingPictures().isEmpty()) << missingPictures().joinIntoString (", ").toStdString();
}
