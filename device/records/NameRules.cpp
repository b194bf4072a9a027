/*
 * Keeps one rule per name kind and applies it. `check` first judges emptiness, then length, then
 * the character range. `firstUnsupported` and `cutAtUnsupported` find and cut at the first code
 * point out of range. `storedForm` and `readStored` turn a name into the bytes of a record field
 * and back again.
 */
#include "device/records/NameRules.h"

#include "device/records/RecordField.h"

// The rules are function-local statics, built on the first call, so the returned references stay
// valid for the rest of the program.
const NameRules::Rule& NameRules::rule (Kind kind) noexcept
{
    // 127 is not taken: the stored-text rule skips it, so it would vanish
    // from a saved name when the name is read back.
    static const Rule patch{16, 32, 126,
                            "Enter uppercase/lowercase letters, numbers or other symbols here (up to 16 characters).",
                            "The patch name you entered contains unsupported characters. Please check and re-enter."};
    static const Rule templateName{
        12, 32, 126, "Enter uppercase/lowercase letters, numbers or other symbols here (up to 12 characters).",
        "The name you entered contains unsupported characters. Please check and re-enter."};
    static const Rule style{10, 32, 126,
                            "Enter uppercase/lowercase letters, numbers or other symbols here (up to 10 characters).",
                            "The Style name you entered contains unsupported characters. Please check and re-enter."};
    // The patch's author and note: free text the information row takes.
    static const Rule author{20, 32, 126, "",
                             "The name you entered contains unsupported characters. Please check and re-enter."};
    // Author and note have no hint text, only the warning.
    static const Rule note{50, 32, 126, "",
                           "The name you entered contains unsupported characters. Please check and re-enter."};
    static const Rule irName{16, 32, 126,
                             "Enter uppercase/lowercase letters, numbers or other symbols here (up to 16 characters).",
                             "The audio file name you selected contains unsupported characters. please try again."};
    switch (kind)
    {
    case Kind::irName:
        return irName;
    case Kind::author:
        return author;
    case Kind::note:
        return note;
    case Kind::templateName:
        return templateName;
    case Kind::style:
        return style;
    case Kind::patch:
    // Any kind without its own case gets the patch rule.
    default:
        return patch;
    }
}

// An IR name keeps its 16-character limit but takes 32 bytes; every other kind is as wide as its
// limit, for example style at 10.
int NameRules::storedWidth (Kind kind) noexcept { return kind == Kind::irName ? 32 : rule (kind).limit; }

NameRules::Verdict NameRules::check (Kind kind, const juce::String& name)
{
    const int length = name.length();
    if (length == 0)
        return Verdict::empty;
    // A 17-character patch name is tooLong even when it also holds unsupported characters.
    if (length > rule (kind).limit)
        return Verdict::tooLong;
    return firstUnsupported (kind, name) >= 0 ? Verdict::unsupported : Verdict::ok;
}

int NameRules::firstUnsupported (Kind kind, const juce::String& name)
{
    const auto& r = rule (kind);
    int position = 0;
    for (auto p = name.getCharPointer(); !p.isEmpty(); ++position)
    {
        const auto c = p.getAndAdvance();
        if (c < r.lowest || c > r.highest)
            return position;
    }
    return -1;
}

juce::String NameRules::cutAtUnsupported (Kind kind, const juce::String& name)
{
    const int at = firstUnsupported (kind, name);
    // For "AB\tC" this gives "AB"; a name with nothing out of range comes back whole.
    return at < 0 ? name : name.substring (0, at);
}

std::vector<std::uint8_t> NameRules::storedForm (Kind kind, const juce::String& name)
{
    const int width = storedWidth (kind);
    // The zero fill pads short names; a name that fills the width has no terminator.
    std::vector<std::uint8_t> bytes ((size_t)width, 0);
    auto p = name.getCharPointer();
    for (int i = 0; i < width && !p.isEmpty(); ++i)
        bytes[(size_t)i] = (std::uint8_t) (p.getAndAdvance() & 0xff);
    return bytes;
}

juce::String NameRules::readStored (const std::uint8_t* bytes, int width)
{
    // A null pointer or a width of zero or less gives an empty string without reading any byte.
    return bytes == nullptr || width <= 0 ? juce::String() : DeviceText::read (bytes, width);
}
