// The IR flow on the simulated unit with recording dialogs and no screen:
// what its name check decides before anything reaches the unit.
#include "ir/IRImportFlow.h"
#include "shell/ShellFixtures.h"
#include "simunit/RoadRig.h"
#include "simunit/UnitCodes.h"

#include <gtest/gtest.h>

TEST (IRImportFlow, TheNameCheckSeesTheChosenFilesAndItsRefusalStopsTheImport)
{
    simunit::RoadRig rig;
    ASSERT_TRUE (rig.connect());
    rig.unit.clearLog();
    shelltest::RecordingDialogs dialogs;
    OpenWindows windows;
    juce::Array<juce::File> checked;
    IRImportFlow flow (rig.device, dialogs, windows,
                       [&] (const juce::Array<juce::File>& files)
                       {
                           checked = files;
                           return juce::String ("Not this one");
                       });

    const juce::Array<juce::File> chosen{juce::File ("/tmp/A.wav"), juce::File ("/tmp/B.wav")};
    dialogs.chosenFiles = chosen;
    flow.chooseFiles();
    rig.ticks (2);
    EXPECT_EQ (checked, chosen);
    EXPECT_EQ (dialogs.shown, juce::StringArray ({"chooser *.wav", "warning WARNING / Not this one"}));
    EXPECT_EQ (rig.unit.countReceived (simunit::code::screenLock), 0);
    EXPECT_EQ (windows.size(), 0);

    // A cancelled chooser asks nothing.
    checked.clear();
    dialogs.shown.clear();
    dialogs.chosenFiles.clear();
    flow.chooseFiles();
    EXPECT_TRUE (checked.isEmpty());
    EXPECT_EQ (dialogs.shown, juce::StringArray ("chooser *.wav"));
}
