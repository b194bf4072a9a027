// The program's interface on the simulated unit: the disconnected screen for
// a few seconds, then the unit plugs in and is read out with its answers
// paced, so the progress windows can be seen, and the editor screen follows.
// A loopback update service offers newer software and firmware; the files
// to try are written beside the executable. Its protocol failures are
// logged, not fatal. A development tool only.
#include "devapp/DevUnitApplication.h"

namespace
{
class DevApplication : public devapp::DevUnitApplication
{
protected:
    devapp::DevUnit::Options unitOptions() override
    {
        devapp::DevUnit::Options options;
        options.filesFolder =
            juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("simulated-unit-files");
        options.updateAnswer = juce::File (LUMORA_DEV_UPDATE_ANSWER);
        juce::Logger::writeToLog ("files to try: " + options.filesFolder.getFullPathName());
        return options;
    }
};
} // namespace

JUCE_CREATE_APPLICATION_DEFINE (DevApplication)

int main (int argc, char* argv[])
{
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return kr60Application::runMain (argc, argv);
}
