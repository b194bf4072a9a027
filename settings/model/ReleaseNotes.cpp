#include "settings/model/ReleaseNotes.h"

#include "constants/ResourceFolder.h"

#include <sys/stat.h>

namespace ReleaseNotes
{
juce::String readText (const juce::File& file)
{
    struct stat info
    {
    };
    if (stat (file.getFullPathName().toRawUTF8(), &info) != 0 || !S_ISREG (info.st_mode))
        return {};
    juce::FileInputStream in (file);
    if (!in.openedOk())
        return {};
    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes, maxBytes);
    return juce::String::createStringFromData (bytes.getData(), (int)bytes.getSize());
}

juce::File file()
{
    // A language file names another file of the folder, never a path.
    const juce::String fixedName{"Lumora Editor Release Note.txt"};
    auto name = juce::translate ("Lumora Editor Release Note.txt");
    if (name.isEmpty() || name.containsAnyOf ("/\\") || name.startsWithChar ('.'))
        name = fixedName;
    return juce::File (getResourceFolder() + "File/" + name);
}
} // namespace ReleaseNotes
