#include "app/kr60Application.h"
#ifdef LUMORA_STAGED_RESOURCES
#include "constants/ResourceFolder.h"
#endif

#include <X11/Xlib.h>
#include <cstdio>

JUCE_CREATE_APPLICATION_DEFINE (kr60Application)

int main (int argc, char* argv[])
{
    // JUCE crashes when it creates a window with no display: say so instead.
    if (auto* display = XOpenDisplay (nullptr))
    {
        XCloseDisplay (display);
    }
    else
    {
        std::fputs ("Lumora Deck: no graphical display could be opened (is DISPLAY set?).\n", stderr);
        return 1;
    }

#ifdef LUMORA_STAGED_RESOURCES
    // The start-up benchmark's copy of the editor reads its build's staged tree.
    ResourceFolderSeam::overrideRoot (LUMORA_STAGED_RESOURCES);
#endif
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return kr60Application::runMain (argc, argv);
}
