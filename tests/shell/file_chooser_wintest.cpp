// The program's file chooser (JUCE's own dialog, where no system dialog is
// installed) driven with the mouse: the chosen files are given once the
// chooser has left the screen, so a window the answer opens never has the
// chooser behind it.
#include "shell/DialogService.h"
#include "support/TestSupport.h"
#include "support/WindowSupport.h"

#include <gtest/gtest.h>

namespace
{
template <typename Kind>
Kind* findIn (juce::Component& root)
{
    if (auto* c = dynamic_cast<Kind*> (&root))
        return c;
    for (auto* child : root.getChildren())
        if (auto* found = findIn<Kind> (*child))
            return found;
    return nullptr;
}

// The chooser's dialog when it is on screen.
juce::FileChooserDialogBox* chooserOnScreen()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (desktop.getComponent (i));
            box != nullptr && box->isVisible())
            return box;
    return nullptr;
}

// A press and release through the window's peer, as the system delivers them.
void click (juce::Component& window, juce::Point<int> screenPos)
{
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);
    for (bool down : {true, false})
    {
        const auto mods = down ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys();
        juce::ModifierKeys::currentModifiers = mods;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                peer->globalToLocal (screenPos.toFloat()), mods,
                                juce::MouseInputSource::defaultPressure, 0.0f, juce::Time::currentTimeMillis());
        testsupport::pumpMessages (30);
    }
}
} // namespace

TEST (FileChooser, TheChosenFilesArriveOnceTheChooserHasClosed)
{
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "the system's own chooser runs here";
    testsupport::StandaloneForX standalone;
    testsupport::ScopedTempHome home;
    const auto folder = home.folder.getChildFile ("patches");
    ASSERT_TRUE (folder.createDirectory());
    const auto patchFile = folder.getChildFile ("a.prst");
    ASSERT_TRUE (patchFile.create());

    AlertDialogService dialogs;
    bool answered = false, chooserShownAtAnswer = false;
    juce::Array<juce::File> chosen;
    dialogs.chooseFilesToOpen (folder, "*.prst",
                               [&] (const juce::Array<juce::File>& files)
                               {
                                   answered = true;
                                   chosen = files;
                                   chooserShownAtAnswer = chooserOnScreen() != nullptr;
                               });
    ASSERT_TRUE (testsupport::pumpUntil ([] { return chooserOnScreen() != nullptr; }));
    auto& box = *chooserOnScreen();
    auto* list = findIn<juce::FileListComponent> (box);
    ASSERT_NE (list, nullptr);
    ASSERT_TRUE (
        testsupport::pumpUntil ([list] { return static_cast<juce::ListBox*> (list)->getModel()->getNumRows() == 1; }));

    // A double click on the file's row chooses it.
    const auto row = list->localPointToGlobal (list->getRowPosition (0, true).getCentre());
    click (box, row);
    click (box, row);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return answered; }));
    EXPECT_FALSE (chooserShownAtAnswer);
    EXPECT_EQ (chosen, juce::Array<juce::File> (patchFile));
    EXPECT_EQ (chooserOnScreen(), nullptr);
}
