/*
 * Opens real desktop windows to check the program's widgets by eye and by pixel. The first test
 * shows a gallery of each widget kind at scales 1.0 and 1.2 and saves screenshots. The second
 * deletes a gradient picker while its popup menu is open and checks that its select callback never
 * runs. The third checks that text editors being edited show the palette's gold outline and
 * selection. Each test starts from a `StandaloneForX`, and the tests that install the default look
 * reset the global default look before returning.
 */
#include "support/WindowSupport.h"
#include "widgets/DefaultLookAndFeel.h"
#include "widgets/InterfaceFont.h"
#include "widgets/PictureLoader.h"
#include "widgets/PopupMenuLookAndFeel.h"
#include "widgets/WidgetFixtures.h"
#include "widgets/WidgetGallery.h"
#include "widgets/ZDGradientsCombox.h"

namespace
{
// Screenshots are kept in the build folder's artifacts/widgets/.
juce::File artifacts()
{
    // Creates the folder on every call, so the first screenshot of a run has somewhere to go.
    auto folder = testsupport::binaryDir().getParentDirectory().getChildFile ("artifacts").getChildFile ("widgets");
    folder.createDirectory();
    return folder;
}

using testsupport::StandaloneForX;

// The window does not own its content, so the caller's content component must outlive it.
struct GalleryWindow : juce::DocumentWindow
{
    explicit GalleryWindow (juce::Component* content)
        : juce::DocumentWindow ("Widgets", juce::Colour (0xff5a4e37),
                                juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, true)
    {
        setUsingNativeTitleBar (false);
        setContentNonOwned (content, true);
        setVisible (true);
    }
};
} // namespace

TEST (WidgetWindow, OneWidgetOfEachKindAtBothScales)
{
    StandaloneForX standalone;
    // The program's own default look, as the application installs it.
    const auto face = InterfaceFont::open();
    const auto look = DefaultLookAndFeel::install (face);
    testsupport::ScopedStagedResources resources;
    // Called once here to throw away assertions logged by earlier tests, so the check at the end
    // counts only this test's.
    testsupport::takeLoggedAssertions();
    clearMissingPictures();
    DataManager catalogue (testsupport::stagedResources().getChildFile ("File/algorithm.xml"));
    ASSERT_FALSE (catalogue.effectModels.isEmpty());

    // Each pass builds a fresh gallery and window under its own scale, and the window is destroyed
    // before the gallery because it is declared after it.
    for (const float scale : {1.0f, 1.2f})
    {
        widgetstest::ScopedScale scoped (scale);
        widgetstest::WidgetGallery gallery (catalogue);
        // On failure the streamed message lists the kinds that were actually shown, one per line.
        EXPECT_EQ (gallery.shownKinds().size(), 6) << gallery.shownKinds().joinIntoString ("\n");
        GalleryWindow window (&gallery);
        // Gives the window time to reach the desktop and paint before the snapshot.
        testsupport::pumpMessages (200);
        ASSERT_TRUE (window.isOnDesktop());
        testsupport::savePng (window.createComponentSnapshot (window.getLocalBounds()),
                              artifacts().getChildFile ("widgets_scale_" + juce::String (scale, 1) + ".png"));
    }
    EXPECT_TRUE (testsupport::takeLoggedAssertions().isEmpty());
    // Clears the global default before `look` goes out of scope at the end of the test.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

TEST (WidgetWindow, PickerDeletedWhileItsMenuIsOpenHearsNothing)
{
    StandaloneForX standalone;
    testsupport::takeLoggedAssertions();
    juce::Component content;
    content.setSize (300, 200);
    GalleryWindow window (&content);
    int reports = 0;
    auto picker = std::make_unique<ZDGradientsCombox>();
    picker->setMode (0);
    picker->setItems ({"P1", "P2"});
    // The popup opens inside `content` rather than as a separate desktop window.
    picker->setMenuParent (&content);
    picker->setOnSelect ([&reports] (juce::int16) { ++reports; });
    content.addAndMakeVisible (*picker);
    picker->setBounds (10, 10, 100, 30);
    testsupport::pumpMessages (50);

    // Escape (a dismissed menu) changes nothing.
    picker->setText ("P2");
    picker->getButton().triggerClick();
    testsupport::pumpMessages (100);
    // `dismissAllActiveMenus` returns true only if a menu was open, which shows that the click
    // really opened one.
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus()); // the menu was up
    testsupport::pumpMessages (100);
    EXPECT_EQ (picker->getText(), "P2");
    EXPECT_EQ (reports, 0);

    picker->getButton().triggerClick();
    testsupport::pumpMessages (100);
    // A device event empties the open-window list while the menu is up.
    picker.reset();
    juce::PopupMenu::dismissAllActiveMenus();
    testsupport::pumpMessages (100);
    EXPECT_EQ (reports, 0);
    EXPECT_TRUE (testsupport::takeLoggedAssertions().isEmpty());
}

// A text field being edited is outlined and selected in the palette's gold,
// with the program's default look and with a look of its own, and never in
// JUCE's blue.
TEST (WidgetWindow, TextFieldsEditInTheGoldOfThePalette)
{
    StandaloneForX standalone;
    const auto face = InterfaceFont::open();
    const auto look = DefaultLookAndFeel::install (face);
    PopupMenuLookAndFeel ownLook;
    // The expected gold from the palette. The outline must match it exactly, and the selection
    // must match it at 45% alpha.
    const juce::Colour gold (0xffd9b776);

    for (const float scale : {1.0f, 1.2f})
    {
        widgetstest::ScopedScale scoped (scale);
        juce::Component content;
        content.setSize (scaled (260), scaled (80));
        juce::TextEditor plain, styled;
        // One editor uses the program default and the other uses `PopupMenuLookAndFeel`, so both
        // paths are checked.
        styled.setLookAndFeel (&ownLook);
        for (auto* editor : {&plain, &styled})
        {
            content.addAndMakeVisible (*editor);
            editor->setFont (juce::Font (scaledf (14)));
            editor->setText ("Clean Boost 1");
        }
        plain.setBounds (scaled (10), scaled (10), scaled (240), scaled (24));
        styled.setBounds (scaled (10), scaled (46), scaled (240), scaled (24));
        testsupport::HostWindow window (&content);
        window.toFront (true);
        testsupport::pumpMessages (100);

        for (auto* editor : {&plain, &styled})
        {
            // The display may take focus back from a window just closed: ask again.
            ASSERT_TRUE (testsupport::pumpUntil (
                [editor]
                {
                    if (!editor->hasKeyboardFocus (true))
                        editor->grabKeyboardFocus();
                    testsupport::pumpMessages (20);
                    return editor->hasKeyboardFocus (true);
                }));
            editor->selectAll();
            const auto shot = content.createComponentSnapshot (editor->getBounds());
            // Pixel (0, mid-height) lies on the editor's left outline, so it shows the focused
            // border colour.
            EXPECT_EQ (shot.getPixelAt (0, shot.getHeight() / 2), gold) << scale;
            // The selection behind the text: gold, see-through, not blue.
            EXPECT_EQ (editor->findColour (juce::TextEditor::highlightColourId), gold.withAlpha (0.45f));
            if (editor == &plain)
                testsupport::savePng (
                    window.createComponentSnapshot (window.getLocalBounds()),
                    artifacts().getChildFile ("text_editing_scale_" + juce::String (scale, 1) + ".png"));
        }
        // Returns `styled` to the default look before the next pass builds new editors.
        styled.setLookAndFeel (nullptr);
    }
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
