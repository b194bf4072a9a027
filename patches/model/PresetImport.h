#pragma once

#include "device/reports/DeviceDataLink.h"
#include "patches/model/PresetFile.h"

#include <memory>
#include <vector>

// The import of patch files into chosen patch slots: the batch is the link's
// PatchImportJob, run as an upload batch of its transfer jobs; each
// file is tested whole, given its target's number and a fresh CRC and sent as
// one bulk upload; the next file follows as the job's step, when the upload
// before it ended, and the batch's end is the job's ending given here. A
// refused file sends nothing and ends the batch. Dialogs belong to
// the view, which plugs them in below. Message thread only.
class PresetImport
{
public:
    // What became of one file. A refused file carries the alert to show
    // (untranslated) and its name (empty when the batch had no file there);
    // a sent one carries none.
    struct FileResult
    {
        PresetFile::Problem problem = PresetFile::Problem::none;
        bool sent = false;
        juce::String alertTitle, alertMessage;
        juce::String fileName;
    };

    PresetImport (MIDIMSGProcess& engine, DeviceDataLink& link);
    ~PresetImport();

    // The view's user-IR question, asked before the first file is loaded;
    // the view answers through the callable it is given, at once or later:
    // true lets the import go on. On false the batch is dropped here; the
    // view closes its own windows. Unset: the import goes on.
    std::function<void (std::function<void (bool)> goOn)> checkImportPresetIRState;
    // A file of a running batch was refused: the view shows the alert and
    // closes its windows.
    std::function<void (const FileResult&)> fileRefused;
    // The view's progress window, given to each batch: the file being sent
    // of the batch's count. Unset: the engine's listeners hear it.
    JobProgress showProgress;

    // The import target window's confirmation: one target (0..299) per file,
    // in loading order. Stores the batch and loads the first file once the
    // user-IR question is answered; false when nothing was sent by the time
    // it returns (cancelled, refused, an empty batch, or the question still
    // open). The batch's end asks the unit for its current patch.
    bool startImport (const juce::Array<short>& targets, const juce::Array<juce::File>& files);

    // Uploads importFiles[importIndex], as read and tested at the batch's
    // start, into importTargets[importIndex]. A refused file changes nothing.
    FileResult readPresetFile();

    // True while the batch still asks the user-IR question and one of the
    // files it will send carries the user-IR flag: a refused file, or one
    // after it, is never asked about.
    bool batchNeedsIRQuestion() const;

    // Every target that received an upload, for the names to be read back
    // after the import; the shell empties it.
    juce::Array<short> importedPatches;

private:
    // The job's step: the next file, after one was uploaded.
    void sendNextFile();
    // Loads the current file; a refusal ends the batch and is reported.
    bool loadCurrentFile();
    static FileResult refused (PresetFile::Problem problem, const juce::File& file);
    // Reads and tests the batch's files, each once, up to the first refused
    // one: nothing after it is sent.
    void readBatchFiles();

    MIDIMSGProcess& engine;
    DeviceDataLink& link;
    // Batches started, and a token that goes with this importer: an answer
    // to the user-IR question acts only for its own batch.
    int batches = 0;
    // The batch's files as read at its start, in loading order; a file's
    // body is handed on when it is sent.
    struct ReadFile
    {
        PresetFile::Problem problem = PresetFile::Problem::unreadable;
        PresetFile file;
    };
    std::vector<ReadFile> batchFiles;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE (PresetImport)
};
