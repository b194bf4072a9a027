// The patch-file flow on the simulated unit with recording dialogs and a
// stand-in screen: its steps come back through the screen's commands.
#include "patches/PatchFileFlow.h"
#include "shell/ShellFixtures.h"
#include "simunit/RoadRig.h"

#include <gtest/gtest.h>

TEST (PatchFileFlow, AnsweredQuestionsPostTheirNextStepAndAKeptFolderSkipsTheQuestion)
{
    simunit::RoadRig rig;
    ASSERT_TRUE (rig.connect());
    shelltest::RecordingDialogs dialogs;
    OpenWindows windows;
    juce::StringArray asked;
    PatchFileFlow flow (rig.device, dialogs, windows,
                        {[&]
                         {
                             asked.add ("selection");
                             return juce::Array<int>();
                         },
                         [&] (int commandId) { asked.add ("post " + juce::String (commandId)); }});

    struct Case
    {
        std::function<void()> ask;
        int answer;
        juce::StringArray asked;
    };
    const Case cases[] = {
        {[&] { flow.askToImport(); }, 1, {"post " + juce::String ((int)PatchFileFlow::chooseImportFilesCommand)}},
        {[&] { flow.askToImport(); }, 0, {}},
        {[&] { flow.askToExport (true); }, 1, {"post " + juce::String ((int)PatchFileFlow::chooseExportFolderCommand)}},
        // A kept folder: no question, the selection is asked for at once.
        {[&]
         {
             flow.setExportFolder ("/tmp");
             flow.askToExport (false);
         },
         1,
         {"selection"}},
    };
    for (const auto& c : cases)
    {
        asked.clear();
        dialogs.answers = {c.answer};
        c.ask();
        EXPECT_EQ (asked, c.asked);
    }
    // A reset forgets the kept folder.
    dialogs.answers.clear();
    flow.askToExport (true);
    EXPECT_TRUE (flow.getExportFolder().isEmpty());
}
