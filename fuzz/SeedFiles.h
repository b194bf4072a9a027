#pragma once

#include <juce_core/juce_core.h>

#include <cstdio>
#include <vector>

// What the seed writers share: the corpus folder named by their only
// argument, and one file per seed.
namespace SeedFiles
{
using Bytes = std::vector<std::uint8_t>;

// The folder, created; juce::File() after printing the usage.
inline juce::File folderFromArguments (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <corpus folder>\n", argv[0]);
        return {};
    }
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    folder.createDirectory();
    return folder;
}

// False, after saying which, at the first file it cannot write.
inline bool write (const juce::File& folder, const std::vector<std::pair<juce::String, Bytes>>& seeds)
{
    for (const auto& [name, bytes] : seeds)
        if (!folder.getChildFile (name).replaceWithData (bytes.data(), bytes.size()))
        {
            std::fprintf (stderr, "cannot write %s\n", name.toRawUTF8());
            return false;
        }
    return true;
}
} // namespace SeedFiles
