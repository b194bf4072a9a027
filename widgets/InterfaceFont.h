#pragma once

#include <juce_graphics/juce_graphics.h>

// The program's one typeface, Noto Sans CJK SC (the design of Source Han Sans
// CN). Debian ships it inside a collection whose face 0 is the Japanese face;
// JUCE opens only face 0 of font data, and copies whatever data it is given
// (15.7 MiB for this face). So the face is located with fontconfig and opened
// with FreeType straight from the file, which maps it and reads only what the
// glyphs drawn need.
//
// The owner of the looks opens it once and hands it to them; a typeface must
// not be kept in a static, which would outlive JUCE's shutdown.
namespace InterfaceFont
{
// The installed SC face; null (and a line in the log) when fonts-noto-cjk is
// missing.
juce::Typeface::Ptr open();

// The face at faceIndex of a font file, single font or collection. Null when
// the file cannot be read, is malformed or has no such scalable face.
juce::Typeface::Ptr open (const juce::File& fontFile, int faceIndex);
} // namespace InterfaceFont
