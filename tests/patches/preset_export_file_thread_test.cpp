#include "device/stores/PresetManager.h"
#include "patches/model/PresetExportFileThread.h"
#include "patches/model/PresetFile.h"
#include "support/TestSupport.h"

#include <vector>

namespace
{
using TempFolder = testsupport::TempFolder;

void name (PresetManager& store, int patch, const char* text)
{
    store.getPatch (patch).setText (PatchRecord::name, text);
    store.getPatch (patch).set (PatchRecord::volume, 10 + patch);
}
} // namespace

TEST (PresetExportFileThread, WritesFromCopiesTakenAtHandOverAndReportsEachFile)
{
    TempFolder temp;
    PresetManager store;
    name (store, 0, "Clean");
    name (store, 29, "Lead");
    name (store, 299, "Last");
    const juce::Array<std::int16_t> numbers{0, 29, 299};
    juce::StringArray paths;
    for (auto n : numbers)
        paths.add (temp.folder.getChildFile (juce::String (n) + ".prst").getFullPathName());
    std::vector<PatchRecord> expected{store.getPatch (0), store.getPatch (29), store.getPatch (299)};

    PresetExportFileThread thread;
    thread.setExport (paths, numbers, store, temp.folder.getFullPathName());
    // Edits after the hand-over do not reach the files being written.
    store.getPatch (29).setText (PatchRecord::name, "Changed");
    store.getPatch (299).set (PatchRecord::volume, 99);

    std::vector<std::pair<int, int>> progress;
    bool finished = false;
    juce::StringArray failed{"not called"};
    thread.onProgress = [&] (int index, int count) { progress.emplace_back (index, count); };
    thread.onFinished = [&] (const juce::StringArray& f)
    {
        finished = true;
        failed = f;
    };
    thread.startThread();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return finished; }));

    EXPECT_TRUE (failed.isEmpty());
    EXPECT_EQ (progress, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}}));
    for (int i = 0; i < 3; ++i)
    {
        PresetFile loaded;
        ASSERT_EQ (PresetFile::load (juce::File (paths[i]), loaded), PresetFile::Problem::none);
        EXPECT_EQ (loaded.getBytes(), PresetFile::fromPatch (expected[(size_t)i], numbers[i]).getBytes()) << i;
    }
}

TEST (PresetExportFileThread, AFileThatCannotBeWrittenIsReportedAndTheOthersAreWritten)
{
    TempFolder temp;
    PresetManager store;
    const juce::StringArray paths{temp.folder.getChildFile ("missing").getChildFile ("a.prst").getFullPathName(),
                                  temp.folder.getChildFile ("b.prst").getFullPathName()};

    PresetExportFileThread thread;
    thread.setExport (paths, {4, 5}, store, temp.folder.getFullPathName());
    bool finished = false;
    juce::StringArray failed;
    thread.onFinished = [&] (const juce::StringArray& f)
    {
        finished = true;
        failed = f;
    };
    thread.startThread();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return finished; }));

    EXPECT_EQ (failed, juce::StringArray (paths[0]));
    EXPECT_FALSE (juce::File (paths[0]).exists());
    EXPECT_EQ (juce::File (paths[1]).getSize(), PresetFile::writtenFileSize);
}

TEST (PresetExportFileThread, TheFailureAlertNamesTheFilesNotWritten)
{
    juce::StringArray many;
    for (int i = 1; i <= 11; ++i)
        many.add ("/music/out/" + juce::String (i).paddedLeft ('0', 3) + " Clean.prst");
    const struct
    {
        juce::StringArray failed;
        juce::String text;
    } cases[] = {
        {juce::StringArray ("/music/out/001 Lead.prst"),
         "Export failed. These files could not be written:\n001 Lead.prst"},
        {many, "Export failed. These files could not be written:\n001 Clean.prst\n002 Clean.prst\n003 Clean.prst\n"
               "004 Clean.prst\n005 Clean.prst\n006 Clean.prst\n007 Clean.prst\n008 Clean.prst\nand 3 more"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (PresetExportFileThread::describeFailures (c.failed), c.text);
}
