#include "widgets/InterfaceFont.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace
{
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

// Glyph outlines in font units, turned into JUCE paths in units of the
// face's height (ascender - descender), y pointing down.
struct OutlineSink
{
    juce::Path path;
    float scale;
    bool open = false;

    juce::Point<float> at (const FT_Vector* v) const { return {scale * (float)v->x, -scale * (float)v->y}; }

    static OutlineSink& of (void* user) { return *static_cast<OutlineSink*> (user); }
    static int moveTo (const FT_Vector* to, void* user)
    {
        auto& s = of (user);
        if (s.open)
            s.path.closeSubPath();
        s.path.startNewSubPath (s.at (to));
        s.open = true;
        return 0;
    }
    static int lineTo (const FT_Vector* to, void* user)
    {
        auto& s = of (user);
        s.path.lineTo (s.at (to));
        return 0;
    }
    static int conicTo (const FT_Vector* control, const FT_Vector* to, void* user)
    {
        auto& s = of (user);
        s.path.quadraticTo (s.at (control), s.at (to));
        return 0;
    }
    static int cubicTo (const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
    {
        auto& s = of (user);
        s.path.cubicTo (s.at (c1), s.at (c2), s.at (to));
        return 0;
    }
};

// A face read from its file as glyphs are asked for; it owns its FreeType
// library, so it may die after JUCE's own font machinery.
class FileTypeface : public juce::CustomTypeface
{
public:
    static juce::Typeface::Ptr open (const juce::File& file, int faceIndex)
    {
        if (faceIndex < 0 || !file.existsAsFile())
            return nullptr;
        FT_Library library = nullptr;
        if (FT_Init_FreeType (&library) != 0)
            return nullptr;
        FT_Face face = nullptr;
        if (FT_New_Face (library, file.getFullPathName().toRawUTF8(), faceIndex, &face) != 0)
        {
            FT_Done_FreeType (library);
            return nullptr;
        }
        if (!FT_IS_SCALABLE (face) || FT_Select_Charmap (face, FT_ENCODING_UNICODE) != 0 ||
            face->ascender - face->descender <= 0)
        {
            FT_Done_Face (face);
            FT_Done_FreeType (library);
            return nullptr;
        }
        return new FileTypeface (library, face);
    }

    ~FileTypeface() override
    {
        FT_Done_Face (face);
        FT_Done_FreeType (library);
    }

    bool loadGlyphIfPossible (juce::juce_wchar character) override
    {
        const auto glyph = FT_Get_Char_Index (face, (FT_ULong)character);
        if (FT_Load_Glyph (face, glyph,
                           FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING) != 0 ||
            face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
            return false;

        OutlineSink sink{{}, 1.0f / (float)(face->ascender - face->descender)};
        const FT_Outline_Funcs funcs{
            &OutlineSink::moveTo, &OutlineSink::lineTo, &OutlineSink::conicTo, &OutlineSink::cubicTo, 0, 0};
        if (FT_Outline_Decompose (&face->glyph->outline, &funcs, &sink) != 0)
            return false;
        if (sink.open)
            sink.path.closeSubPath();
        // No kerning pairs: this face keeps its kerning in GPOS, which JUCE
        // does not apply.
        addGlyph (character, sink.path, sink.scale * (float)face->glyph->metrics.horiAdvance);
        return true;
    }

    // JUCE's glyph cache keeps 120 glyphs and grows only while it misses more
    // often than it hits, so the few hundred glyphs of the editor screen keep
    // falling out of it and each paint flattens them again from their
    // outlines. The face keeps their edge tables: a copy costs a small part
    // of a flattening.
    juce::EdgeTable* getEdgeTableForGlyph (int glyph, const juce::AffineTransform& transform, float height) override
    {
        const auto& t = transform;
        const TableKey key{glyph, t.mat00, t.mat01, t.mat02, t.mat10, t.mat11, t.mat12};
        const std::lock_guard<std::mutex> lock (tablesLock);
        auto found = tables.find (key);
        if (found == tables.end())
        {
            if (tables.size() >= maxTables)
                tables.clear();
            std::unique_ptr<juce::EdgeTable> made (CustomTypeface::getEdgeTableForGlyph (glyph, transform, height));
            found = tables.emplace (key, std::move (made)).first;
        }
        return found->second != nullptr ? new juce::EdgeTable (*found->second) : nullptr;
    }

private:
    using TableKey = std::tuple<int, float, float, float, float, float, float>;
    // About 4 KB a table at the screen's sizes.
    static constexpr size_t maxTables = 512;

    FileTypeface (FT_Library l, FT_Face f) : library (l), face (f)
    {
        const auto family = juce::String::fromUTF8 (face->family_name != nullptr ? face->family_name : "");
        const auto style = juce::String::fromUTF8 (face->style_name != nullptr ? face->style_name : "Regular");
        setCharacteristics (family, style, (float)face->ascender / (float)(face->ascender - face->descender), L' ');
    }

    FT_Library library;
    FT_Face face;
    std::mutex tablesLock;
    std::map<TableKey, std::unique_ptr<juce::EdgeTable>> tables;
};
} // namespace

namespace InterfaceFont
{
juce::Typeface::Ptr open (const juce::File& fontFile, int faceIndex)
{
    return FileTypeface::open (fontFile, faceIndex);
}

juce::Typeface::Ptr open()
{
    // Where Debian's fonts-noto-cjk puts it. Starting fontconfig costs several
    // times the opening of the face, so it is asked only when the face is
    // elsewhere.
    const auto known = open (juce::File ("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"), 2);
    if (known != nullptr && known->getName() == "Noto Sans CJK SC")
        return known;

    const auto found = findScFace();
    auto face = found.path.isEmpty() ? nullptr : open (juce::File (found.path), found.index);
    if (face == nullptr)
        juce::Logger::writeToLog ("Lumora Deck: Noto Sans CJK SC not found; install fonts-noto-cjk");
    return face;
}
} // namespace InterfaceFont
