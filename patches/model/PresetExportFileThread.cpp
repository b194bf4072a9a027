#include "patches/model/PresetExportFileThread.h"

#include "device/stores/PresetManager.h"
#include "patches/model/PresetFile.h"

PresetExportFileThread::PresetExportFileThread()
    : writeFile ([] (const PresetFile& file, const juce::File& target) { return file.save (target); })
{
}

PresetExportFileThread::~PresetExportFileThread() = default;

void PresetExportFileThread::setExport (const juce::StringArray& paths, const juce::Array<std::int16_t>& numbers,
                                        const PresetManager& store)
{
    jassert (paths.size() == numbers.size());
    handedOver.paths = paths;
    handedOver.numbers = numbers;
    // One allocation for the whole export: growing record by record copies
    // every record again at each step.
    handedOver.patches.clear();
    handedOver.patches.reserve ((size_t)numbers.size());
    for (auto number : numbers)
        handedOver.patches.push_back (store.getPatch (number));
}

void PresetExportFileThread::start()
{
    auto next = std::move (handedOver);
    handedOver = {};
    next.writeFile = writeFile;
    next.onProgress = onProgress;
    next.onFinished = onFinished;
    // The writer never stops half way: an earlier export ends first.
    if (isWriting())
        waiting.push_back (std::move (next));
    else
        write (std::move (next));
}

OffThreadWork::Waited PresetExportFileThread::stop (int timeoutMs)
{
    waiting.clear();
    work.drop();
    return work.waitForThreads (timeoutMs);
}

void PresetExportFileThread::write (Export next)
{
    // The thread owns the export: it may outlive this object.
    work.run (
        [this, e = std::move (next)] (const std::atomic<bool>& dropped,
                                      const OffThreadWork::Tell& tell) -> std::function<void()>
        {
            const auto count = juce::jmin (e.paths.size(), e.numbers.size(), (int)e.patches.size());
            juce::StringArray failed;
            for (int i = 0; i < count; ++i)
            {
                // Asked to stop: no file is started after the one written.
                if (dropped)
                    return {};
                const auto file = PresetFile::fromPatch (e.patches[(size_t)i], e.numbers[i]);
                const juce::File target (e.paths[i]);
                // A folder of that name is no file to replace: an empty one
                // would be removed by the replacing, a full one refuses it.
                if (target.isDirectory() || e.writeFile (file, target).failed())
                    failed.add (e.paths[i]);
                tell (
                    [progress = e.onProgress, i, count]
                    {
                        if (progress)
                            progress (i, count);
                    });
            }
            // Handed over only while this object lives and counts the export.
            return [this, finished = e.onFinished, failed]
            {
                if (!waiting.empty())
                {
                    auto following = std::move (waiting.front());
                    waiting.pop_front();
                    write (std::move (following));
                }
                if (finished)
                    finished (failed);
            };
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
