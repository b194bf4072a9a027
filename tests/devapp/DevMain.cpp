// The program's interface on the simulated unit: the disconnected screen for
// a few seconds, then the unit plugs in and is read out with its answers
// paced, so the progress windows can be seen, and the editor screen follows.
// A loopback update service offers newer software and firmware; the files
// to try are written beside the executable. Its protocol failures are
// logged, not fatal. A development tool only.
#include "app/kr60Application.h"
#include "constants/ResourceFolder.h"
#include "devapp/DevUnit.h"

namespace
{
class DevApplication : public kr60Application
{
public:
    ~DevApplication() override
    {
        // The window's device link runs on the unit: it goes first.
        closeMainWindow();
        unit = nullptr;
    }

    const juce::String getApplicationName() override { return "Lumora Deck"; }
    bool moreThanOneInstanceAllowed() override { return true; }

protected:
    MainComponent* createMainComponent() override
    {
        ResourceFolderSeam::overrideRoot (LUMORA_STAGED_RESOURCES);
        devapp::DevUnit::Options options;
        options.filesFolder =
            juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("simulated-unit-files");
        options.updateAnswer = juce::File (LUMORA_DEV_UPDATE_ANSWER);
        unit = std::make_unique<devapp::DevUnit> (options);
        juce::Logger::writeToLog ("files to try: " + options.filesFolder.getFullPathName());
        return new MainComponent (unit->wiring());
    }

private:
    std::unique_ptr<devapp::DevUnit> unit;
};
} // namespace

JUCE_CREATE_APPLICATION_DEFINE (DevApplication)

int main (int argc, char* argv[])
{
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return kr60Application::runMain (argc, argv);
}
