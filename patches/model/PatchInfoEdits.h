#pragma once

#include "device/engine/MIDIMSGProcess.h"
#include "device/records/NameRules.h"
#include "device/stores/PresetManager.h"

#include <functional>

// The current patch's author, note and style, and the names of the user
// styles: the edits the information row and the style manager make. Each
// writes the mirrored record, sends its one command and tells the views, in
// that order: the device's listeners hear a patch edit, the owner's
// `styleNamesChanged` a style rename. Texts are checked here; a refused one
// changes and sends nothing. Message thread only.
class PatchInfoEdits
{
public:
    static constexpr int firstUserStyle = 10;

    PatchInfoEdits (MIDIMSGProcess& engine, PresetManager& presets, std::function<void()> styleNamesChanged);

    // The edit buffer's style, or -1 when the unit gave an index that names
    // no style (then no style is shown and its name is not editable).
    int currentStyle() const;
    static bool isUserStyle (int style) noexcept
    {
        return style >= firstUserStyle && PresetManager::isValidStyle (style);
    }

    juce::String author() const;
    juce::String note() const;
    // The stored name of a style; empty for an index that is not a style.
    juce::String styleName (int style) const;
    // A style as the information row's list shows it: factory styles by name,
    // user styles numbered from 1 ("3 - Clean").
    static juce::String styleEntry (int style, const juce::String& name);
    juce::StringArray styleEntries() const;

    struct Outcome
    {
        NameRules::Verdict verdict = NameRules::Verdict::ok;
        // The text as the field keeps it: cut before an unsupported
        // character, else as typed.
        juce::String kept;
        bool ok() const noexcept { return verdict == NameRules::Verdict::ok; }
    };

    // The author or note command with the whole field, the edit
    // buffer's bytes, presetEdited (true). Empty is allowed (a cleared field).
    Outcome setAuthor (const juce::String& text);
    Outcome setNote (const juce::String& text);

    // The patch's style command, the edit buffer's style,
    // presetEdited (true). False, nothing done, unless style is 0..59.
    bool chooseStyle (int patch, int style);

    // The information row's rename of the current patch's style: the text is
    // cut to 10 characters; empty is allowed. Refused as unsupported for a
    // character outside the range, and unless the current style is a user
    // style (then `kept` is the stored name).
    Outcome renameCurrentStyle (const juce::String& text);
    // The style manager's rename: empty or longer than 10 characters and
    // unsupported characters are refused. `style` must be a user style.
    Outcome renameStyle (int style, const juce::String& text);

private:
    using TextCommand = Request (*) (const std::vector<std::uint8_t>& stored);
    Outcome setText (NameRules::Kind kind, TextCommand command, const TextField& field, const juce::String& text);
    void writeStyleName (int style, const juce::String& name);

    MIDIMSGProcess& engine;
    PresetManager& presets;
    std::function<void()> styleNamesChanged;
};
