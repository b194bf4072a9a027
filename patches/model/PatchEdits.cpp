/*
 * Carries out the current patch's edits. Tempo and volume are clamped, stored in the edit buffer
 * and sent through the HostEdits member. Copies, settings reads and user template names go
 * straight to the engine. Renames and saves turn the typed name into stored bytes with NameRules
 * before HostEdits takes them. Every range check comes before any write or send, so a refused call
 * changes nothing.
 */
#include "patches/model/PatchEdits.h"

#include "device/records/NameRules.h"
#include "device/reports/DeviceDataLink.h"
#include "device/reports/LibraryCommands.h"
#include "device/transfers/TransferCommands.h"
#include "effects/model/ValueText.h"

PatchEdits::PatchEdits (MIDIMSGProcess& e, PresetManager& p, ZDGlobalManager& g, PatchRequests& r)
    : engine (e), presets (p), globals (g), requests (r), edits (e, p)
{
}

int PatchEdits::leadingNumber (const juce::String& text)
{
    int value = 0;
    // Reads digits from the first character up to the first non-digit. "90BPM" gives 9, then 90,
    // and stops at 'B'. "BPM90" gives 0, because the loop stops at once.
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c < '0' || c > '9')
            break;
        value = juce::jmin (value * 10 + (int)(c - '0'), 100000); // far above any tempo, no overflow
    }
    return value;
}

std::optional<int> PatchEdits::typedTempo (const juce::String& text)
{
    // An empty result from typedValue leaves the tempo as it is.
    const auto typed = typedValue ({}, text);
    if (!typed)
        return std::nullopt;
    // The value is clamped as a double and then truncated by the cast, so 90.7 gives 90 and 500.0
    // gives 300.
    return (int)juce::jlimit ((double)minTempo, (double)maxTempo, *typed);
}

// A stored tempo outside the range still reads as a valid one: 20 reads as 40.
int PatchEdits::currentTempo() const { return clampTempo (presets.getEditBuffer().get (PatchRecord::tempo)); }

int PatchEdits::setTempo (int bpm)
{
    // The clamped value, not bpm, is both stored and sent, so the buffer and the unit agree: 350
    // stores and sends 300.
    const int tempo = clampTempo (bpm);
    presets.getEditBuffer().set (PatchRecord::tempo, tempo);
    edits.send (PatchCommands::tempo (tempo));
    return tempo;
}

// The cast keeps the low 16 bits as a signed value, so a raw 65535 reads as -1.
int PatchEdits::currentVolume() const { return (juce::int16)presets.getEditBuffer().get (PatchRecord::volume); }

int PatchEdits::setVolume (int volume)
{
    // Clamped before both the store and the send: -5 becomes 0.
    const int v = juce::jlimit (0, maxVolume, volume);
    presets.getEditBuffer().set (PatchRecord::volume, v);
    edits.send (PatchCommands::volume (v));
    return v;
}

bool PatchEdits::copyPatch (int source, int target)
{
    // A copy onto itself is refused along with invalid slots, before anything is sent.
    if (!PresetManager::isValidPatch (source) || !PresetManager::isValidPatch (target) || source == target)
        return false;
    engine.send (LibraryCommands::copyPatch (source, target));
    // Sent after the copy, so the target becomes current only once it holds the copied patch.
    engine.send (GlobalCommands::currentPatch (target));
    return true;
}

void PatchEdits::requestPatchSettings()
{
    // The transmission state is set before the request goes out, so the reply arrives with the
    // engine already expecting patch settings.
    engine.setTransmissionState (TRANSMISSION_RECEIVING, TRANSMISSION_PATCH_SETTINGS, false);
    engine.send (TransferCommands::askPatchSettings (presets.getCurrentPatch()));
}

void PatchEdits::renameCurrent (const juce::String& name, Notice notice)
{
    // The local Notice is mapped onto HostEdits' own enum.
    edits.renameCurrent (NameRules::storedForm (NameRules::Kind::patch, name),
                         notice == Notice::posted ? HostEdits::Notice::posted : HostEdits::Notice::now);
}

bool PatchEdits::saveCurrentAs (int target, const juce::String& name)
{
    if (!PresetManager::isValidPatch (target))
        return false;
    edits.saveCurrentAs (target, NameRules::storedForm (NameRules::Kind::patch, name));
    return true;
}

bool PatchEdits::loadTemplate (int index)
{
    // The template-applied mark is set after the send, so it is pending for the download that the
    // load sets off.
    if (index < 0 || index >= TemplateNameTable::numTemplates)
        return false;
    edits.send (UnitEventCommands::loadTemplate (index));
    requests.markTemplateApplied();
    return true;
}

bool PatchEdits::saveUserTemplate (int place, const juce::String& name)
{
    // The entry is place offset by firstUserTemplate. A negative place, or one that reaches past
    // the table, is refused before anything is sent.
    const int entry = TemplateNameTable::firstUserTemplate + place;
    if (place < 0 || entry >= TemplateNameTable::numTemplates)
        return false;
    const auto stored = NameRules::storedForm (NameRules::Kind::templateName, name);
    engine.send (LibraryCommands::templateName (entry, stored));
    // The unit gets the name first. Then the local table entry is overwritten with the same stored
    // bytes, so both hold the same text.
    globals.getTemplateNames().setTextBytes (TemplateNameTable::names.at (entry), stored.data(), (int)stored.size());
    return true;
}
