#pragma once

#include "constants/ResourceFolder.h"
#include "support/TestSupport.h"

namespace effectstest
{
// A temporary resource folder with a "File/" subfolder, used as the
// program's resource folder for the lifetime of the object.
struct ScopedResourceFolder
{
    ScopedResourceFolder()
    {
        // Unique per process: ctest runs tests in parallel processes.
        root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile ("lumora-resources-" + juce::Uuid().toString());
        root.getChildFile ("File").createDirectory();
        ResourceFolderSeam::overrideRoot (root.getFullPathName());
    }
    ~ScopedResourceFolder()
    {
        ResourceFolderSeam::overrideRoot ({});
        root.deleteRecursively();
    }

    // Writes "File/<name>" and returns it.
    juce::File write (const juce::String& name, const juce::String& text) const
    {
        auto file = root.getChildFile ("File").getChildFile (name);
        file.replaceWithText (text);
        return file;
    }

    juce::File root;
};
} // namespace effectstest
