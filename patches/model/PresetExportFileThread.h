#pragma once

#include "device/records/PatchRecord.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <vector>

class PresetFile;
class PresetManager;

// Writes the ".prst" files of one export on its own thread. The records are
// copied from the store when the export is handed over, so the thread never
// reads the store while the message thread edits it or a download fills it.
// Progress and the end are posted to the message thread.
class PresetExportFileThread : public juce::Thread
{
public:
    PresetExportFileThread();
    ~PresetExportFileThread() override;

    // Hands over one export, one path per patch number, with copies of those
    // patches' records. Only while the thread is not running.
    void setExport (const juce::StringArray& paths, const juce::Array<std::int16_t>& numbers,
                    const PresetManager& store, const juce::String& directory);

    juce::StringArray filePaths;
    juce::Array<std::int16_t> patchNumbers;
    juce::String exportDirectory;

    // Posted after each file: its position from 0, and the number of files.
    std::function<void (int index, int count)> onProgress;
    // Posted after the last file, with the files that could not be written
    // (empty when every file was).
    std::function<void (const juce::StringArray& failedFiles)> onFinished;

    // Writes one file; PresetFile::save unless a test holds or slows the
    // writing. Set only while the thread is not running.
    using FileWriter = std::function<juce::Result (const PresetFile& file, const juce::File& target)>;
    FileWriter writeFile;

    // The alert text of an export that could not write these files: the
    // first few file names, one a line, then how many more there are.
    static juce::String describeFailures (const juce::StringArray& failedFiles);

    void run() override;

private:
    std::vector<PatchRecord> patches;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetExportFileThread)
};
