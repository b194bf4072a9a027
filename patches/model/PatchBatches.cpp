/*
 * Runs clear and catalog over a set of patches through the engine and keeps the local preset store
 * in step. Row lists are reduced to valid patches, each one once, and the device screen is held
 * with a progress message before any command is sent. Each batch ends by asking the unit for its
 * current patch.
 */
#include "patches/model/PatchBatches.h"

#include "device/reports/DeviceDataLink.h"
#include "device/reports/HostEdits.h"
#include "device/reports/LibraryCommands.h"

const char* const PatchBatches::batchMessage =
    "Processing patch data. This may take a long time if processing mass data. Thank you for your patience. ";

PatchBatches::PatchBatches (MIDIMSGProcess& e, PresetManager& p, PatchRequests& r)
    : engine (e), presets (p), requests (r)
{
}

juce::Array<int> PatchBatches::patchesOf (const juce::Array<int>& rows)
{
    juce::Array<int> patches;
    // Invalid entries are dropped and repeats kept once in first-seen order; for example {4, 4, 2}
    // gives {4, 2} when both are valid.
    for (int p : rows)
        if (PresetManager::isValidPatch (p))
            patches.addIfNotAlreadyThere (p);
    return patches;
}

juce::String PatchBatches::clearQuestion (int count)
{
    // A count of 0 or 1 gets the single-patch wording.
    if (count < 2)
        return TRANS ("Are you sure to clear the selected patch?");
    return TRANS ("Are you sure to clear the selected ") + juce::String (count) + TRANS (" patches?");
}

void PatchBatches::announce (const char* title)
{
    HostEdits (engine, presets).holdScreenForBatch (juce::translate (title), juce::String (batchMessage));
}

bool PatchBatches::clear (const juce::Array<int>& rows)
{
    const auto patches = patchesOf (rows);
    if (patches.isEmpty())
        return false;
    announce ("Deleting...");
    // Every style is reset to 0 before any patch is cleared, so all the style messages go out
    // first.
    for (int p : patches)
    {
        sendStyle (p, 0);
        presets.getPatch (p).set (PatchRecord::style, 0);
    }
    static const std::uint8_t empty[] = {'E', 'm', 'p', 't', 'y'};
    for (int p : patches)
    {
        engine.send (LibraryCommands::clearPatch (p));
        auto& record = presets.getPatch (p);
        record.setTextBytes (PatchRecord::name, empty, (int)sizeof (empty));
        // Marking the data as not loaded means only the name is known locally until the patch is
        // read again.
        record.setDataLoaded (false);
    }
    engine.send (UnitEventCommands::queryCurrentPatch());
    return true;
}

bool PatchBatches::catalog (const juce::Array<int>& rows, int style)
{
    // An invalid style changes nothing and returns false.
    if (!PresetManager::isValidStyle (style))
        return false;
    const auto patches = patchesOf (rows);
    if (!patches.isEmpty())
    {
        announce ("Updating...");
        for (int p : patches)
        {
            sendStyle (p, style);
            presets.getPatch (p).set (PatchRecord::style, style);
        }
        engine.setDeviceScreenLocked (false, true);
        // The current patch is read again only to follow the unit; its
        // stored copy stays to be read in full.
        requests.markNextDownloadQuiet();
        engine.send (UnitEventCommands::queryCurrentPatch());
    }
    // The edit buffer takes the style even when no valid patch was given, and in that case the
    // result is still true.
    presets.getEditBuffer().set (PatchRecord::style, style);
    return true;
}

void PatchBatches::sendStyle (int patch, int style) { engine.send (ReadOutCommands::patchStyle (patch, style)); }
