#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

// The rules every typed name follows (patch, template and style names): its
// kind's length limit and character range, the texts that explain them, the
// stored form written into the unit's records and the reading of a stored
// name. Names are counted in code points; only 32..126 are taken, the bytes
// the unit's texts are read back with, so a saved name reads back unchanged.
class NameRules
{
public:
    enum class Kind
    {
        patch,
        templateName,
        style,
        author,
        note,
        // A user IR's name, and the name of an audio file that becomes one.
        irName
    };

    struct Rule
    {
        int limit;                // characters, also the stored field's width
        juce::juce_wchar lowest;  // first accepted code point
        juce::juce_wchar highest; // last accepted code point
        const char* hint;         // the rule as the name fields show it (untranslated)
        const char* unsupported;  // the warning for an unsupported character (untranslated)
    };

    static const Rule& rule (Kind kind) noexcept;
    // The stored field's width in bytes: the limit, but for IR names, whose
    // 16 characters sit in a 32-byte field.
    static int storedWidth (Kind kind) noexcept;

    enum class Verdict
    {
        ok,
        empty,
        tooLong,
        unsupported
    };

    // Empty and too long are judged first, as the dialogs refuse them before
    // they look at characters.
    static Verdict check (Kind kind, const juce::String& name);

    // The position of the first code point outside the kind's range, -1 when
    // there is none.
    static int firstUnsupported (Kind kind, const juce::String& name);
    // The name cut before its first unsupported code point.
    static juce::String cutAtUnsupported (Kind kind, const juce::String& name);

    // The stored form: one byte per character (the low 8 bits of its code
    // point), zeros up to the kind's stored width, no terminator when full.
    // Characters beyond the width are not stored.
    static std::vector<std::uint8_t> storedForm (Kind kind, const juce::String& name);

    // A stored name back as text: 0xF7 ends it, bytes 32..126 are taken and
    // every other byte, zero included, is skipped; at most `width` bytes.
    static juce::String readStored (const std::uint8_t* bytes, int width);
};
