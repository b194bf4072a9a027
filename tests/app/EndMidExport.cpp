// The program on the simulated unit, ended while its export writes a file
// to a disk that never answers. Once the editor shows it exports three
// patches into the folder given: the first file is written, the second
// write blocks for good opening a named pipe no one reads (a stuck disk),
// and the program then prints "stuck" and waits to be ended, as by Ctrl+C.
// With a second argument, a number of milliseconds, each write after the
// first takes that long instead (a slow disk). Run by the window test that
// checks how the program ends.
#include "app/EditorController.h"
#include "app/MainView.h"
#include "devapp/DevUnitApplication.h"
#include "device/transfers/PatchRecordStream.h"
#include "patches/ZDValueTreeItem.h"
#include "patches/model/PresetFile.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace
{
class EndMidExport : public devapp::DevUnitApplication
{
protected:
    devapp::DevUnit::Options unitOptions() override
    {
        const auto args = juce::JUCEApplicationBase::getCommandLineParameterArray();
        folder = juce::File (args[0]);
        slowWriteMs = args[1].getIntValue();
        devapp::DevUnit::Options options;
        options.plugInAfterMs = 0;
        options.paceMs = 0;
        options.filesFolder = folder.getChildFile ("files to try");
        return options;
    }

    MainComponent* createMainComponent() override
    {
        main = DevUnitApplication::createMainComponent();
        editorWatch.startTimer (50);
        return main;
    }

private:
    struct EditorWatch : juce::Timer
    {
        explicit EditorWatch (EndMidExport& o) : owner (o) {}
        void timerCallback() override { owner.exportOnceTheEditorShows(); }
        EndMidExport& owner;
    };

    void exportOnceTheEditorShows()
    {
        auto& view = main->getMainView();
        if (!view.isVisible())
            return;
        editorWatch.stopTimer();
        auto& presets = main->getDevice().getPresets();
        // Three patches without a user IR, so that no question is asked.
        juce::Array<int> chosen;
        for (int p = 0; p < PresetManager::numPatches && chosen.size() < 3; ++p)
            if (!PatchRecordStream::holdsUserIR (presets.getPatch (p)))
                chosen.add (p);
        presets.setCurrentPatch (chosen[0]);
        for (auto* row : view.getPatchPanel().getPresetTree().getTreeView().patchRows())
            if (chosen.contains (row->getPatchIndex()))
            {
                presets.getPatch (row->getPatchIndex()).setDataLoaded (true);
                row->setSelected (true, false);
            }
        const auto stuck = folder.getChildFile ("stuck disk").getFullPathName().toStdString();
        ::mkfifo (stuck.c_str(), 0600);
        auto& files = view.getController().getPatchFiles();
        files.setExportFileWriter (
            [stuck, slowMs = slowWriteMs, written = 0] (const PresetFile& file, const juce::File& target) mutable
            {
                if (written++ == 0)
                    return file.save (target);
                std::puts ("stuck");
                std::fflush (stdout);
                if (slowMs > 0)
                    juce::Thread::sleep (slowMs);
                else
                    // Never returns: no one opens the pipe for reading.
                    ::open (stuck.c_str(), O_WRONLY);
                return file.save (target);
            });
        files.setExportFolder (folder.getChildFile ("out").getFullPathName());
        files.exportPresetFile();
    }

    juce::File folder;
    int slowWriteMs = 0;
    MainComponent* main = nullptr;
    EditorWatch editorWatch{*this};
};
} // namespace

JUCE_CREATE_APPLICATION_DEFINE (EndMidExport)

int main (int argc, char* argv[])
{
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return kr60Application::runMain (argc, argv);
}
