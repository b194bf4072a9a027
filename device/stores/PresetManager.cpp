/*
 * Keeps the host-side copy of the unit's 300 patches, 60 style names and edit buffer. Stored
 * patches sit behind pointers, so moves and swaps rearrange pointers only. Each mutable reference
 * to a stored record comes through touch, which marks that slot written so reset restores just
 * those slots. Incoming patch reports find their destination through receiveTarget. A download
 * finishes in completePatchDownload, which refreshes the edit buffer when the current patch's
 * stored record was filled.
 */
#include "device/stores/PresetManager.h"

#include <algorithm>

PresetManager::PresetManager() : styles ((size_t)numStyles)
{
    patches.reserve ((size_t)numPatches);
    for (int i = 0; i < numPatches; ++i)
        patches.push_back (std::make_unique<StoredPatch>());
}

PresetManager::~PresetManager() = default;

void PresetManager::reset()
{
    // Only the records handed out for writing since the last reset: clearing
    // all 1.1 MB every time is what made resets slow.
    static const PatchRecord blank;
    for (auto& p : patches)
        if (p->written)
        {
            p->record = blank;
            p->written = false;
        }
    std::fill (styles.begin(), styles.end(), StyleNameRecord());
    editBuffer = blank;
    currentPatch = 0;
    // -1 means no download has been asked for.
    requestedPatch = -1;
    factoryResetOccurred = false;
    currentPatchEdited = false;
    firmwareVersion = "1.0.0";
}

// The index is clamped: -5 gives patch 0 and 300 gives 299. The slot is marked written because the
// caller may change it.
PatchRecord& PresetManager::getPatch (int index) noexcept { return touch (juce::jlimit (0, numPatches - 1, index)); }

const PatchRecord& PresetManager::getPatch (int index) const noexcept
{
    return patches[(size_t)juce::jlimit (0, numPatches - 1, index)]->record;
}

PatchRecord* PresetManager::findPatch (int index) noexcept { return isValidPatch (index) ? &touch (index) : nullptr; }

const PatchRecord* PresetManager::findPatch (int index) const noexcept
{
    return isValidPatch (index) ? &patches[(size_t)index]->record : nullptr;
}

StyleNameRecord* PresetManager::findStyle (int index) noexcept
{
    return isValidStyle (index) ? &styles[(size_t)index] : nullptr;
}

const StyleNameRecord* PresetManager::findStyle (int index) const noexcept
{
    return isValidStyle (index) ? &styles[(size_t)index] : nullptr;
}

juce::String PresetManager::getStyleName (int index) const
{
    const auto* s = findStyle (index);
    return s != nullptr ? s->getName() : juce::String();
}

bool PresetManager::setCurrentPatch (int index) noexcept
{
    if (!isValidPatch (index))
        return false;
    currentPatch = index;
    return true;
}

bool PresetManager::makeCurrent (int index)
{
    if (!setCurrentPatch (index))
        return false;
    // The edit buffer gets a copy, so edits to it leave the stored record unchanged until
    // saveEditBufferAs.
    editBuffer = patches[(size_t)index]->record;
    return true;
}

bool PresetManager::saveEditBufferAs (int index)
{
    if (!setCurrentPatch (index))
        return false;
    touch (index) = editBuffer;
    return true;
}

bool PresetManager::movePatch (int from, int to)
{
    if (from == to || !isValidPatch (from) || to < 0)
        return false;
    // A target past the end is clamped, so movePatch (10, 500) puts patch 10 last.
    to = juce::jmin (to, numPatches - 1);
    // The list holds the records by pointer, so a move across the whole list
    // shifts 300 pointers instead of copying a megabyte of records.
    const auto first = patches.begin();
    // With from 2 and to 5, the range 2..5 rotates to old 3,4,5,2. With from 5 and to 2, it
    // becomes 5,2,3,4.
    if (from < to)
        std::rotate (first + from, first + from + 1, first + to + 1);
    else
        std::rotate (first + to, first + from, first + from + 1);
    return true;
}

bool PresetManager::swapPatches (int a, int b)
{
    if (!isValidPatch (a) || !isValidPatch (b))
        return false;
    std::swap (patches[(size_t)a], patches[(size_t)b]);
    return true;
}

void PresetManager::markAllNotLoaded() noexcept
{
    // Checked before touching, so only slots that were loaded get marked written.
    for (int i = 0; i < numPatches; ++i)
        if (patches[(size_t)i]->record.isDataLoaded())
            touch (i).setDataLoaded (false);
}

bool PresetManager::setRequestedPatch (int index) noexcept
{
    if (!isValidPatch (index))
        return false;
    requestedPatch = index;
    return true;
}

PatchRecord& PresetManager::receiveTarget (bool receiving, bool patchDownload) noexcept
{
    if (!receiving)
        return editBuffer;
    // The requested patch is used only during a patch download, and only if it is valid; otherwise
    // the current patch.
    const int patch = patchDownload && isValidPatch (requestedPatch) ? requestedPatch : currentPatch;
    // When the chosen patch is current and edited, the report goes into the edit buffer, not the
    // stored record.
    if (patch == currentPatch && currentPatchEdited)
        return editBuffer;
    return touch (patch);
}

PatchRecord& PresetManager::completePatchDownload() noexcept
{
    auto& filled = receiveTarget (true, true);
    filled.setDataLoaded (true);
    // Compares addresses. A fill that already went into the edit buffer needs no copy.
    if (&filled == &patches[(size_t)currentPatch]->record)
        editBuffer = filled;
    // Cleared so that the next download must record its patch again.
    requestedPatch = -1;
    return filled;
}
