#include "constants/XmlReader.h"

#include <cstring>
#include <utility>

namespace xmlreader
{
namespace
{
// Walks a text the way juce::XmlDocument does, character by character as
// the parser decodes them (an overlong UTF-8 form of '<' is a '<' to it),
// keeping only the element depth; anything the parser would treat in a way
// of its own (a DOCTYPE, a tag with a gap, an unknown entity, which the
// parser reads up to the next ';' wherever that is) stops the walk.
class Scanner
{
public:
    Scanner (juce::String::CharPointerType text, int depthLimit) : p (text), limit (depthLimit) {}

    bool accepts()
    {
        if (!skipMisc() || *p != '<' || !startTag())
            return false;
        while (depth > 0)
        {
            const auto c = *p;
            if (c == 0)
                return false;
            if (c == '<')
            {
                if (!markupInContent())
                    return false;
            }
            else if (c == '&')
            {
                juce::juce_wchar decoded = 0;
                if (!entity (decoded))
                    return false;
            }
            else
            {
                ++p;
            }
        }
        return true;
    }

private:
    juce::String::CharPointerType p;
    const int limit;
    int depth = 0;
    juce::int64 valueCopyBytes = 0;

    static bool isSpace (juce::juce_wchar c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    // Names in ASCII only: the parser's idea of a letter beyond it is the C
    // library's.
    static bool isNameStart (juce::juce_wchar c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
    }
    static bool isNameChar (juce::juce_wchar c)
    {
        return isNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    }

    bool startsWith (const char* s) const
    {
        return p.compareUpTo (juce::CharPointer_ASCII (s), (int)std::strlen (s)) == 0;
    }

    // Moves past `end`, or fails when it never comes.
    bool skipPast (const char* end)
    {
        const int found = p.indexOf (juce::CharPointer_ASCII (end));
        if (found < 0)
            return false;
        p += found + (int)std::strlen (end);
        return true;
    }

    void skipSpace()
    {
        while (isSpace (*p))
            ++p;
    }

    // White space, comments and processing instructions before the root
    // (the XML declaration among them).
    bool skipMisc()
    {
        for (;;)
        {
            skipSpace();
            if (startsWith ("<!--"))
            {
                p += 4;
                if (!skipPast ("-->"))
                    return false;
            }
            else if (startsWith ("<?"))
            {
                p += 2;
                if (!skipPast ("?>"))
                    return false;
            }
            else
            {
                return true;
            }
        }
    }

    bool markupInContent()
    {
        if (startsWith ("<!--"))
        {
            p += 4;
            return skipPast ("-->");
        }
        // A processing instruction inside an element is refused: the parser
        // steps back over one followed by text and reads it again forever.
        if (startsWith ("<![CDATA["))
        {
            p += 9;
            return skipPast ("]]>");
        }
        if (p[1] == '/')
        {
            // The parser closes the innermost element at any "</...>".
            if (!skipPast (">"))
                return false;
            --depth;
            return true;
        }
        return startTag();
    }

    // "<name attributes>" opens a level, "<name attributes/>" does not.
    bool startTag()
    {
        ++p;
        if (!isNameStart (*p))
            return false;
        while (isNameChar (*p))
            ++p;
        for (;;)
        {
            const bool spaced = isSpace (*p);
            skipSpace();
            if (*p == '/' && p[1] == '>')
            {
                p += 2;
                return true;
            }
            if (*p == '>')
            {
                ++p;
                return ++depth <= limit;
            }
            if (!spaced || !isNameStart (*p))
                return false;
            while (isNameChar (*p))
                ++p;
            skipSpace();
            if (p.getAndAdvance() != '=')
                return false;
            skipSpace();
            const auto quote = *p;
            if (quote != '"' && quote != '\'')
                return false;
            juce::int64 valueBytes = 0;
            for (++p; *p != quote;)
            {
                if (*p == 0)
                    return false;
                juce::juce_wchar decoded = 0;
                if (*p != '&')
                {
                    decoded = p.getAndAdvance();
                }
                else
                {
                    // The run before the reference and the reference are
                    // each appended to what the value holds.
                    valueCopyBytes += 2 * valueBytes;
                    if (valueCopyBytes > maxValueCopyBytes || !entity (decoded))
                        return false;
                }
                valueBytes += (juce::int64)juce::CharPointer_UTF8::getBytesRequiredFor (decoded);
            }
            ++p;
        }
    }

    // The five named entities and character references; the parser reads
    // any other up to the next ';' and may take markup in with it.
    // `decoded` is set to the character one stands for.
    bool entity (juce::juce_wchar& decoded)
    {
        ++p;
        for (const auto& [name, character] : {std::pair{"amp;", '&'}, std::pair{"quot;", '"'}, std::pair{"apos;", '\''},
                                              std::pair{"lt;", '<'}, std::pair{"gt;", '>'}})
        {
            const int length = (int)std::strlen (name);
            if (p.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (name), length) == 0)
            {
                p += length;
                decoded = (juce::juce_wchar)character;
                return true;
            }
        }
        if (p.getAndAdvance() != '#')
            return false;
        const bool hex = *p == 'x' || *p == 'X';
        if (hex)
            ++p;
        const int maxDigits = hex ? 6 : 7;
        juce::int64 code = 0;
        int digits = 0;
        for (; *p != ';'; ++p)
        {
            const auto c = *p;
            const int value =
                hex ? juce::CharacterFunctions::getHexDigitValue (c) : (c >= '0' && c <= '9' ? (int)(c - '0') : -1);
            if (value < 0 || ++digits > maxDigits)
                return false;
            code = code * (hex ? 16 : 10) + value;
        }
        ++p;
        decoded = (juce::juce_wchar)code;
        return digits > 0 && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
    }
};
} // namespace

bool isPlainXml (const juce::String& text, int depthLimit)
{
    return Scanner (text.getCharPointer(), depthLimit).accepts();
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text, int depthLimit)
{
    if (!isPlainXml (text, depthLimit))
        return nullptr;
    juce::XmlDocument document (text);
    return document.getDocumentElement();
}

juce::String textOfBytes (const juce::MemoryBlock& bytes)
{
    auto* data = static_cast<const char*> (bytes.getData());
    auto size = bytes.getSize();
    if (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (data))
    {
        data += 3;
        size -= 3;
    }
    if (!juce::CharPointer_UTF8::isValidString (data, (int)size))
        return {};
    return juce::String::fromUTF8 (data, (int)size);
}

std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file, juce::int64 maxBytes, FileRead* status)
{
    juce::MemoryBlock bytes;
    const auto read = readRegularFile (file, maxBytes, bytes);
    if (status != nullptr)
        *status = read;
    return read == FileRead::read ? parse (textOfBytes (bytes)) : nullptr;
}
} // namespace xmlreader
