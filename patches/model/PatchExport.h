#pragma once

#include "device/records/PatchRecord.h"

#include <juce_core/juce_core.h>

// The rules of an export's files: their names, the names that cannot be
// written, and what becomes of a file that is already there.
namespace PatchExport
{
// The patch name as it goes into a file name: the stored name read by the
// name rules (0xF7 ends it, only 32..126 are taken).
juce::String nameText (const PatchRecord& patch);

// "P00-1 Clean": the slot name, a blank and the name text.
juce::String baseName (int patch, const PatchRecord& record);

// The characters of a name text that no file name may hold, each followed by
// a blank ("/ "); empty when the name can be written.
juce::String disallowedCharacters (const juce::String& name);

// The file of a base name in the export folder; an invalid File when the
// name would lead anywhere but straight into that folder.
juce::File targetFile (const juce::File& folder, const juce::String& baseName);

// What the write pass does with the files that are already there. A file
// is asked about unless an earlier answer chose for every later one.
class OverwriteRule
{
public:
    enum class Step
    {
        write, // nothing there (or a folder, which the writer refuses)
        replace,
        skip,
        ask
    };

    // The toggles of the question: none, "All Covered" or "All Skip".
    enum class Toggle
    {
        none,
        allCovered,
        allSkip
    };

    Step before (bool fileExists) const noexcept;

    // The question's answer: OK (1) or Skip (anything else) with the toggle
    // that was on. True when the file is to be replaced. Only OK takes the
    // toggle for the later files.
    bool answer (int result, Toggle toggle) noexcept;

    bool replacesAll() const noexcept { return replaceAll; }
    bool skipsAll() const noexcept { return skipAll; }

private:
    bool replaceAll = false, skipAll = false;
};
} // namespace PatchExport
