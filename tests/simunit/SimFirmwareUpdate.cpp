/*
 * Plays the unit's side of a firmware update, a short message dialogue of the form F0 7E 5A kind
 * ... F7. `receive` checks each message's kind and exact length against the current phase, which
 * advances from the query through sections (start, metadata, packets, end) to the device-data
 * challenge and the verify block. Each step first passes through `overridden`, which counts it and
 * may replace the unit's answer. Accepted packet data builds `currentBytes`, which each section
 * end cuts to its announced length and files by section number. Anything out of place goes to
 * `fail` rather than being answered.
 */
#include "simunit/SimFirmwareUpdate.h"

#include <cstring>

namespace simunit
{
namespace
{
// The unit's copy of the verify key and byte table.
constexpr char unitKey[] = "GPGg`o_o1$O<Ko0(#)/|<Oe&Es*2#jnX+N0@1#:X<h0xe$)UGNDko6!.#c*K-V,Y"
                           ";3hZ'C^WzoAW}TflsyQpDs`RcP+-/h^9_@y-,G,49;N.r}+t}/|]Zn-d!|rSu1jz";
constexpr std::uint8_t unitTable[256] = {
    0xD3, 0x73, 0x8D, 0x8B, 0xF6, 0x4D, 0x7B, 0x77, 0x52, 0x94, 0x56, 0x31, 0xF2, 0x74, 0xC1, 0x67, 0x0C, 0xEC, 0xE1,
    0x58, 0x96, 0x0F, 0xDD, 0xD7, 0x69, 0x6C, 0x64, 0x63, 0x03, 0xCA, 0x23, 0x98, 0xB9, 0x44, 0x38, 0x1A, 0xB0, 0x25,
    0x2A, 0xA1, 0xAB, 0xC5, 0x10, 0x54, 0x45, 0x8C, 0x36, 0xA4, 0x2E, 0xF3, 0x1B, 0x61, 0x83, 0x32, 0x4E, 0x79, 0x2C,
    0x0A, 0x87, 0x35, 0x39, 0x4F, 0x84, 0x86, 0xAC, 0xC2, 0x24, 0x06, 0xFF, 0xAD, 0x90, 0xA5, 0x00, 0xE9, 0x75, 0x29,
    0x11, 0xCC, 0xB5, 0x60, 0x9C, 0xBF, 0x66, 0xDE, 0x51, 0x70, 0x1D, 0xB6, 0x09, 0x3D, 0x40, 0xE8, 0x42, 0x07, 0x6A,
    0x92, 0xB3, 0x21, 0x9B, 0xC9, 0x08, 0x7D, 0xDB, 0x3F, 0x4B, 0xC3, 0x93, 0x26, 0xAE, 0xE4, 0xD1, 0x88, 0xE5, 0x91,
    0xB7, 0x5A, 0x2F, 0x05, 0xC6, 0xA6, 0xA3, 0xF8, 0x89, 0x97, 0xCB, 0xA8, 0x0D, 0xA7, 0x82, 0xF0, 0x13, 0x49, 0xF7,
    0xD2, 0xFB, 0xFA, 0x48, 0x59, 0x14, 0x71, 0x9F, 0x65, 0x3E, 0x7C, 0xCE, 0x01, 0xC7, 0xA0, 0x7A, 0x37, 0x5B, 0x68,
    0x46, 0x17, 0x76, 0xF4, 0x30, 0x8A, 0x78, 0xEE, 0xC4, 0x28, 0xE0, 0xE7, 0x53, 0xFC, 0x3B, 0x20, 0xD0, 0xF5, 0x8F,
    0x43, 0x5E, 0x2B, 0x1C, 0xC0, 0x62, 0xF1, 0x7E, 0x12, 0x15, 0xD5, 0x95, 0x41, 0xA9, 0xDF, 0xB2, 0xB4, 0x47, 0x33,
    0xD8, 0x5F, 0xE2, 0x9E, 0x6E, 0xFD, 0x80, 0x85, 0x50, 0x0B, 0xD4, 0xE3, 0x5C, 0x7F, 0x4A, 0x34, 0x27, 0x9D, 0x55,
    0x0E, 0x8E, 0xAA, 0x04, 0xBD, 0x57, 0x1E, 0xDC, 0xFE, 0xEF, 0xED, 0xBA, 0xC8, 0xAF, 0x5D, 0x18, 0x6B, 0x1F, 0xCD,
    0xBE, 0x6D, 0xDA, 0xE6, 0x4C, 0xBB, 0x02, 0xB1, 0x72, 0xBC, 0xEA, 0x6F, 0x99, 0x9A, 0xD9, 0xEB, 0x19, 0xA2, 0x3A,
    0x22, 0xF9, 0xB8, 0x2D, 0xCF, 0x16, 0x81, 0x3C, 0xD6,
};

// The message kinds (byte 3).
constexpr std::uint8_t kindQuery = 0x01, kindMetadata = 0x02, kindResult = 0x03, kindPacket = 0x04,
                       kindSectionEnd = 0x05, kindDeviceData = 0x07, kindVerify = 0x08, kindSectionStart = 0x7F;

// Wraps `body` in the update message's three start bytes and the closing F7.
ByteVector message (std::initializer_list<std::uint8_t> body)
{
    ByteVector m{0xF0, 0x7E, 0x5A};
    m.insert (m.end(), body.begin(), body.end());
    m.push_back (0xF7);
    return m;
}

// Reads `count` nibbles as one number, most significant first, using only the low nibble of each
// byte.
std::uint32_t joinNibbles (const std::uint8_t* nibbles, int count)
{
    std::uint32_t v = 0;
    for (int i = 0; i < count; ++i)
        v = (v << 4) | (nibbles[i] & 0x0F);
    return v;
}

// Shows at most the first 48 bytes in hex and marks longer messages with " ...".
juce::String hexOf (const ByteVector& bytes)
{
    return juce::String::toHexString (bytes.data(), (int)juce::jmin<size_t> (bytes.size(), 48)) +
           (bytes.size() > 48 ? " ..." : "");
}
} // namespace

SimFirmwareUpdate::SimFirmwareUpdate (Send s, Fail f) : toHost (std::move (s)), fail (std::move (f)) {}

// Setting a step again replaces its earlier override and its remaining count.
void SimFirmwareUpdate::overrideReply (Step step, ByteVector reply, int times)
{
    overrides[step] = {std::move (reply), times};
}

int SimFirmwareUpdate::received (Step step) const
{
    const auto found = counts.find (step);
    return found == counts.end() ? 0 : found->second;
}

// Sections already finished and opened, packet indices, step counts and accepted packets all
// survive a restart.
void SimFirmwareUpdate::restart()
{
    phase = Phase::waitingForQuery;
    currentSection = -1;
    currentBytes.clear();
    verifiedOk = false;
}

bool SimFirmwareUpdate::isUpdateMessage (const std::uint8_t* bytes, int size)
{
    return size >= 3 && bytes[0] == 0xF0 && bytes[1] == 0x7E && bytes[2] == 0x5A;
}

// Builds the kind byte, a fixed 16-character name, two zero bytes and then the low 8 bits of the
// packet size as two nibbles. For example, a size of 128 gives 8 and 0.
ByteVector SimFirmwareUpdate::queryAnswer (int size)
{
    ByteVector m{0xF0, 0x7E, 0x5A, kindQuery};
    for (char c : juce::String ("Lumora Deck FWU ").toStdString())
        m.push_back ((std::uint8_t)c);
    m.push_back (0x00);
    m.push_back (0x00);
    m.push_back ((std::uint8_t) ((size >> 4) & 0x0F));
    m.push_back ((std::uint8_t) (size & 0x0F));
    m.push_back (0xF7);
    return m;
}

ByteVector SimFirmwareUpdate::ack() { return message ({kindResult, 0x7F}); }
ByteVector SimFirmwareUpdate::nack() { return message ({kindResult, 0x7E}); }

// Sends each data byte as two nibbles, high first; the 12-byte default challenge makes a 29-byte
// message.
ByteVector SimFirmwareUpdate::deviceDataMessage (const ByteVector& data)
{
    ByteVector m{0xF0, 0x7E, 0x5A, kindDeviceData};
    for (auto b : data)
    {
        m.push_back ((std::uint8_t) (b >> 4));
        m.push_back ((std::uint8_t) (b & 0x0F));
    }
    m.push_back (0xF7);
    return m;
}

// The carry chains every step to the one before it. The first pass indexes the table with carry
// XOR byte and the key at i % 128. The second pass goes on with the carry left by the first,
// indexing with carry plus byte and the key at (i + 64) % 128. A challenge longer than 8 bytes
// still affects the first 8 through the carry.
ByteVector SimFirmwareUpdate::expectedResponse (ByteVector c)
{
    // Forward through the table with the key, then once more carrying on
    // from the end; the response is the first 8 bytes.
    while (c.size() < 8)
        c.push_back (0);
    std::uint8_t carry = 0;
    for (size_t i = 0; i < c.size(); ++i)
        c[i] = carry = (std::uint8_t) (unitTable[(carry ^ c[i]) & 0xFF] ^ (std::uint8_t)unitKey[i % 128]);
    for (size_t i = 0; i < c.size(); ++i)
        c[i] = carry = (std::uint8_t) (unitTable[(carry + c[i]) & 0xFF] ^ (std::uint8_t)unitKey[(i + 64) % 128]);
    c.resize (8);
    return c;
}

//==============================================================================
bool SimFirmwareUpdate::overridden (Step step)
{
    // Every message that reaches here is counted, whether or not an override is used.
    ++counts[step];
    auto found = overrides.find (step);
    if (found == overrides.end() || found->second.second <= 0)
        return false;
    --found->second.second;
    // An override with an empty reply swallows the message, leaving the host with no answer and
    // the phase unchanged.
    if (!found->second.first.empty())
        toHost (found->second.first);
    return true;
}

void SimFirmwareUpdate::answer (Step, const ByteVector& reply) { toHost (reply); }

void SimFirmwareUpdate::unexpected (const juce::String& what, const ByteVector& m)
{
    fail ("an unexpected firmware-update message (" + what + "): " + hexOf (m));
}

void SimFirmwareUpdate::receive (const ByteVector& m)
{
    const int n = (int)m.size();
    if (n < 5 || m.back() != 0xF7)
        return unexpected ("not a whole message", m);
    const auto kind = m[3];

    // A query is exactly F0 7E 5A 01 F7. It restarts the update unless overridden, and an
    // overridden query leaves the state untouched.
    if (kind == kindQuery && n == 5)
    {
        if (overridden (Step::query))
            return;
        restart();
        phase = Phase::betweenSections;
        return answer (Step::query, queryAnswer (packetSize));
    }

    if (kind == kindSectionStart && n == 6)
    {
        const int number = m[4];
        // Only sections 0, 1, 2 and 16 are known. Each must be higher than the one before since
        // the last restart.
        if (phase != Phase::betweenSections || (number != 0 && number != 1 && number != 2 && number != 16))
            return unexpected ("section start", m);
        if (!opened.empty() && currentSection >= 0 && number <= currentSection)
            return unexpected ("section out of order", m);
        if (overridden (Step::sectionStart))
            return;
        currentSection = number;
        opened.push_back (number);
        currentBytes.clear();
        phase = Phase::sectionOpened;
        return answer (Step::sectionStart, sectionStartReply);
    }

    // The message is 21 bytes: four header bytes, 8 nibbles of byte length, 8 nibbles of packet
    // count and F7.
    if (kind == kindMetadata && n == 21)
    {
        if (phase != Phase::sectionOpened)
            return unexpected ("metadata outside a section", m);
        if (overridden (Step::metadata))
            return;
        announcedLength = joinNibbles (m.data() + 4, 8);
        announcedPackets = joinNibbles (m.data() + 12, 8);
        nextPacket = 0;
        phase = Phase::receivingPackets;
        return answer (Step::metadata, ack());
    }

    // The message is 4 header bytes, one index byte, 2 × packetSize data nibbles, two sum nibbles
    // and F7; with a size of 128 that is 264 bytes.
    if (kind == kindPacket && n == 2 * packetSize + 8)
    {
        if (phase != Phase::receivingPackets || nextPacket >= announcedPackets)
            return unexpected ("packet", m);
        // The index is recorded before any override or check, so refused packets appear too.
        indices.push_back (m[4]);
        if (overridden (Step::packet))
            return;
        unsigned sum = 0;
        for (int i = 5; i < 5 + 2 * packetSize; ++i)
            sum += m[(size_t)i];
        // The index must be the expected packet number modulo 128. The sum is the low 8 bits of
        // the sum of all data nibbles. A refused packet gets a NACK and does not advance, so the
        // host may send it again.
        const bool good =
            m[4] == nextPacket % 128 && m[(size_t)n - 3] == ((sum >> 4) & 0x0F) && m[(size_t)n - 2] == (sum & 0x0F);
        if (!good)
            return answer (Step::packet, nack());
        for (int i = 5; i + 1 < 5 + 2 * packetSize; i += 2)
            currentBytes.push_back ((std::uint8_t) ((m[(size_t)i] << 4) | m[(size_t)i + 1]));
        ++nextPacket;
        ++accepted;
        return answer (Step::packet, ack());
    }

    // 0x7B is the only accepted value in byte 4. All announced packets must have been accepted
    // first.
    if (kind == kindSectionEnd && n == 6 && m[4] == 0x7B)
    {
        if (phase != Phase::receivingPackets || nextPacket != announcedPackets)
            return unexpected ("section end", m);
        if (overridden (Step::sectionEnd))
            return;
        if (currentBytes.size() < announcedLength)
            return unexpected ("section shorter than its metadata", m);
        // The packets deliver packetSize bytes each, so padding in the last packet is removed
        // here.
        currentBytes.resize (announcedLength);
        finishedSections[currentSection] = currentBytes;
        phase = Phase::betweenSections;
        return answer (Step::sectionEnd, ack());
    }

    if (kind == kindDeviceData && n == 5)
    {
        // The challenge is given only between sections, and only after at least one section was
        // opened.
        if (phase != Phase::betweenSections || opened.empty())
            return unexpected ("device data request", m);
        if (overridden (Step::deviceData))
            return;
        phase = Phase::waitingForVerify;
        return answer (Step::deviceData, deviceDataMessage (challenge));
    }

    // The message is 149 bytes: four header bytes, 16 nibbles making the 8-byte response, 128 key
    // bytes compared as they stand and F7.
    if (kind == kindVerify && n == 149)
    {
        if (phase != Phase::waitingForVerify)
            return unexpected ("verify block", m);
        if (overridden (Step::verify))
            return;
        ByteVector response;
        for (int i = 0; i < 8; ++i)
            response.push_back ((std::uint8_t) ((m[(size_t)(4 + 2 * i)] << 4) | m[(size_t)(5 + 2 * i)]));
        const bool keyRight = std::memcmp (m.data() + 20, unitKey, 128) == 0;
        verifiedOk = keyRight && response == expectedResponse (challenge);
        // After a verify, the phase leaves no valid next message except a new query.
        phase = Phase::done;
        return answer (Step::verify, verifiedOk ? ack() : nack());
    }

    unexpected ("unknown", m);
}
} // namespace simunit
