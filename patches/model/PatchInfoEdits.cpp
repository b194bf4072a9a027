/*
 * Reads the edit buffer's author, note and style, and the stored style names, and applies edits to
 * them. setAuthor and setNote share setText, which cuts the text at the first unsupported
 * character and refuses it whole if anything was cut; otherwise the stored bytes go into the edit
 * buffer and out through a HostEdits made for the call. Style renames check the text first, then
 * require a user style. They finish in writeStyleName, which sends the name, updates the style
 * record when one is found and calls the owner's callback.
 */
#include "patches/model/PatchInfoEdits.h"

#include "device/reports/HostEdits.h"
#include "device/reports/PatchReports.h"
#include "device/reports/ReadOutReports.h"

PatchInfoEdits::PatchInfoEdits (MIDIMSGProcess& e, PresetManager& p, std::function<void()> changed)
    : engine (e), presets (p), styleNamesChanged (std::move (changed))
{
}

int PatchInfoEdits::currentStyle() const
{
    const int style = presets.getEditBuffer().get (PatchRecord::style);
    // A style index from the unit that names no style becomes -1 instead of being passed on.
    return PresetManager::isValidStyle (style) ? style : -1;
}

juce::String PatchInfoEdits::author() const
{
    return NameRules::readStored (presets.getEditBuffer().textBytes (PatchRecord::author), PatchRecord::author.length);
}

juce::String PatchInfoEdits::note() const
{
    return NameRules::readStored (presets.getEditBuffer().textBytes (PatchRecord::note), PatchRecord::note.length);
}

juce::String PatchInfoEdits::styleName (int style) const
{
    const auto* record = presets.findStyle (style);
    // A style with no record gives an empty name, so styleEntries still has one entry for each
    // style.
    return record == nullptr
               ? juce::String()
               : NameRules::readStored (record->textBytes (StyleNameRecord::text), StyleNameRecord::text.length);
}

juce::String PatchInfoEdits::styleEntry (int style, const juce::String& name)
{
    // Factory styles below firstUserStyle keep their bare name. User styles are numbered from 1:
    // style 12 named Clean gives "3 - Clean".
    return style < firstUserStyle ? name : juce::String (style - firstUserStyle + 1) + " - " + name;
}

juce::StringArray PatchInfoEdits::styleEntries() const
{
    juce::StringArray entries;
    for (int s = 0; s < PresetManager::numStyles; ++s)
        entries.add (styleEntry (s, styleName (s)));
    return entries;
}

PatchInfoEdits::Outcome PatchInfoEdits::setText (NameRules::Kind kind, TextCommand command, const TextField& field,
                                                 const juce::String& text)
{
    Outcome outcome;
    outcome.kept = NameRules::cutAtUnsupported (kind, text);
    // A refusal shows up as a change in length. If cutAtUnsupported shortened the text, the
    // verdict is unsupported and kept holds the part before the bad character; nothing is written
    // or sent.
    if (outcome.kept.length() != text.length())
    {
        outcome.verdict = NameRules::Verdict::unsupported;
        return outcome;
    }
    const auto stored = NameRules::storedForm (kind, text);
    // The edit buffer is written before the command is sent. The HostEdits is built for this call
    // from the same engine and store.
    presets.getEditBuffer().setTextBytes (field, stored.data(), (int)stored.size());
    HostEdits (engine, presets).send (command (stored));
    return outcome;
}

PatchInfoEdits::Outcome PatchInfoEdits::setAuthor (const juce::String& text)
{
    return setText (NameRules::Kind::author, PatchCommands::author, PatchRecord::author, text);
}

PatchInfoEdits::Outcome PatchInfoEdits::setNote (const juce::String& text)
{
    return setText (NameRules::Kind::note, PatchCommands::note, PatchRecord::note, text);
}

bool PatchInfoEdits::chooseStyle (int patch, int style)
{
    // Both the style and the patch are checked before anything changes.
    if (!PresetManager::isValidStyle (style) || !PresetManager::isValidPatch (patch))
        return false;
    // Only the edit buffer's style is set here. The command names the patch, and no stored patch
    // record is written in this method.
    presets.getEditBuffer().set (PatchRecord::style, style);
    HostEdits (engine, presets).send (ReadOutCommands::patchStyle (patch, style));
    return true;
}

PatchInfoEdits::Outcome PatchInfoEdits::renameCurrentStyle (const juce::String& text)
{
    Outcome outcome;
    outcome.kept = NameRules::cutAtUnsupported (NameRules::Kind::style, text);
    if (outcome.kept.length() != text.length())
    {
        outcome.verdict = NameRules::Verdict::unsupported;
        return outcome;
    }
    // The character check runs before the user-style check, so a bad character is reported with
    // the cut text even on a factory style.
    const int style = currentStyle();
    if (!isUserStyle (style))
    {
        // A factory style, or an index the unit gave that names no style:
        // there is no record to write.
        outcome.verdict = NameRules::Verdict::unsupported;
        // For a style that is not a user style, the field gets the stored name back. An index of
        // -1 gives an empty one.
        outcome.kept = styleName (style);
        return outcome;
    }
    // An over-long text is shortened to the rule's limit rather than refused, and the shortened
    // text is what gets written.
    outcome.kept = text.substring (0, NameRules::rule (NameRules::Kind::style).limit);
    writeStyleName (style, outcome.kept);
    return outcome;
}

PatchInfoEdits::Outcome PatchInfoEdits::renameStyle (int style, const juce::String& text)
{
    Outcome outcome;
    outcome.verdict = NameRules::check (NameRules::Kind::style, text);
    // kept is the cut text only for an unsupported verdict; for any other refusal it stays as
    // typed.
    outcome.kept = outcome.verdict == NameRules::Verdict::unsupported
                       ? NameRules::cutAtUnsupported (NameRules::Kind::style, text)
                       : text;
    // Any verdict but ok returns before the style is checked, so nothing is sent.
    if (!outcome.ok())
        return outcome;
    if (!isUserStyle (style))
    {
        outcome.verdict = NameRules::Verdict::unsupported;
        outcome.kept = styleName (style);
        return outcome;
    }
    writeStyleName (style, text);
    return outcome;
}

void PatchInfoEdits::writeStyleName (int style, const juce::String& name)
{
    const auto stored = NameRules::storedForm (NameRules::Kind::style, name);
    // The name is sent even when no local record is found.
    engine.send (ReadOutCommands::styleName (style, stored));
    if (auto* record = presets.findStyle (style))
        record->setTextBytes (StyleNameRecord::text, stored.data(), (int)stored.size());
    // Skipped when the owner passed an empty callback.
    if (styleNamesChanged)
        styleNamesChanged();
}
