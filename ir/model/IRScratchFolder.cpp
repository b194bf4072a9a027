/*
 * Makes the private folder on the first get() and removes it, with its contents, in the
 * destructor; a failed mkdtemp leaves `folder` empty, so a later call tries again.
 */
#include "ir/model/IRScratchFolder.h"

#include <cstdlib>
#include <vector>

IRScratchFolder::IRScratchFolder (juce::File p) : parent (std::move (p)) {}

IRScratchFolder::~IRScratchFolder()
{
    // Only a folder that get() actually made is removed.
    if (folder != juce::File())
        folder.deleteRecursively (false);
}

juce::File IRScratchFolder::get()
{
    if (folder == juce::File())
    {
        // mkdtemp makes the folder with mode 0700 and fails on any name
        // already there, a link included.
        const auto pattern = parent.getChildFile ("LumoraDeck-XXXXXX").getFullPathName().toStdString();
        // mkdtemp rewrites the XXXXXX in place, so it needs a writable, NUL-terminated copy of the
        // pattern.
        std::vector<char> path (pattern.begin(), pattern.end());
        path.push_back (0);
        if (::mkdtemp (path.data()) != nullptr)
            folder = juce::File (juce::String (path.data()));
    }
    return folder;
}

juce::File IRScratchFolder::convertedFile()
{
    const auto f = get();
    return f == juce::File() ? juce::File() : f.getChildFile ("Temporary.wav");
}
