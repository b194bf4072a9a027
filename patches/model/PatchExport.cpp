/*
 * Builds export file names from slot names and stored patch names, and refuses names that would
 * lead out of the export folder. It also keeps the overwrite choices across a write pass: `before`
 * decides each file's step, and `answer` records the user's reply for the files after it.
 */
#include "patches/model/PatchExport.h"

#include "constants/AppConstants.h"
#include "device/records/NameRules.h"

namespace PatchExport
{
juce::String nameText (const PatchRecord& patch)
{
    return NameRules::readStored (patch.textBytes (PatchRecord::name), PatchRecord::name.length);
}

juce::String baseName (int patch, const PatchRecord& record)
{
    return AppConstants::presetSlotNames()[patch] + " " + nameText (record);
}

juce::String disallowedCharacters (const juce::String& name)
{
    // Only '/' is checked here; any other character passes.
    return name.containsChar ('/') ? juce::String ("/ ") : juce::String();
}

juce::File targetFile (const juce::File& folder, const juce::String& base)
{
    if (base.isEmpty() || disallowedCharacters (base).isNotEmpty())
        return {};
    const auto file = folder.getChildFile (base + ".prst");
    // getChildFile reads "..", "." and the like as steps: the parent must
    // still be the folder itself.
    if (file.getParentDirectory() != folder || file.getFileName() != base + ".prst")
        return {};
    return file;
}

OverwriteRule::Step OverwriteRule::before (bool fileExists) const noexcept
{
    // A missing file is always written. A replace-all choice is looked at before skip-all.
    if (!fileExists)
        return Step::write;
    if (replaceAll)
        return Step::replace;
    if (skipAll)
        return Step::skip;
    return Step::ask;
}

bool OverwriteRule::answer (int result, Toggle toggle) noexcept
{
    // Any result but 1 skips this file and leaves the flags as they were.
    if (result != 1)
        return false;
    // Both flags are set from the toggle each time. OK with All Skip returns false, so this file
    // is skipped as well as the later ones.
    replaceAll = toggle == Toggle::allCovered;
    skipAll = toggle == Toggle::allSkip;
    return !skipAll;
}
} // namespace PatchExport
