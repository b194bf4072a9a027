#pragma once

#include "support/TestSupport.h"

namespace effectstest
{
// A temporary resource folder with a "File/" subfolder, used as the
// program's resource folder for the lifetime of the object.
struct ScopedResourceFolder
{
    ScopedResourceFolder() { root.getChildFile ("File").createDirectory(); }
    ~ScopedResourceFolder() { root.deleteRecursively(); }

    // Writes "File/<name>" and returns it.
    juce::File write (const juce::String& name, const juce::String& text) const
    {
        auto file = root.getChildFile ("File").getChildFile (name);
        file.replaceWithText (text);
        return file;
    }

    // Unique per process: ctest runs tests in parallel processes.
    const juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("lumora-resources-" + juce::Uuid().toString());

private:
    const testsupport::ScopedResourceRoot resourceRoot{root};
};
} // namespace effectstest
