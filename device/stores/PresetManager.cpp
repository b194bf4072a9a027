#include "device/stores/PresetManager.h"

#include <algorithm>

PresetManager::PresetManager() : patches ((size_t)numPatches), styles ((size_t)numStyles) {}

PresetManager::~PresetManager() = default;

void PresetManager::reset()
{
    static const PatchRecord blank;
    std::fill (patches.begin(), patches.end(), blank);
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
    return patches[(size_t)juce::jlimit (0, numPatches - 1, index)];
}

const PatchRecord& PresetManager::getPatch (int index) const noexcept
{
    return patches[(size_t)juce::jlimit (0, numPatches - 1, index)];
}

PatchRecord* PresetManager::findPatch (int index) noexcept
{
    return isValidPatch (index) ? &patches[(size_t)index] : nullptr;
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
    patches[(size_t)index] = editBuffer;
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
            patches[(size_t)i] = patches[(size_t)i + 1];
    else
        for (int i = from; i > to; --i)
            patches[(size_t)i] = patches[(size_t)i - 1];
    patches[(size_t)to] = moved;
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
    for (auto& p : patches)
        p.setDataLoaded (false);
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
    return patches[(size_t)patch];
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
