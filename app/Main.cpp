#include "app/kr60Application.h"
#ifdef LUMORA_STAGED_RESOURCES
#include "constants/ResourceFolder.h"
#endif

JUCE_CREATE_APPLICATION_DEFINE (kr60Application)

int main (int argc, char* argv[])
{
#ifdef LUMORA_STAGED_RESOURCES
    // The start-up benchmark's copy of the editor reads its build's staged tree.
    ResourceFolderSeam::overrideRoot (LUMORA_STAGED_RESOURCES);
#endif
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return kr60Application::runMain (argc, argv);
}
