#include "patches/model/PresetExportFileThread.h"

#include "device/stores/PresetManager.h"
#include "patches/model/PresetFile.h"

#include <juce_events/juce_events.h>

PresetExportFileThread::PresetExportFileThread()
    : juce::Thread ("PresetExportFileThread"),
      writeFile ([] (const PresetFile& file, const juce::File& target) { return file.save (target); })
{
}

PresetExportFileThread::~PresetExportFileThread()
{
    // A running export finishes its few small files rather than leaving one
    // half written.
    stopThread (-1);
}

void PresetExportFileThread::setExport (const juce::StringArray& paths, const juce::Array<std::int16_t>& numbers,
                                        const PresetManager& store, const juce::String& directory)
{
    jassert (!isThreadRunning());
    jassert (paths.size() == numbers.size());
    filePaths = paths;
    patchNumbers = numbers;
    exportDirectory = directory;
    // One allocation for the whole export: growing record by record copies
    // every record again at each step.
    patches.clear();
    patches.reserve ((size_t)numbers.size());
    for (auto number : numbers)
        patches.push_back (store.getPatch (number));
}

void PresetExportFileThread::run()
{
    const auto count = juce::jmin (filePaths.size(), patchNumbers.size(), (int)patches.size());
    juce::StringArray failed;
    for (int i = 0; i < count; ++i)
    {
        const auto file = PresetFile::fromPatch (patches[(size_t)i], patchNumbers[i]);
        const juce::File target (filePaths[i]);
        // A folder of that name is no file to replace: an empty one would be
        // removed by the replacing, a full one refuses it.
        if (target.isDirectory() || writeFile (file, target).failed())
            failed.add (filePaths[i]);

        // The callbacks are copied into the posted calls: they must not
        // reach back into a thread object that may be gone by then.
        juce::MessageManager::callAsync (
            [progress = onProgress, i, count]
            {
                if (progress)
                    progress (i, count);
            });
    }
    juce::MessageManager::callAsync (
        [finished = onFinished, failed]
        {
            if (finished)
                finished (failed);
        });
}

juce::String PresetExportFileThread::describeFailures (const juce::StringArray& failedFiles)
{
    // An export into a folder that takes nothing fails for every patch: the
    // alert stays readable with a few names and the count of the rest.
    constexpr int namesShown = 8;
    juce::StringArray lines (TRANS ("Export failed. These files could not be written:"));
    for (int i = 0; i < juce::jmin (namesShown, failedFiles.size()); ++i)
        lines.add (juce::File (failedFiles[i]).getFileName());
    if (failedFiles.size() > namesShown)
        lines.add (TRANS ("and %1 more").replace ("%1", juce::String (failedFiles.size() - namesShown)));
    return lines.joinIntoString ("\n");
}
