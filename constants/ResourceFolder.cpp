/*
 * Builds the resource folder path from the system-wide application data folder, unless an override
 * root is set, which replaces the whole path.
 */
#include "constants/ResourceFolder.h"

namespace
{
juce::String& overriddenRoot()
{
    static juce::String root;
    return root;
}
} // namespace

juce::String getResourceFolder()
{
    if (overriddenRoot().isNotEmpty())
        return overriddenRoot();
    return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory).getFullPathName() +
           "/Application Support/Zandor/Lumora Deck/";
}

namespace ResourceFolderSeam
{
void overrideRoot (const juce::String& folder)
{
    // Adds the trailing slash that callers rely on; an empty path stays empty, so the installed
    // location is used again.
    overriddenRoot() = folder.isEmpty() || folder.endsWithChar ('/') ? folder : folder + "/";
}
} // namespace ResourceFolderSeam
