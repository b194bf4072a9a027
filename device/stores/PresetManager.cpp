#include "device/stores/PresetManager.h"

#include <algorithm>

PresetManager::PresetManager()
    : patches ((size_t)numPatches), touched ((size_t)numPatches, false), styles ((size_t)numStyles)
{
}

PresetManager::~PresetManager() = default;

void PresetManager::reset()
{
    // Only the records handed out for writing since the last reset: clearing
    // all 1.1 MB every time is what made resets slow.
    static const PatchRecord blank;
    for (size_t i = 0; i < patches.size(); ++i)
        if (touched[i])
            patches[i] = blank;
    std::fill (touched.begin(), touched.end(), false);
    std::fill (styles.begin(), styles.end(), StyleNameRecord());
    editBuffer = blank;
    currentPatch = 0;
    requestedPatch = -1;
    factoryResetOccurred = false;
    currentPatchEdited = false;
    firmwareVersion = "1.0.0";
}

PatchRecord& PresetManager::getPatch (int index) noexcept
{
    return touch (juce::jlimit (0, numPatches - 1, index));
}

const PatchRecord& PresetManager::getPatch (int index) const noexcept
{
    return patches[(size_t)juce::jlimit (0, numPatches - 1, index)];
}

PatchRecord* PresetManager::findPatch (int index) noexcept
{
    return isValidPatch (index) ? &touch (index) : nullptr;
}

const PatchRecord* PresetManager::findPatch (int index) const noexcept
{
    return isValidPatch (index) ? &patches[(size_t)index] : nullptr;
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
    editBuffer = patches[(size_t)index];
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
    to = juce::jmin (to, numPatches - 1);
    // One shift of the records between, not a rotation by swaps: a move
    // across the whole list is a megabyte. Record by record, so each copy is
    // a plain copy of two records that do not overlap.
    const auto moved = patches[(size_t)from];
    if (from < to)
        for (int i = from; i < to; ++i)
            touch (i) = patches[(size_t)i + 1];
    else
        for (int i = from; i > to; --i)
            touch (i) = patches[(size_t)i - 1];
    touch (to) = moved;
    return true;
}

bool PresetManager::swapPatches (int a, int b)
{
    if (!isValidPatch (a) || !isValidPatch (b))
        return false;
    std::swap (touch (a), touch (b));
    return true;
}

void PresetManager::markAllNotLoaded() noexcept
{
    for (size_t i = 0; i < patches.size(); ++i)
        if (patches[i].isDataLoaded())
            touch ((int)i).setDataLoaded (false);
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
    const int patch = patchDownload && isValidPatch (requestedPatch) ? requestedPatch : currentPatch;
    if (patch == currentPatch && currentPatchEdited)
        return editBuffer;
    return touch (patch);
}

PatchRecord& PresetManager::completePatchDownload() noexcept
{
    auto& filled = receiveTarget (true, true);
    filled.setDataLoaded (true);
    if (&filled == &patches[(size_t)currentPatch])
        editBuffer = filled;
    requestedPatch = -1;
    return filled;
}
