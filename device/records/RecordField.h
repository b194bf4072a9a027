#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <cstring>

// The device records are byte images in the unit's own layout. Their fields
// are named by descriptors (offset, entry width, entry counts), so that the
// record class is the one place that knows an offset and every access is
// checked against the field's bounds before it touches a byte.

// One entry of a numeric field, or an invalid entry (offset -1) when the
// indexes were out of range.
struct RecordEntry
{
    int offset = -1;
    int width = 0;

    constexpr bool isValid() const { return offset >= 0; }
};

// A numeric field: `width` bytes (1, 2 or 4) per entry, entries laid out one
// after another and addressed by up to three indexes, outermost first.
struct RecordField
{
    int offset;
    int width;
    int count0 = 1;
    int count1 = 1;
    int count2 = 1;

    constexpr int numEntries() const { return count0 * count1 * count2; }
    constexpr int endOffset() const { return offset + width * numEntries(); }

    constexpr bool contains (int i0, int i1 = 0, int i2 = 0) const
    {
        return i0 >= 0 && i0 < count0 && i1 >= 0 && i1 < count1 && i2 >= 0 && i2 < count2;
    }

    constexpr RecordEntry at (int i0 = 0, int i1 = 0, int i2 = 0) const
    {
        return contains (i0, i1, i2) ? RecordEntry{offset + width * ((i0 * count1 + i1) * count2 + i2), width}
                                     : RecordEntry{};
    }

    // A single-valued field stands for its only entry; an array field named
    // without an index is no entry at all.
    constexpr operator RecordEntry() const { return numEntries() == 1 ? at() : RecordEntry{}; }
};

// One fixed-width text, or an invalid entry.
struct TextEntry
{
    int offset = -1;
    int length = 0;

    constexpr bool isValid() const { return offset >= 0; }
};

// A text field: `count` texts of `length` bytes each, one byte per character,
// no terminator when full.
struct TextField
{
    int offset;
    int length;
    int count = 1;

    constexpr int endOffset() const { return offset + length * count; }
    constexpr bool contains (int index) const { return index >= 0 && index < count; }
    constexpr TextEntry at (int index = 0) const
    {
        return contains (index) ? TextEntry{offset + length * index, length} : TextEntry{};
    }
    constexpr operator TextEntry() const { return count == 1 ? at() : TextEntry{}; }
};

namespace DeviceText
{
// The readers' rule for the unit's texts: a byte 0xF7 ends the text, bytes
// 32..126 are kept, every other byte (zero included) is skipped.
juce::String read (const std::uint8_t* bytes, int length);
} // namespace DeviceText

// A device record of `Size` bytes, zero when made. Multi-byte values are held
// in host byte order, as the unit's own images are; the wire order is the
// framing code's business.
template <int Size>
class ByteRecord
{
public:
    static constexpr int numBytes = Size;

    // A 1- or 2-byte entry is read sign-extended (a 1-byte entry unsigned);
    // 0 for an invalid entry.
    std::int32_t get (RecordEntry e) const
    {
        if (!fits (e))
            return 0;
        if (e.width == 1)
            return bytes[(size_t)e.offset];
        if (e.width == 2)
        {
            std::int16_t v;
            std::memcpy (&v, bytes.data() + e.offset, 2);
            return v;
        }
        std::int32_t v;
        std::memcpy (&v, bytes.data() + e.offset, 4);
        return v;
    }

    // A 4-byte entry read as the float with its bit pattern.
    float getFloat (RecordEntry e) const
    {
        if (!fits (e) || e.width != 4)
            return 0.0f;
        float v;
        std::memcpy (&v, bytes.data() + e.offset, 4);
        return v;
    }

    // Stores the value's low `width` bytes (so the 16-bit pattern 0xFFC3 and
    // -61 store the same). False, and nothing written, for an invalid entry.
    bool set (RecordEntry e, std::int32_t value)
    {
        if (!fits (e))
            return false;
        if (e.width == 1)
            bytes[(size_t)e.offset] = (std::uint8_t)value;
        else if (e.width == 2)
        {
            const auto v = (std::int16_t)value;
            std::memcpy (bytes.data() + e.offset, &v, 2);
        }
        else
            std::memcpy (bytes.data() + e.offset, &value, 4);
        return true;
    }

    bool setFloat (RecordEntry e, float value)
    {
        if (!fits (e) || e.width != 4)
            return false;
        std::memcpy (bytes.data() + e.offset, &value, 4);
        return true;
    }

    juce::String getText (TextEntry e) const
    {
        return fits (e) ? DeviceText::read (bytes.data() + e.offset, e.length) : juce::String();
    }

    // The host's writer: one byte per character (its low 8 bits), zeros after
    // the last one; characters beyond the field's width are not stored.
    bool setText (TextEntry e, const juce::String& text)
    {
        if (!fits (e))
            return false;
        auto* dest = bytes.data() + e.offset;
        std::memset (dest, 0, (size_t)e.length);
        auto p = text.getCharPointer();
        for (int i = 0; i < e.length && !p.isEmpty(); ++i)
            dest[i] = (std::uint8_t) (p.getAndAdvance() & 0xff);
        return true;
    }

    // Clears the text and copies the first min(count, length) bytes as they
    // are, unfiltered.
    bool setTextBytes (TextEntry e, const std::uint8_t* source, int count)
    {
        if (!fits (e) || count < 0)
            return false;
        auto* dest = bytes.data() + e.offset;
        std::memset (dest, 0, (size_t)e.length);
        std::memcpy (dest, source, (size_t)juce::jmin (count, e.length));
        return true;
    }

    const std::uint8_t* textBytes (TextEntry e) const { return fits (e) ? bytes.data() + e.offset : nullptr; }

    const std::uint8_t* data() const noexcept { return bytes.data(); }
    std::uint8_t* data() noexcept { return bytes.data(); }
    void clear() noexcept { bytes.fill (0); }

    bool operator== (const ByteRecord& other) const noexcept { return bytes == other.bytes; }
    bool operator!= (const ByteRecord& other) const noexcept { return bytes != other.bytes; }

private:
    static constexpr bool fits (RecordEntry e)
    {
        return e.isValid() && (e.width == 1 || e.width == 2 || e.width == 4) && e.offset + e.width <= Size;
    }
    static constexpr bool fits (TextEntry e) { return e.isValid() && e.length > 0 && e.offset + e.length <= Size; }

    std::array<std::uint8_t, (size_t)Size> bytes{};
};
