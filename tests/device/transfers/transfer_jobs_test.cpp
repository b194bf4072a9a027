/*
 * Drives TransferJobs through the export read (fetch), import, IR upload, partial read and
 * patch-settings jobs, using start, advance, beginUploadBatch and clear. It then checks what the
 * object reports: whether another item follows, which count a progress display shows, which step
 * sends the next item, and which progress callback and batch ending belong to a transfer type.
 * Each case builds a fresh TransferJobs. Import and IR jobs count as running only after
 * beginUploadBatch, while an export read needs no batch.
 */
#include "device/transfers/TransferJobs.h"

#include <gtest/gtest.h>

namespace
{
// File lists sized to match the item lists the import and IR cases start with.
const juce::Array<juce::File> threeFiles{juce::File ("/a.prst"), juce::File ("/b.prst"), juce::File ("/c.prst")};
const juce::Array<juce::File> twoIRs{juce::File ("/a.wav"), juce::File ("/b.wav")};

// A labelled setup, applied to a fresh TransferJobs in each case.
struct JobCase
{
    const char* name;
    std::function<void (TransferJobs&)> set;
};

// Folds "nothing shown" and a count into one string, so each case compares a single expected text.
juce::String progressText (bool shown, const TransferJobs::Progress& p)
{
    return shown ? juce::String (p.current) + "/" + juce::String (p.total) : juce::String ("none");
}
} // namespace

// A transfer's end goes on with the job's next item while one is left.
TEST (TransferJobs, TheEndOfATransferGoesOnWhileTheJobHasItemsLeft)
{
    struct Case
    {
        JobCase job;
        bool next;
    };
    const std::vector<Case> cases{
        {{"no job", [] (TransferJobs&) {}}, false},
        {{"export read, more to come",
          [] (TransferJobs& j) {
              // Three items at index 0, so two more follow.
              j.fetch().start ({5, 9, 12});
          }},
         true},
        {{"export read, last",
          [] (TransferJobs& j)
          {
              j.fetch().start ({5, 9, 12});
              // Two advances reach the third and last item, so nothing follows.
              j.fetch().advance();
              j.fetch().advance();
          }},
         false},
        {{"import, more to come",
          [] (TransferJobs& j)
          {
              j.beginUploadBatch();
              j.import().start ({10, 11, 12}, threeFiles);
              // One advance leaves index 1 of 3, so item 3 still follows; a second advance reaches
              // the last item.
              j.import().advance();
          }},
         true},
        {{"import, last",
          [] (TransferJobs& j)
          {
              j.beginUploadBatch();
              j.import().start ({10, 11, 12}, threeFiles);
              j.import().advance();
              j.import().advance();
          }},
         false},
        {{"import, batch not active",
          [] (TransferJobs& j) {
              // Without beginUploadBatch the import is not treated as a running job.
              j.import().start ({10, 11, 12}, threeFiles);
          }},
         false},
        {{"IR, more to come",
          [] (TransferJobs& j)
          {
              j.beginUploadBatch();
              // Two IR files at index 0 leave one to send; one advance uses it up.
              j.irUpload().start ({3, 4}, twoIRs);
          }},
         true},
        {{"IR, last",
          [] (TransferJobs& j)
          {
              j.beginUploadBatch();
              j.irUpload().start ({3, 4}, twoIRs);
              j.irUpload().advance();
          }},
         false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.job.name);
        TransferJobs jobs;
        c.job.set (jobs);
        EXPECT_EQ (jobs.hasNextItem(), c.next);
    }
}

// A running job shows its items; otherwise the types that show packets do.
TEST (TransferJobs, ProgressCountsItemsInABatchAndPacketsOtherwise)
{
    struct Case
    {
        JobCase job;
        bool download;
        TRANSMISSION_TYPE type;
        // The progress calls below always pass packet 2 of 3.
        const char* expected; // for packet 2 of 3
    };
    const JobCase none{"no job", [] (TransferJobs&) {}};
    const JobCase exportRead{"export read", [] (TransferJobs& j)
                             {
                                 j.fetch().start ({1, 2, 3, 4, 5, 6, 7, 8, 9});
                                 // Four advances put the read on index 4, which shows one-based as
                                 // 5/9.
                                 for (int i = 0; i < 4; ++i)
                                     j.fetch().advance();
                             }};
    const JobCase imports{"import batch", [] (TransferJobs& j)
                          {
                              j.beginUploadBatch();
                              j.import().start ({10, 11, 12}, threeFiles);
                          }};
    const JobCase oneIR{"one IR", [] (TransferJobs& j)
                        {
                            j.beginUploadBatch();
                            j.irUpload().start ({3}, {juce::File ("/a.wav")});
                        }};
    const JobCase twoIRBatch{"IR batch", [] (TransferJobs& j)
                             {
                                 j.beginUploadBatch();
                                 j.irUpload().start ({3, 4}, twoIRs);
                                 j.irUpload().advance();
                             }};
    // With no job, patch data and DSP resources show packets 2/3 and global settings show nothing.
    // An import at its first item shows 1/3. A single IR shows packets 2/3, while a two-file IR
    // batch after one advance shows items, 2/2.
    const std::vector<Case> cases{
        {none, true, TRANSMISSION_PATCH_DATA, "2/3"},          {exportRead, true, TRANSMISSION_PATCH_DATA, "5/9"},
        {none, true, TRANSMISSION_PATCH_DSP_RESOURCES, "2/3"}, {none, true, TRANSMISSION_GLOBAL_SETTINGS, "none"},
        {none, false, TRANSMISSION_PATCH_DATA, "2/3"},         {none, false, TRANSMISSION_GLOBAL_SETTINGS, "none"},
        {imports, false, TRANSMISSION_PATCH_DATA, "1/3"},      {oneIR, false, TRANSMISSION_IR_DATA, "2/3"},
        {twoIRBatch, false, TRANSMISSION_IR_DATA, "2/2"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.job.name) + (c.download ? " download " : " upload ") + juce::String (c.type));
        TransferJobs jobs;
        c.job.set (jobs);
        TransferJobs::Progress shown;
        const bool any =
            c.download ? jobs.downloadProgress (c.type, 2, 3, shown) : jobs.uploadProgress (c.type, 2, 3, shown);
        EXPECT_EQ (progressText (any, shown), c.expected);
    }
}

// The clean-up empties every job as its owner expects; import targets and
// IR slots stay for the views that show them.
TEST (TransferJobs, ClearingEmptiesTheJobs)
{
    TransferJobs jobs;
    jobs.beginUploadBatch();
    jobs.fetch().start ({4, 5});
    jobs.fetch().advance();
    // The import and IR upload start inside the batch begun above, so all four jobs are running
    // when clear is called.
    jobs.import().start ({10, 11, 12}, threeFiles);
    jobs.import().advance();
    jobs.irUpload().start ({3, 4}, twoIRs);
    jobs.irUpload().advance();
    jobs.partialRead().start ({7, 8});

    jobs.clear();
    EXPECT_FALSE (jobs.uploadBatchActive());
    EXPECT_FALSE (jobs.fetch().active());
    EXPECT_TRUE (jobs.fetch().patches().isEmpty());
    EXPECT_EQ (jobs.fetch().index(), 0);
    EXPECT_TRUE (jobs.import().files().isEmpty());
    EXPECT_EQ (jobs.import().index(), 0);
    EXPECT_FALSE (jobs.import().warnThirdPartyIR());
    // Files and indices reset, while the 3 import targets and 2 IR slots keep their sizes.
    EXPECT_EQ (jobs.import().targets().size(), 3);
    EXPECT_TRUE (jobs.irUpload().files().isEmpty());
    EXPECT_EQ (jobs.irUpload().nextIndex(), 0);
    EXPECT_EQ (jobs.irUpload().slots().size(), 2);
    EXPECT_TRUE (jobs.partialRead().isEmpty());
}

// The step that sends the next item is the running job's, as its starter
// gave it: an export read before a batch, and a batch only while it runs.
TEST (TransferJobs, TheNextItemIsSentByTheRunningJobsOwnStep)
{
    struct Case
    {
        const char* name;
        std::function<void (TransferJobs&, std::function<void (const char*)>)> set;
        const char* step;
    };
    using Mark = std::function<void (const char*)>;
    const std::vector<Case> cases{
        {"no job", [] (TransferJobs&, Mark) {}, "none"},
        {"export read",
         [] (TransferJobs& j, Mark m) {
             // The third argument is the step that sends the next item; the second is left null
             // here.
             j.fetch().start ({5, 9}, nullptr, [m] { m ("fetch"); });
         },
         "fetch"},
        {"import",
         [] (TransferJobs& j, Mark m)
         {
             j.beginUploadBatch();
             j.import().start ({10, 11, 12}, threeFiles, [m] { m ("import"); });
         },
         "import"},
        {"IR upload",
         [] (TransferJobs& j, Mark m)
         {
             j.beginUploadBatch();
             j.irUpload().start ({3, 4}, twoIRs, [m] { m ("ir"); });
         },
         "ir"},
        {"import without a running batch",
         [] (TransferJobs& j, Mark m) {
             j.import().start ({10, 11, 12}, threeFiles, [m] { m ("import"); });
         },
         "none"},
        {"export read during an import",
         [] (TransferJobs& j, Mark m)
         {
             j.beginUploadBatch();
             j.import().start ({10, 11, 12}, threeFiles, [m] { m ("import"); });
             // An export read started during a running import takes over the next-item step.
             j.fetch().start ({5, 9}, nullptr, [m] { m ("fetch"); });
         },
         "fetch"},
        {"IR upload dropped",
         [] (TransferJobs& j, Mark m)
         {
             j.beginUploadBatch();
             j.irUpload().start ({3, 4}, twoIRs, [m] { m ("ir"); });
             // clear drops the IR upload's step along with its job.
             j.clear();
         },
         "none"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TransferJobs jobs;
        juce::String ran = "none";
        c.set (jobs, [&ran] (const char* which) { ran = which; });
        // With no running job the returned step is empty, so nothing runs and ran stays "none".
        if (auto step = jobs.nextItemStep())
            step();
        EXPECT_EQ (ran, juce::String (c.step));
    }
}

// A batch's ending is taken by the transfer of its own kind only, once; the
// progress goes where the running job's starter said, else nowhere.
TEST (TransferJobs, EndingsAndProgressAreTheRunningJobsOwn)
{
    struct Case
    {
        const char* name;
        std::function<void (TransferJobs&, std::function<void (juce::String)>)> set;
        TRANSMISSION_TYPE type;
        const char* ending;
        const char* progress;
    };
    using Mark = std::function<void (juce::String)>;
    // Builds a progress callback that reports its label and counts, for example "import 1/2".
    auto shows = [] (Mark m, const char* which)
    {
        return [m, which] (int current, int total)
        { m (juce::String (which) + " " + juce::String (current) + "/" + juce::String (total)); };
    };
    // The import's and the IR upload's starts, inside a batch or not.
    auto startImport = [shows] (TransferJobs& j, Mark m, bool inBatch)
    {
        if (inBatch)
            j.beginUploadBatch();
        // After the targets and files come the step (null here), the ending and the progress
        // callback.
        j.import().start (
            {10, 11, 12}, threeFiles, nullptr, [m] { m ("import ended"); }, shows (m, "import"));
    };
    auto startIRs = [shows] (TransferJobs& j, Mark m)
    {
        j.beginUploadBatch();
        j.irUpload().start (
            {3, 4}, twoIRs, nullptr, [m] { m ("IRs ended"); }, shows (m, "IRs"));
    };
    // An import asked about an IR transfer still hands over its progress but not its ending. A
    // settings read answers only for TRANSMISSION_PATCH_SETTINGS.
    const std::vector<Case> cases{
        {"no job", [] (TransferJobs&, Mark) {}, TRANSMISSION_PATCH_DATA, "none", "none"},
        {"import", [startImport] (TransferJobs& j, Mark m) { startImport (j, m, true); }, TRANSMISSION_PATCH_DATA,
         "import ended", "import 1/2"},
        {"import ended by an IR", [startImport] (TransferJobs& j, Mark m) { startImport (j, m, true); },
         TRANSMISSION_IR_DATA, "none", "import 1/2"},
        {"IR upload", startIRs, TRANSMISSION_IR_DATA, "IRs ended", "IRs 1/2"},
        {"import without a running batch", [startImport] (TransferJobs& j, Mark m) { startImport (j, m, false); },
         TRANSMISSION_PATCH_DATA, "none", "none"},
        {"IR upload dropped",
         [startIRs] (TransferJobs& j, Mark m)
         {
             startIRs (j, m);
             j.clear();
         },
         TRANSMISSION_IR_DATA, "none", "none"},
        {"export read",
         [shows] (TransferJobs& j, Mark m) {
             // The read gets only a progress callback, so it reports progress and never an ending.
             j.fetch().start ({5, 9}, nullptr, nullptr, shows (m, "read"));
         },
         TRANSMISSION_PATCH_DATA, "none", "read 1/2"},
        {"settings read", [shows] (TransferJobs& j, Mark m) { j.patchSettings().start ([] {}, shows (m, "settings")); },
         TRANSMISSION_PATCH_SETTINGS, "none", "settings 1/2"},
        {"settings read, another transfer",
         [shows] (TransferJobs& j, Mark m) { j.patchSettings().start ([] {}, shows (m, "settings")); },
         TRANSMISSION_PATCH_DATA, "none", "none"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TransferJobs jobs;
        juce::String ran = "none";
        c.set (jobs, [&ran] (juce::String which) { ran = which; });
        // jobProgress returns a pointer to the running job's callback, or null when no job claims
        // this type.
        if (auto* progress = jobs.jobProgress (c.type))
            (*progress) (1, 2);
        EXPECT_EQ (ran, juce::String (c.progress));
        ran = "none";
        if (auto ending = jobs.takeBatchEnding (c.type))
            ending();
        EXPECT_EQ (ran, juce::String (c.ending));
        // Taking an ending removes it, so a second take returns null and each ending runs at most
        // once.
        EXPECT_EQ (jobs.takeBatchEnding (c.type), nullptr); // taken once
    }
}
