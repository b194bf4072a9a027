#include "widgets/InterfaceFont.h"

#include <fontconfig/fontconfig.h>

namespace
{
uint32_t readU32 (const uint8_t* p) { return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3]; }
uint16_t readU16 (const uint8_t* p) { return (uint16_t)(p[0] << 8 | p[1]); }
void writeU32 (uint8_t* p, uint32_t v)
{
    p[0] = (uint8_t)(v >> 24);
    p[1] = (uint8_t)(v >> 16);
    p[2] = (uint8_t)(v >> 8);
    p[3] = (uint8_t)v;
}

struct FontFile
{
    juce::String path;
    int index = 0;
};

FontFile findScFace()
{
    FontFile result;
    if (!FcInit())
        return result;
    FcPattern* pattern = FcNameParse ((const FcChar8*)"Noto Sans CJK SC:style=Regular:lang=zh-cn");
    if (pattern == nullptr)
        return result;
    FcConfigSubstitute (nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute (pattern);
    FcResult matchResult = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch (nullptr, pattern, &matchResult))
    {
        FcChar8* file = nullptr;
        FcChar8* family = nullptr;
        int index = 0;
        if (FcPatternGetString (match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetString (match, FC_FAMILY, 0, &family) == FcResultMatch &&
            juce::String::fromUTF8 ((const char*)family).startsWith ("Noto Sans CJK"))
        {
            FcPatternGetInteger (match, FC_INDEX, 0, &index);
            result.path = juce::String::fromUTF8 ((const char*)file);
            result.index = index;
        }
        FcPatternDestroy (match);
    }
    FcPatternDestroy (pattern);
    return result;
}
} // namespace

namespace InterfaceFont
{
juce::MemoryBlock extractFace (const void* data, size_t size, int faceIndex)
{
    const auto* bytes = static_cast<const uint8_t*> (data);
    if (bytes == nullptr || size < 12)
        return {};

    size_t directory = 0;
    if (std::memcmp (bytes, "ttcf", 4) == 0)
    {
        const uint32_t numFonts = readU32 (bytes + 8);
        if (faceIndex < 0 || (uint32_t)faceIndex >= numFonts || 12 + 4 * (size_t)numFonts > size)
            return {};
        directory = readU32 (bytes + 12 + 4 * (size_t)faceIndex);
    }
    else if (faceIndex != 0)
    {
        return {};
    }

    if (directory + 12 > size)
        return {};
    const uint16_t numTables = readU16 (bytes + directory + 4);
    const size_t recordsEnd = directory + 12 + 16 * (size_t)numTables;
    if (numTables == 0 || recordsEnd > size)
        return {};

    // Header and table records first, then each table 4-byte aligned.
    size_t total = 12 + 16 * (size_t)numTables;
    for (uint16_t t = 0; t < numTables; ++t)
    {
        const uint8_t* record = bytes + directory + 12 + 16 * (size_t)t;
        const size_t offset = readU32 (record + 8), length = readU32 (record + 12);
        if (offset > size || length > size - offset)
            return {};
        total += (length + 3) & ~(size_t)3;
    }

    juce::MemoryBlock out (total, true);
    auto* dest = static_cast<uint8_t*> (out.getData());
    std::memcpy (dest, bytes + directory, 12 + 16 * (size_t)numTables);
    size_t write = 12 + 16 * (size_t)numTables;
    for (uint16_t t = 0; t < numTables; ++t)
    {
        uint8_t* record = dest + 12 + 16 * (size_t)t;
        const size_t offset = readU32 (record + 8), length = readU32 (record + 12);
        std::memcpy (dest + write, bytes + offset, length);
        writeU32 (record + 8, (uint32_t)write);
        write += (length + 3) & ~(size_t)3;
    }
    return out;
}

const juce::MemoryBlock& getFontData()
{
    // The bytes only: typefaces made from them must not outlive JUCE.
    static const juce::MemoryBlock data = []
    {
        const auto face = findScFace();
        juce::MemoryBlock file;
        if (face.path.isEmpty() || !juce::File (face.path).loadFileAsData (file))
        {
            juce::Logger::writeToLog ("Lumora Deck: Noto Sans CJK SC not found; install fonts-noto-cjk");
            return juce::MemoryBlock();
        }
        return extractFace (file.getData(), file.getSize(), face.index);
    }();
    return data;
}
} // namespace InterfaceFont
