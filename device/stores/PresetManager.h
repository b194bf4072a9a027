#pragma once

#include "device/records/PatchRecord.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

// The mirror of the unit's patch data: the 300 stored patches, the edit
// buffer (the working copy of the current patch) and its edit state, the 60
// style names, the current patch number and the unit's firmware version.
class PresetManager
{
public:
    static constexpr int numPatches = 300;
    static constexpr int numStyles = 60;

    PresetManager();
    ~PresetManager();

    // Back to the state just after construction, in place.
    void reset();

    static bool isValidPatch (int index) noexcept { return index >= 0 && index < numPatches; }
    static bool isValidStyle (int index) noexcept { return index >= 0 && index < numStyles; }

    // The stored patch, with the index clamped into 0..299.
    PatchRecord& getPatch (int index) noexcept;
    const PatchRecord& getPatch (int index) const noexcept;
    // The stored patch, or null for an index outside 0..299.
    PatchRecord* findPatch (int index) noexcept;
    const PatchRecord* findPatch (int index) const noexcept;

    StyleNameRecord* findStyle (int index) noexcept;
    const StyleNameRecord* findStyle (int index) const noexcept;
    // Empty for an index outside 0..59.
    juce::String getStyleName (int index) const;

    // Always 0..299: it indexes the stored patches.
    int getCurrentPatch() const noexcept { return currentPatch; }
    // False, nothing changed, for an index outside 0..299.
    bool setCurrentPatch (int index) noexcept;
    // Makes a patch current and copies its stored record into the edit buffer.
    bool makeCurrent (int index);
    // Saving: the patch becomes current and receives a copy of the edit
    // buffer, its loaded mark included.
    bool saveEditBufferAs (int index);

    // The unit moved a patch: the record at `from` is taken out and put in
    // at `to` (beyond the end means the last place), those between shift by
    // one. False, nothing changed, when from equals to or is not a patch.
    bool movePatch (int from, int to);
    // False, nothing changed, unless both are patches.
    bool swapPatches (int a, int b);
    // Every stored patch must be read from the unit again before use.
    void markAllNotLoaded() noexcept;

    // The patch whose download was asked for last (-1: none yet); recorded by
    // the one operation that starts patch downloads.
    int getRequestedPatch() const noexcept { return requestedPatch; }
    bool setRequestedPatch (int index) noexcept;

    // The record a patch report of the unit is written into. While a patch
    // download runs it is the requested patch, or the edit buffer when that
    // patch is the current one and has unsaved edits; while anything else is
    // received, the stored current patch unless it has unsaved edits; when no
    // transfer runs, the edit buffer.
    PatchRecord& receiveTarget (bool receiving, bool patchDownload) noexcept;
    // The end of a patch download: the record it filled is marked loaded and,
    // when it is the current patch's stored record, copied into the edit
    // buffer (a download of another patch leaves the buffer alone). The
    // request is forgotten. Returns the record that was filled.
    PatchRecord& completePatchDownload() noexcept;

    // The working copy of the current patch.
    PatchRecord& getEditBuffer() noexcept { return editBuffer; }
    const PatchRecord& getEditBuffer() const noexcept { return editBuffer; }
    // The current patch has edits not yet saved on the unit.
    bool isCurrentPatchEdited() const noexcept { return currentPatchEdited; }
    void setCurrentPatchEdited (bool edited) noexcept { currentPatchEdited = edited; }
    // The unit reported a factory reset.
    bool hasFactoryResetOccurred() const noexcept { return factoryResetOccurred; }
    void setFactoryResetOccurred (bool occurred) noexcept { factoryResetOccurred = occurred; }
    // As the unit's global settings report it ("1.0.0" until then).
    const juce::String& getFirmwareVersion() const noexcept { return firmwareVersion; }
    void setFirmwareVersion (const juce::String& version) { firmwareVersion = version; }

private:
    PatchRecord editBuffer;
    bool currentPatchEdited = false;
    bool factoryResetOccurred = false;
    juce::String firmwareVersion{"1.0.0"};
    int currentPatch = 0;
    int requestedPatch = -1;
    struct StoredPatch
    {
        PatchRecord record;
        // Handed out for writing since the last reset.
        bool written = false;
    };
    // By pointer: moves and swaps rearrange pointers, not records.
    std::vector<std::unique_ptr<StoredPatch>> patches;
    std::vector<StyleNameRecord> styles;

    PatchRecord& touch (int index) noexcept
    {
        auto& p = *patches[(size_t)index];
        p.written = true;
        return p.record;
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
