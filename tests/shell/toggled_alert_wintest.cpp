// The alert with toggles under its message (the export's overwrite
// question) on the screen: at most one toggle on, the answer and the toggle
// left on come back.
#include "constants/ConstVar.h"
#include "patches/PatchFileFlow.h"
#include "shell/DialogService.h"
#include "shell/ShellFixtures.h"
#include "support/TestSupport.h"
#include "support/WindowSupport.h"
#include "widgets/TextButtonLooks.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
juce::Array<juce::ToggleButton*> togglesOf (juce::AlertWindow& alert)
{
    juce::Array<juce::ToggleButton*> toggles;
    for (auto* child : alert.getChildren())
        if (auto* t = dynamic_cast<juce::ToggleButton*> (child))
            toggles.add (t);
    return toggles;
}
} // namespace

TEST (ToggledAlert, TheOverwriteQuestionKeepsOneToggleOnAndShowsItsTexts)
{
    testsupport::StandaloneForX standalone;
    testsupport::ScopedStagedResources resources;
    ZDAlertWindowLookAndFeel look;
    SelectIRFileTextButtonLook toggleLook;
    auto alert = AlertDialogService::makeToggledAlert (
        "Export Patch", "File already exists, replace or not?\nP00-1 Clean", {{"Skip", 0}, {"OK", 1}},
        PatchFileFlow::overwriteToggles(), look, toggleLook);
    alert->setVisible (true);
    alert->addToDesktop();
    testsupport::pumpMessages (50);

    const auto toggles = togglesOf (*alert);
    ASSERT_EQ (toggles.size(), 2);
    EXPECT_EQ (toggles[0]->getButtonText(), "All Covered (Follow up with the same operation)");
    EXPECT_EQ (toggles[1]->getButtonText(), "All Skip (Follow up with the same operation)");
    EXPECT_EQ (AlertDialogService::toggleOn (*alert), -1);
    for (auto* t : toggles)
    {
        // Inside the alert, under the message, above the buttons, not overlapping.
        EXPECT_TRUE (alert->getLocalBounds().contains (t->getBounds())) << t->getBounds().toString();
        for (auto* child : alert->getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (child))
            {
                EXPECT_LT (t->getBottom(), b->getY());
            }
    }
    EXPECT_LE (toggles[0]->getBottom(), toggles[1]->getY());

    // One click at a time: each switches the other off; a second click on the
    // same one leaves none on.
    const struct
    {
        int clicked, on;
    } steps[] = {{0, 0}, {1, 1}, {0, 0}, {0, -1}, {1, 1}};
    for (const auto& s : steps)
    {
        toggles[s.clicked]->triggerClick();
        testsupport::pumpMessages (20);
        EXPECT_EQ (AlertDialogService::toggleOn (*alert), s.on) << s.clicked;
        EXPECT_FALSE (toggles[0]->getToggleState() && toggles[1]->getToggleState());
    }
    toggles[0]->triggerClick();
    testsupport::pumpMessages (20);
    shelltest::saveScreenshot ("overwrite_question");
    alert = nullptr;
}

// The question grows with the UI scale, its toggles with it.
TEST (ToggledAlert, GrowsWithTheUIScale)
{
    testsupport::StandaloneForX standalone;
    testsupport::ScopedStagedResources resources;
    ZDAlertWindowLookAndFeel look;
    SelectIRFileTextButtonLook toggleLook;
    auto widths = [&] (float rate)
    {
        ConstVar::getInstance()->rate = rate;
        auto alert = AlertDialogService::makeToggledAlert ("Export Patch", "File already exists, replace or not?",
                                                           {{"Skip", 0}, {"OK", 1}}, PatchFileFlow::overwriteToggles(),
                                                           look, toggleLook);
        const auto toggles = togglesOf (*alert);
        ConstVar::getInstance()->rate = 1.0f;
        return std::pair{alert->getWidth(), toggles.isEmpty() ? 0 : toggles[0]->getWidth()};
    };
    const auto [alert1, toggle1] = widths (1.0f);
    const auto [alert12, toggle12] = widths (1.2f);
    EXPECT_GE (alert12, (int)(alert1 * 1.2) - 1);
    EXPECT_GE (toggle12, (int)(toggle1 * 1.2) - 1);
}
