#include "patches/model/PatchEdits.h"

#include "patches/model/NameRules.h"

PatchEdits::PatchEdits (MIDIMSGProcess& e, PresetManager& p, ZDGlobalManager& g) : engine (e), presets (p), globals (g)
{
}

std::optional<PatchEdits> PatchEdits::live()
{
    auto* engine = MIDIMSGProcess::getInstance();
    auto* presets = PresetManager::getInstance();
    auto* globals = ZDGlobalManager::getInstance();
    if (engine == nullptr || presets == nullptr || globals == nullptr)
        return std::nullopt;
    return PatchEdits (*engine, *presets, *globals);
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

int PatchEdits::currentTempo() const { return clampTempo (presets.editBuffer.get (PatchRecord::tempo)); }

int PatchEdits::setTempo (int bpm)
{
    const int tempo = clampTempo (bpm);
    presets.editBuffer.set (PatchRecord::tempo, tempo);
    SysEx::Bytes payload;
    SysEx::appendU16 (payload, tempo);
    send (CMD_PATCH_TEMPO, payload);
    engine.callListeners ([] (MIDIListener& l) { l.presetEdited (true); });
    return tempo;
}

void PatchEdits::writeName (int patch, const juce::String& name)
{
    const auto stored = NameRules::storedForm (NameRules::Kind::patch, name);
    SysEx::Bytes payload;
    SysEx::appendU16 (payload, patch);
    for (auto b : stored)
        payload.add (b);
    send (CMD_PATCH_NAME, payload);
    presets.editBuffer.setTextBytes (PatchRecord::name, stored.data(), (int)stored.size());
    if (auto* record = presets.findPatch (patch))
        record->setTextBytes (PatchRecord::name, stored.data(), (int)stored.size());
}

void PatchEdits::renameCurrent (const juce::String& name, Notice notice)
{
    writeName (presets.getCurrentPatch(), name);
    const auto tell = [] (MIDIListener& l) { l.presetListItemChanged (1, 0); };
    if (notice == Notice::posted)
        engine.postToListeners (tell);
    else
        engine.callListeners (tell);
}

bool PatchEdits::saveCurrentAs (int target, const juce::String& name)
{
    if (!PresetManager::isValidPatch (target))
        return false;
    SysEx::Bytes payload;
    SysEx::appendU16 (payload, target);
    send (CMD_SAVE_PATCH, payload);
    const auto patch = (short)target;
    engine.callListeners ([patch] (MIDIListener& l) { l.presetSaved (patch); });
    engine.callListeners ([] (MIDIListener& l) { l.currentPresetUpdated(); });
    // Now the target, once the editor screen has made it current.
    writeName (presets.getCurrentPatch(), name);
    engine.callListeners ([patch] (MIDIListener& l) { l.presetListItemChanged (0, patch); });
    engine.callListeners ([] (MIDIListener& l) { l.presetEdited (false); });
    return true;
}

bool PatchEdits::loadTemplate (int index)
{
    if (index < 0 || index >= TemplateNameTable::numTemplates)
        return false;
    send (CMD_RELOAD_CURRENT_PATCH, SysEx::Bytes ({0x00, (juce::uint8)index}));
    presets.templateApplied = true;
    engine.callListeners ([] (MIDIListener& l) { l.presetEdited (true); });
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
    globals.templateNames.setTextBytes (TemplateNameTable::names.at (entry), stored.data(), (int)stored.size());
    return true;
}

void PatchEdits::send (CommandCode command, SysEx::Bytes payload) { engine.getManager().sendSysEx (command, payload); }
