/*
 * Builds the host's firmware-update messages and parses the unit's replies to them. Every message
 * starts with the three-byte family header and ends with F7. Data travels as 4-bit nibbles so that
 * every byte stays below 0x80. begin and finish frame a payload, and the builders fill it with
 * nibbles. Each parser checks the frame with isUpdateMessage, then the kind byte at index 3 and
 * the size, and returns nothing for any frame that fails.
 */
#include "device/reports/FirmwareUpdateReports.h"

#include "constants/AppConstants.h"

namespace
{
constexpr std::uint8_t familyHeader[] = {0xF0, 0x7E, 0x5A};

// Gives the header plus the kind byte; callers append their payload, then call finish.
std::vector<std::uint8_t> begin (std::uint8_t kind)
{
    return {familyHeader[0], familyHeader[1], familyHeader[2], kind};
}

juce::MidiMessage finish (std::vector<std::uint8_t>& bytes)
{
    bytes.push_back (0xF7);
    return juce::MidiMessage (bytes.data(), (int)bytes.size());
}

// Splits a word into eight nibbles, most significant first: 0x12345678 gives 1, 2, 3, 4, 5, 6, 7,
// 8.
void appendNibbles32 (std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    for (int shift = 28; shift >= 0; shift -= 4)
        bytes.push_back ((std::uint8_t) ((value >> shift) & 0x0F));
}

bool isNibble (std::uint8_t b) { return b <= 0x0F; }
} // namespace

namespace FirmwareUpdateCommands
{
juce::MidiMessage deviceQuery()
{
    std::vector<std::uint8_t> bytes{0xF0};
    // The query bytes come from the shared constant and are wrapped in F0 and F7 here, without
    // begin's family header.
    bytes.insert (bytes.end(), AppConstants::deviceQueryMessage.begin(), AppConstants::deviceQueryMessage.end());
    return finish (bytes);
}

juce::MidiMessage sectionStart (int sectionNumber)
{
    auto bytes = begin (0x7F);
    // The number is masked to 7 bits: section 16 goes out as 0x10, and a number above 127 wraps.
    bytes.push_back ((std::uint8_t) (sectionNumber & 0x7F));
    return finish (bytes);
}

juce::MidiMessage makeMetadataMessage (std::uint32_t sectionLength, std::uint32_t packetCount)
{
    auto bytes = begin (0x02);
    appendNibbles32 (bytes, sectionLength);
    appendNibbles32 (bytes, packetCount);
    return finish (bytes);
}

juce::MidiMessage makeDataPacketMessage (const std::uint8_t* sectionBytes, std::int64_t length, int packetSize,
                                         std::int64_t packetIndex)
{
    // A negative packet size counts as 0, which gives a packet holding only the index and a zero
    // checksum.
    const std::int64_t perPacket = juce::jmax (0, packetSize);
    auto bytes = begin (0x04);
    bytes.reserve (2 * (size_t)perPacket + 8);
    // Only the index's low 7 bits fit in the byte: packet 130 goes out as 2.
    bytes.push_back ((std::uint8_t) (packetIndex % 128));
    unsigned sum = 0;
    const std::int64_t first = packetIndex * perPacket;
    for (std::int64_t i = 0; i < perPacket; ++i)
    {
        const auto at = first + i;
        const bool inside = at >= 0 && at < length && sectionBytes != nullptr;
        // Positions past the section's end, or every position when sectionBytes is null, are sent
        // as 0xFF, that is as nibbles F and F.
        const std::uint8_t byte = inside ? sectionBytes[at] : (std::uint8_t)0xFF;
        const std::uint8_t high = (std::uint8_t) (byte >> 4), low = (std::uint8_t) (byte & 0x0F);
        bytes.push_back (high);
        bytes.push_back (low);
        sum += high + low;
    }
    // Only the sum's low 8 bits are kept: a nibble sum of 0x1A3 sends 0x0A, then 0x03.
    bytes.push_back ((std::uint8_t) ((sum >> 4) & 0x0F));
    bytes.push_back ((std::uint8_t) (sum & 0x0F));
    return finish (bytes);
}

juce::MidiMessage sectionEnd()
{
    auto bytes = begin (0x05);
    bytes.push_back (0x7B);
    return finish (bytes);
}

juce::MidiMessage deviceDataRequest()
{
    auto bytes = begin (0x07);
    return finish (bytes);
}

juce::MidiMessage verifyBlock (const std::array<std::uint8_t, responseSize>& response,
                               const std::array<std::uint8_t, verifyKeySize>& key)
{
    auto bytes = begin (0x08);
    bytes.reserve (149);
    for (auto b : response)
    {
        bytes.push_back ((std::uint8_t) (b >> 4));
        bytes.push_back ((std::uint8_t) (b & 0x0F));
    }
    for (auto b : key)
        bytes.push_back ((std::uint8_t) (b & 0x7F));
    return finish (bytes);
}

Request enterUpdateMode() { return Request::nibble (CMD_ENTER_UPDATE_MODE, {}); }
} // namespace FirmwareUpdateCommands

namespace FirmwareUpdateReports
{
bool isUpdateMessage (const std::uint8_t* data, int size)
{
    return data != nullptr && size >= 4 && data[0] == familyHeader[0] && data[1] == familyHeader[1] &&
           data[2] == familyHeader[2] && data[size - 1] == 0xF7;
}

bool isAck (const std::uint8_t* data, int size)
{
    // The size check guards the reads of bytes 3 and 4, because the header check alone accepts a
    // 4-byte frame.
    return isUpdateMessage (data, size) && size >= 6 && data[3] == 0x03 && data[4] == 0x7F;
}

bool isNack (const std::uint8_t* data, int size)
{
    return isUpdateMessage (data, size) && size >= 6 && data[3] == 0x03 && data[4] == 0x7E;
}

bool refusesSectionStart (const std::uint8_t* data, int size)
{
    // Byte 5 is read only when the frame is longer than 5 bytes.
    return isNack (data, size) || (isUpdateMessage (data, size) && size > 5 && data[5] == 0x7F);
}

std::optional<int> packetSizeOf (const std::uint8_t* data, int size)
{
    if (!isUpdateMessage (data, size) || size < 25 || data[3] != 0x01)
        return std::nullopt;
    if (!isNibble (data[22]) || !isNibble (data[23]))
        return std::nullopt;
    // Two nibbles give 0..255: for example 0x0F and 0x0A give 250.
    const int packetSize = (data[22] << 4) | data[23];
    if (packetSize <= 0)
        return std::nullopt;
    return packetSize;
}

std::optional<std::vector<std::uint8_t>> deviceDataOf (const std::uint8_t* data, int size)
{
    if (!isUpdateMessage (data, size) || size < 5 || data[3] != 0x07)
        return std::nullopt;
    // Bytes 4 .. size - 2 are the nibble pairs; an odd one out is not data.
    const int count = (size - 5) / 2;
    // The size counts the header, the kind byte and F7, so a 21-byte frame holds (21 - 5) / 2 = 8
    // data bytes, the least accepted.
    if (count < minimumDeviceData || count > maximumDeviceData)
        return std::nullopt;
    std::vector<std::uint8_t> result ((size_t)count);
    for (int i = 0; i < count; ++i)
    {
        const auto high = data[4 + 2 * i], low = data[5 + 2 * i];
        // Any byte above 0x0F fails the whole parse; it is never masked.
        if (!isNibble (high) || !isNibble (low))
            return std::nullopt;
        result[(size_t)i] = (std::uint8_t) ((high << 4) | low);
    }
    return result;
}
} // namespace FirmwareUpdateReports
