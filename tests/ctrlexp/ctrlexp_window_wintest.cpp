// The CTRL/EXP window's content in a real window with the staged pictures,
// in both languages at both scales: the targets' value boxes with their step
// arrows, and a module list open with its ticked item.
#include "ctrlexp/CtrlExpScreen.h"
#include "effects/model/CatalogueXml.h"
#include "support/TestSupport.h"
#include "support/WindowSupport.h"
#include "widgets/DefaultLookAndFeel.h"
#include "widgets/InterfaceFont.h"

// For each language and scale, builds the screen in a real window, scrolls to target 0's minimum
// box and saves a picture, then opens its module list and saves another; the pictures are written
// to the screenshots folder and not compared.
TEST (CtrlExpWindow, ValueBoxesAndAnOpenModuleListAtBothScalesInBothLanguages)
{
    testsupport::StandaloneForX standalone;
    const testsupport::ScopedStagedResources staged;
    const auto face = InterfaceFont::open();
    const auto look = DefaultLookAndFeel::install (face);
    // A single DataManager serves all four rounds.
    const DataManager data (catalogue::dataFile ("algorithm.xml"));
    for (const auto* language : {"English.lng", "SimplifiedChinese.lng"})
        for (const float rate : {1.0f, 1.2f})
        {
            SCOPED_TRACE (juce::String (language) + " at " + juce::String (rate, 1));
            // The mappings and the scale are set before the inner block builds the screen, so each
            // screen is laid out with them; the block then destroys the window and screen before
            // the next round.
            juce::LocalisedStrings::setCurrentMappings (
                new juce::LocalisedStrings (catalogue::dataFile (language), false));
            ConstVar::getInstance()->rate = rate;
            {
                ctrlexptest::CtrlExpScreen screen (data);
                testsupport::HostWindow window (&screen);
                testsupport::pumpMessages (50);
                auto& page = screen.host->getCurrentSettings();
                auto& target = page.getTargets()[0];
                ASSERT_NE (target.minBox, nullptr);
                // Scrolls so that the minimum box sits 120 scaled pixels below the top of the
                // view.
                screen.host->getViewport().setViewPosition (0, target.minBox->getY() - scaled (120));
                testsupport::pumpMessages (50);
                EXPECT_TRUE (target.minBox->isShowing());
                const auto tag = juce::String (language).upToFirstOccurrenceOf (".", false, false) + "_" +
                                 juce::String (rate, 1) + ".png";
                const auto folder = testsupport::binaryDir().getChildFile ("screenshots");
                testsupport::savePng (testsupport::screenAround (window),
                                      folder.getChildFile ("ctrl_exp_targets_" + tag));

                target.moduleCombo->showPopup();
                testsupport::pumpMessages (100);
                testsupport::savePng (testsupport::screenAround (window),
                                      folder.getChildFile ("ctrl_exp_module_list_" + tag));
                // Closes the menu before the window and screen are destroyed.
                juce::PopupMenu::dismissAllActiveMenus();
                testsupport::pumpMessages (50);
            }
        }
    // Puts back the process-wide language, scale and look and feel for later tests.
    juce::LocalisedStrings::setCurrentMappings (nullptr);
    ConstVar::getInstance()->rate = 1.0f;
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
