/*
 * Finds and reads the release notes.
 */
#include "settings/model/ReleaseNotes.h"

#include "constants/RegularFile.h"
#include "constants/ResourceFolder.h"

namespace ReleaseNotes
{
juce::String readText (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (readRegularFileStart (file, maxBytes, bytes) != FileRead::read)
        return {};
    return juce::String::createStringFromData (bytes.getData(), (int)bytes.getSize());
}

juce::File file()
{
    // A language file names another file of the folder, never a path.
    const juce::String fixedName{"Lumora Editor Release Note.txt"};
    auto name = juce::translate ("Lumora Editor Release Note.txt");
    // Falling back on the fixed name keeps the file inside the folder's File/ subfolder: a
    // separator, or a leading dot as in "..", could point elsewhere.
    if (name.isEmpty() || name.containsAnyOf ("/\\") || name.startsWithChar ('.'))
        name = fixedName;
    return juce::File (getResourceFolder() + "File/" + name);
}
} // namespace ReleaseNotes
