#pragma once

#include "constants/RegularFile.h"

#include <juce_core/juce_core.h>

// The one way the program reads XML, from its files and from the network.
// JUCE's parser expands entities a DOCTYPE defines (without end when one
// names itself), reads files a DOCTYPE names, and recurses once per element
// level; so a text is first scanned with the parser's own rules, without
// recursion, and refused when it holds a DOCTYPE or any markup outside the
// plain subset the program writes, an unknown entity, or nesting deeper than
// allowed.
namespace xmlreader
{
// Deeper than any file the program reads or writes.
constexpr int maxDepth = 32;

// JUCE's parser builds an attribute's value by appending each reference,
// and the run of text before it, to a string that grows a few bytes at a
// time, copying what it holds: a value of many references costs their
// number times its length (209,660 "&amp;" took 8 to 16 s). The bytes so
// copied in one text are held to this: room for one value of 4,700
// Chinese characters, which JUCE writes each as a reference.
constexpr juce::int64 maxValueCopyBytes = 64 * 1024 * 1024;

// True when `text` is plain XML (elements, attributes, text, comments,
// CDATA, the five named and numeric character entities; processing
// instructions only before the root) whose elements nest at most
// `depthLimit` deep and whose attribute values cost the parser at most
// maxValueCopyBytes.
bool isPlainXml (const juce::String& text, int depthLimit = maxDepth);

// The root element of `text`; null when the text is refused or not
// well-formed.
std::unique_ptr<juce::XmlElement> parse (const juce::String& text, int depthLimit = maxDepth);

// The root element of a regular file of at most `maxBytes` (UTF-8, with or
// without a byte-order mark). `status` (when given) says whether the file
// was missing, refused or read; a file read but not accepted returns null
// with `FileRead::read`.
std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file, juce::int64 maxBytes, FileRead* status = nullptr);

// The bytes of a file as text: UTF-8, a byte-order mark dropped; empty when
// they are not UTF-8.
juce::String textOfBytes (const juce::MemoryBlock& bytes);
} // namespace xmlreader
