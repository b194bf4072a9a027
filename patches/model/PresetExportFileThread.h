#pragma once

#include "device/records/PatchRecord.h"
#include "device/transport/OffThreadWork.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

class PresetFile;
class PresetManager;

// Writes the ".prst" files of exports, one export at a time, on a thread of
// its own. The records are copied from the store when an export is handed
// over, so the thread never reads the store while the message thread edits
// it or a download fills it. Progress and the end are posted to the
// message thread. A stop, or the object's end, lets the writing end after
// the file it writes; a write that does not return is not waited for.
// Message thread only.
class PresetExportFileThread
{
public:
    PresetExportFileThread();
    // Lets an export under way go: it writes no file after the one it
    // writes, and tells nothing more.
    ~PresetExportFileThread();

    // Hands over the next export, one path per patch number, with copies of
    // those patches' records.
    void setExport (const juce::StringArray& paths, const juce::Array<std::int16_t>& numbers,
                    const PresetManager& store);
    // Writes the export handed over, with the writer and callbacks set now;
    // after the one under way, if any, has ended.
    void start();
    // An export is being written or waits for its turn.
    bool isWriting() const noexcept { return work.isRunning() || !waiting.empty(); }
    // The exports waiting are dropped and the one under way ends after the
    // file it writes, telling nothing; waits at most `timeoutMs` for that.
    OffThreadWork::Waited stop (int timeoutMs);

    // Posted after each file: its position from 0, and the number of files.
    std::function<void (int index, int count)> onProgress;
    // Posted after the last file, with the files that could not be written
    // (empty when every file was).
    std::function<void (const juce::StringArray& failedFiles)> onFinished;

    // Writes one file; PresetFile::save unless a test holds or slows the
    // writing. Runs on the writing thread.
    using FileWriter = std::function<juce::Result (const PresetFile& file, const juce::File& target)>;
    FileWriter writeFile;

    // The alert text of an export that could not write these files: the
    // first few file names, one a line, then how many more there are.
    static juce::String describeFailures (const juce::StringArray& failedFiles);

private:
    struct Export
    {
        juce::StringArray paths;
        juce::Array<std::int16_t> numbers;
        std::vector<PatchRecord> patches;
        FileWriter writeFile;
        std::function<void (int, int)> onProgress;
        std::function<void (const juce::StringArray&)> onFinished;
    };
    void write (Export next);

    Export handedOver;
    std::deque<Export> waiting;
    JuceScheduler messageThread;
    // Last: it goes first, before what its results would reach.
    OffThreadWork work{messageThread};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetExportFileThread)
};
