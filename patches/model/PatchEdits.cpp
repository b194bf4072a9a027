#include "patches/model/PatchEdits.h"

#include "device/reports/DeviceDataLink.h"
#include "patches/model/NameRules.h"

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
    SysEx::Bytes payload;
    SysEx::appendU16 (payload, tempo);
    send (CMD_PATCH_TEMPO, payload);
    engine.broadcast<&MIDIListener::presetEdited> (true);
    return tempo;
}

int PatchEdits::currentVolume() const { return (juce::int16)presets.getEditBuffer().get (PatchRecord::volume); }

int PatchEdits::setVolume (int volume)
{
    const int v = juce::jlimit (0, maxVolume, volume);
    send (CMD_PATCH_VOLUME, {0, (juce::uint8)v});
    presets.getEditBuffer().set (PatchRecord::volume, v);
    engine.broadcast<&MIDIListener::presetEdited> (true);
    return v;
}

bool PatchEdits::copyPatch (int source, int target)
{
    if (!PresetManager::isValidPatch (source) || !PresetManager::isValidPatch (target) || source == target)
        return false;
    SysEx::Bytes copy, current;
    SysEx::appendU16 (copy, source);
    SysEx::appendU16 (copy, target);
    SysEx::appendU16 (current, target);
    send (CMD_PATCH_COPY, copy);
    send (CMD_CURRENT_PATCH, current);
    return true;
}

void PatchEdits::requestPatchSettings()
{
    engine.setTransmissionState (TRANSMISSION_RECEIVING, TRANSMISSION_PATCH_SETTINGS, false);
    engine.sendRequest (CMD_PATCH_SETTINGS_DATA, SysEx::idx4 (presets.getCurrentPatch()));
}

void PatchEdits::writeName (int patch, const juce::String& name)
{
    const auto stored = NameRules::storedForm (NameRules::Kind::patch, name);
    SysEx::Bytes payload;
    SysEx::appendU16 (payload, patch);
    for (auto b : stored)
        payload.add (b);
    send (CMD_PATCH_NAME, payload);
    presets.getEditBuffer().setTextBytes (PatchRecord::name, stored.data(), (int)stored.size());
    if (auto* record = presets.findPatch (patch))
        record->setTextBytes (PatchRecord::name, stored.data(), (int)stored.size());
}

void PatchEdits::renameCurrent (const juce::String& name, Notice notice)
{
    writeName (presets.getCurrentPatch(), name);
    if (notice == Notice::posted)
        engine.post ([&e = engine] { e.broadcast<&MIDIListener::presetListItemChanged> (1, 0); });
    else
        engine.broadcast<&MIDIListener::presetListItemChanged> (1, 0);
}

bool PatchEdits::saveCurrentAs (int target, const juce::String& name)
{
    if (!PresetManager::isValidPatch (target))
        return false;
    SysEx::Bytes payload;
    SysEx::appendU16 (payload, target);
    send (CMD_SAVE_PATCH, payload);
    const auto patch = (short)target;
    engine.broadcast<&MIDIListener::presetSaved> (patch);
    engine.broadcast<&MIDIListener::currentPresetUpdated>();
    // Now the target, once the editor screen has made it current.
    writeName (presets.getCurrentPatch(), name);
    engine.broadcast<&MIDIListener::presetListItemChanged> (0, patch);
    engine.broadcast<&MIDIListener::presetEdited> (false);
    return true;
}

bool PatchEdits::loadTemplate (int index)
{
    if (index < 0 || index >= TemplateNameTable::numTemplates)
        return false;
    send (CMD_RELOAD_CURRENT_PATCH, SysEx::Bytes ({0x00, (juce::uint8)index}));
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
    SysEx::Bytes payload ({0x00, (juce::uint8)entry, 0x00, (juce::uint8)stored.size()});
    for (auto b : stored)
        payload.add (b);
    send (CMD_TEMPLATE_NAME, payload);
    globals.getTemplateNames().setTextBytes (TemplateNameTable::names.at (entry), stored.data(), (int)stored.size());
    return true;
}

void PatchEdits::send (CommandCode command, SysEx::Bytes payload)
{
    engine.send (Request::nibble (command, std::move (payload)));
}
