/*
 * Checks PresetExportFileThread. setExport takes the paths, patch numbers and store, and start()
 * writes one preset file per path off the message thread. The tests pump messages until onProgress
 * has been called with (index, count) for each file and onFinished with the paths that failed. The
 * writeFile hook stands in for the save, so tests can hold a write mid-flight. With that, they
 * check that destroying the writer does not wait for the write, and that a second export waits for
 * the first. describeFailures turns failed paths into alert text.
 */
#include "device/stores/PresetManager.h"
#include "patches/model/PresetExportFileThread.h"
#include "patches/model/PresetFile.h"
#include "support/TestSupport.h"

#include <atomic>
#include <future>
#include <vector>

namespace
{
using TempFolder = testsupport::TempFolder;

// The volume is 10 + patch, so every named record differs in more than its name.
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
    // Copies taken before the hand-over and before the edits below are what the files must
    // contain.
    std::vector<PatchRecord> expected{store.getPatch (0), store.getPatch (29), store.getPatch (299)};

    PresetExportFileThread thread;
    thread.setExport (paths, numbers, store);
    // Edits after the hand-over do not reach the files being written.
    store.getPatch (29).setText (PatchRecord::name, "Changed");
    store.getPatch (299).set (PatchRecord::volume, 99);

    std::vector<std::pair<int, int>> progress;
    bool finished = false;
    // Starts non-empty, so the emptiness check also fails if onFinished never runs.
    juce::StringArray failed{"not called"};
    thread.onProgress = [&] (int index, int count) { progress.emplace_back (index, count); };
    thread.onFinished = [&] (const juce::StringArray& f)
    {
        finished = true;
        failed = f;
    };
    thread.start();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return finished; }));

    EXPECT_TRUE (failed.isEmpty());
    // One report per file, with a zero-based index and the total of 3.
    EXPECT_EQ (progress, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}}));
    for (int i = 0; i < 3; ++i)
    {
        PresetFile loaded;
        ASSERT_EQ (PresetFile::load (juce::File (paths[i]), loaded), PresetFile::Problem::none);
        // Each file must equal a preset built from the hand-over copy and its patch number.
        EXPECT_EQ (loaded.getBytes(), PresetFile::fromPatch (expected[(size_t)i], numbers[i]).getBytes()) << i;
    }
}

TEST (PresetExportFileThread, AFileThatCannotBeWrittenIsReportedAndTheOthersAreWritten)
{
    TempFolder temp;
    PresetManager store;
    // The first path's folder does not exist, so that save fails, while the second still gets
    // written.
    const juce::StringArray paths{temp.folder.getChildFile ("missing").getChildFile ("a.prst").getFullPathName(),
                                  temp.folder.getChildFile ("b.prst").getFullPathName()};

    PresetExportFileThread thread;
    thread.setExport (paths, {4, 5}, store);
    bool finished = false;
    juce::StringArray failed;
    thread.onFinished = [&] (const juce::StringArray& f)
    {
        finished = true;
        failed = f;
    };
    thread.start();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return finished; }));

    EXPECT_EQ (failed, juce::StringArray (paths[0]));
    EXPECT_FALSE (juce::File (paths[0]).exists());
    // A written file has exactly writtenFileSize bytes.
    EXPECT_EQ (juce::File (paths[1]).getSize(), PresetFile::writtenFileSize);
}

// The program's end while a file is written to a stuck disk: the writer's
// end waits for no write. The write in flight, once it returns, finishes its
// file whole; no file is started after it, and nothing is told any more.
// The files written before stay whole, and no target is ever half written.
TEST (PresetExportFileThread, ItsEndWaitsForNoWriteAndNoFileStartsAfterTheOneInFlight)
{
    TempFolder temp;
    PresetManager store;
    const juce::Array<std::int16_t> numbers{1, 2, 3};
    juce::StringArray paths;
    for (auto n : numbers)
        paths.add (temp.folder.getChildFile (juce::String (n) + ".prst").getFullPathName());

    std::promise<void> holding, release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> writesStarted{0};
    std::atomic<bool> heldReturned{false};
    int told = 0;
    auto writer = std::make_unique<PresetExportFileThread>();
    writer->setExport (paths, numbers, store);
    writer->writeFile = [&] (const PresetFile& file, const juce::File& target)
    {
        // The first write goes straight through. The second, with counter value 1, signals and
        // then blocks until released, so the writer's end happens while it is held.
        if (writesStarted++ == 1)
        {
            holding.set_value();
            testsupport::awaitFuture ("the held write was not let go", released);
            const auto result = file.save (target);
            heldReturned = true;
            return result;
        }
        return file.save (target);
    };
    writer->onProgress = [&] (int, int) { ++told; };
    writer->onFinished = [&] (const juce::StringArray&) { ++told; };
    writer->start();
    ASSERT_TRUE (testsupport::awaitFuture ("the second write has not started", holding.get_future()));
    // The first file's progress report has arrived, so the one told item comes from before the
    // end.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return told == 1; }));

    // Destroying the writer must return while the second write is still held.
    writer = nullptr;
    EXPECT_FALSE (heldReturned) << "the writer's end waited for the write in flight";
    EXPECT_FALSE (juce::File (paths[1]).exists()) << "a target half written";

    release.set_value();
    // Lets the held write finish, then waits for the writer's thread to exit.
    ASSERT_TRUE (testsupport::awaitLetGoThreads ("the export's writer"));
    testsupport::pumpMessages (20);
    // Neither the second file's progress nor the finish report arrives after the writer is gone,
    // and the third write never begins.
    EXPECT_EQ (told, 1) << "told after its end";
    EXPECT_EQ (writesStarted, 2) << "a file was started after the end";
    for (int i : {0, 1})
    {
        PresetFile loaded;
        EXPECT_EQ (PresetFile::load (juce::File (paths[i]), loaded), PresetFile::Problem::none) << i;
    }
    // Only files 1 and 2 exist. The third was never created, even in part.
    EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);
}

// A second export handed over while one is written waits for it on the
// writer's side: the message thread does not, and both are written and told.
TEST (PresetExportFileThread, AnExportStartedWhileOneIsWrittenFollowsIt)
{
    TempFolder temp;
    PresetManager store;
    std::promise<void> holding, release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> writes{0};
    PresetExportFileThread writer;
    writer.writeFile = [&] (const PresetFile& file, const juce::File& target)
    {
        // Only the first write blocks. The second export's write goes straight through.
        if (writes++ == 0)
        {
            holding.set_value();
            testsupport::awaitFuture ("the held write was not let go", released);
        }
        return file.save (target);
    };
    juce::StringArray finished;
    // Records how many writes had started at each finish. "1" then "2" shows the first export
    // ended before the second began writing.
    writer.onFinished = [&] (const juce::StringArray&) { finished.add (juce::String (writes.load())); };
    const auto first = temp.folder.getChildFile ("first.prst"), second = temp.folder.getChildFile ("second.prst");
    writer.setExport ({first.getFullPathName()}, {1}, store);
    writer.start();
    ASSERT_TRUE (testsupport::awaitFuture ("the first write has not started", holding.get_future()));

    writer.setExport ({second.getFullPathName()}, {2}, store);
    writer.start();
    // start() returned at once even though the first export is still held, and the writer reports
    // itself busy.
    EXPECT_TRUE (writer.isWriting());
    release.set_value();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return finished.size() == 2; }));
    EXPECT_EQ (finished, juce::StringArray ({"1", "2"}));
    EXPECT_FALSE (writer.isWriting());
    EXPECT_TRUE (first.existsAsFile());
    EXPECT_TRUE (second.existsAsFile());
}

TEST (PresetExportFileThread, TheFailureAlertNamesTheFilesNotWritten)
{
    juce::StringArray many;
    for (int i = 1; i <= 11; ++i)
        many.add ("/music/out/" + juce::String (i).paddedLeft ('0', 3) + " Clean.prst");
    // The alert lists file names without folders, at most eight, then "and N more". Eleven
    // failures give eight names and "and 3 more".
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
