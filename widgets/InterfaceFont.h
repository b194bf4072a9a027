#pragma once

#include <juce_core/juce_core.h>

// The program's one typeface, Noto Sans CJK SC (the design of Source Han Sans
// CN), as a standalone OpenType font in memory. Debian ships it inside a
// collection whose face 0 is the Japanese face, and JUCE can only open face 0
// of font data, so the SC face is located with fontconfig and copied out.
namespace InterfaceFont
{
// Empty when the font is not installed or cannot be read.
const juce::MemoryBlock& getFontData();

// The face at faceIndex of a TrueType/OpenType collection (or the data itself
// when it is a single font), as a standalone font file. Empty when malformed.
juce::MemoryBlock extractFace (const void* data, size_t size, int faceIndex);
} // namespace InterfaceFont
