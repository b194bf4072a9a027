#include "patches/model/PatchEdits.h"

#include "device/records/NameRules.h"
#include "device/reports/DeviceDataLink.h"
#include "device/reports/LibraryCommands.h"
#include "device/transfers/TransferCommands.h"

PatchEdits::PatchEdits (MIDIMSGProcess& e, PresetManager& p, ZDGlobalManager& g, PatchRequests& r)
    : engine (e), presets (p), globals (g), requests (r)
{
}

int PatchEdits::leadingNumber (const juce::String& text)
{
    int value = 0;
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c < '0' || c > '9')
            break;
        value = juce::jmin (value * 10 + (int)(c - '0'), 100000); // far above any tempo, no overflow
    }
    return value;
}

int PatchEdits::currentTempo() const { return clampTempo (presets.getEditBuffer().get (PatchRecord::tempo)); }

int PatchEdits::setTempo (int bpm)
{
    const int tempo = clampTempo (bpm);
    presets.getEditBuffer().set (PatchRecord::tempo, tempo);
    engine.send (PatchCommands::tempo (tempo));
    engine.broadcast<&MIDIListener::presetEdited> (true);
    return tempo;
}

int PatchEdits::currentVolume() const { return (juce::int16)presets.getEditBuffer().get (PatchRecord::volume); }

int PatchEdits::setVolume (int volume)
{
    const int v = juce::jlimit (0, maxVolume, volume);
    engine.send (PatchCommands::volume (v));
    presets.getEditBuffer().set (PatchRecord::volume, v);
    engine.broadcast<&MIDIListener::presetEdited> (true);
    return v;
}

bool PatchEdits::copyPatch (int source, int target)
{
    if (!PresetManager::isValidPatch (source) || !PresetManager::isValidPatch (target) || source == target)
        return false;
    engine.send (LibraryCommands::copyPatch (source, target));
    engine.send (GlobalCommands::currentPatch (target));
    return true;
}

void PatchEdits::requestPatchSettings()
{
    engine.setTransmissionState (TRANSMISSION_RECEIVING, TRANSMISSION_PATCH_SETTINGS, false);
    engine.send (TransferCommands::askPatchSettings (presets.getCurrentPatch()));
}

void PatchEdits::writeName (int patch, const juce::String& name)
{
    const auto stored = NameRules::storedForm (NameRules::Kind::patch, name);
    engine.send (PatchCommands::patchName (patch, stored));
    presets.getEditBuffer().setTextBytes (PatchRecord::name, stored.data(), (int)stored.size());
    if (auto* record = presets.findPatch (patch))
        record->setTextBytes (PatchRecord::name, stored.data(), (int)stored.size());
}

void PatchEdits::renameCurrent (const juce::String& name, Notice notice)
{
    const auto patch = (short)presets.getCurrentPatch();
    writeName (patch, name);
    if (notice == Notice::posted)
        engine.post ([&e = engine, patch]
                     { e.broadcast<&MIDIListener::presetListItemChanged> (PresetListChange::onePatch, patch); });
    else
        engine.broadcast<&MIDIListener::presetListItemChanged> (PresetListChange::onePatch, patch);
}

bool PatchEdits::saveCurrentAs (int target, const juce::String& name)
{
    if (!PresetManager::isValidPatch (target))
        return false;
    engine.send (UnitEventCommands::savePatch (target));
    const auto patch = (short)target;
    engine.broadcast<&MIDIListener::presetSaved> (patch);
    engine.broadcast<&MIDIListener::currentPresetUpdated>();
    // Now the target, once the editor screen has made it current.
    writeName (presets.getCurrentPatch(), name);
    engine.broadcast<&MIDIListener::presetListItemChanged> (PresetListChange::onePatch, patch);
    engine.broadcast<&MIDIListener::presetEdited> (false);
    return true;
}

bool PatchEdits::loadTemplate (int index)
{
    if (index < 0 || index >= TemplateNameTable::numTemplates)
        return false;
    engine.send (UnitEventCommands::loadTemplate (index));
    requests.markTemplateApplied();
    engine.broadcast<&MIDIListener::presetEdited> (true);
    return true;
}

bool PatchEdits::saveUserTemplate (int place, const juce::String& name)
{
    const int entry = TemplateNameTable::firstUserTemplate + place;
    if (place < 0 || entry >= TemplateNameTable::numTemplates)
        return false;
    const auto stored = NameRules::storedForm (NameRules::Kind::templateName, name);
    engine.send (LibraryCommands::templateName (entry, stored));
    globals.getTemplateNames().setTextBytes (TemplateNameTable::names.at (entry), stored.data(), (int)stored.size());
    return true;
}
