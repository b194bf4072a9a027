#include "support/WindowSupport.h"
#include "widgets/DefaultLookAndFeel.h"
#include "widgets/InterfaceFont.h"
#include "widgets/PictureLoader.h"
#include "widgets/WidgetFixtures.h"
#include "widgets/WidgetGallery.h"
#include "widgets/ZDGradientsCombox.h"

namespace
{
// Screenshots are kept in the build folder's artifacts/widgets/.
juce::File artifacts()
{
    auto folder = testsupport::binaryDir().getParentDirectory().getChildFile ("artifacts").getChildFile ("widgets");
    folder.createDirectory();
    return folder;
}

using testsupport::StandaloneForX;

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
    testsupport::takeLoggedAssertions();
    clearMissingPictures();
    DataManager catalogue (testsupport::stagedResources().getChildFile ("File/algorithm.xml"));
    ASSERT_FALSE (catalogue.effectModels.isEmpty());

    for (const float scale : {1.0f, 1.2f})
    {
        widgetstest::ScopedScale scoped (scale);
        widgetstest::WidgetGallery gallery (catalogue);
        EXPECT_EQ (gallery.shownKinds().size(), 6) << gallery.shownKinds().joinIntoString ("\n");
        GalleryWindow window (&gallery);
        testsupport::pumpMessages (200);
        ASSERT_TRUE (window.isOnDesktop());
        testsupport::savePng (window.createComponentSnapshot (window.getLocalBounds()),
                              artifacts().getChildFile ("widgets_scale_" + juce::String (scale, 1) + ".png"));
    }
    EXPECT_TRUE (testsupport::takeLoggedAssertions().isEmpty());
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
    picker->mode = 0;
    picker->items = {"P1", "P2"};
    picker->menuParent = &content;
    picker->onSelect = [&reports] (juce::int16) { ++reports; };
    content.addAndMakeVisible (*picker);
    picker->setBounds (10, 10, 100, 30);
    testsupport::pumpMessages (50);

    // Escape (a dismissed menu) changes nothing.
    picker->textButton->setButtonText ("P2");
    picker->textButton->triggerClick();
    testsupport::pumpMessages (100);
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus()); // the menu was up
    testsupport::pumpMessages (100);
    EXPECT_EQ (picker->textButton->getButtonText(), "P2");
    EXPECT_EQ (reports, 0);

    picker->textButton->triggerClick();
    testsupport::pumpMessages (100);
    // A device event empties the open-window list while the menu is up.
    picker.reset();
    juce::PopupMenu::dismissAllActiveMenus();
    testsupport::pumpMessages (100);
    EXPECT_EQ (reports, 0);
    EXPECT_TRUE (testsupport::takeLoggedAssertions().isEmpty());
}
