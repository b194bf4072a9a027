/*
 * Checks the firmware update messages byte for byte. The builders in FirmwareUpdateCommands frame
 * data packets, queries and the verify block as SysEx, and the parsers in FirmwareUpdateReports
 * must accept only complete, well-formed replies. A data packet is built from a section, a packet
 * size in bytes and a packet index, and carries part of the section as nibbles plus a checksum.
 * The reply tests use lengths, kinds and bytes that sit just inside and just outside what each
 * parser accepts.
 */
#include "device/reports/FirmwareUpdateReports.h"

#include <gtest/gtest.h>

#include <numeric>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// Copies the whole raw message from F0 to F7, so sizes and byte positions can be checked directly.
Bytes bytesOf (const juce::MidiMessage& m) { return Bytes (m.getRawData(), m.getRawData() + m.getRawDataSize()); }

// A section of 1000 bytes, 2000 nibbles.
Bytes thousandBytes()
{
    Bytes bytes (1000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = (std::uint8_t) ((i * 37 + 11) & 0xFF);
    return bytes;
}
} // namespace

TEST (FirmwareUpdateMessages, PacketsOfASectionCarryItsNibblesAndTheLastIsFilledWith0F)
{
    const auto section = thousandBytes();
    // Each byte's high nibble, then its low one.
    Bytes nibbles;
    for (auto b : section)
    {
        nibbles.push_back ((std::uint8_t) (b >> 4));
        nibbles.push_back ((std::uint8_t) (b & 0x0F));
    }
    // 128 bytes per packet means 256 nibbles per packet.
    const int packetSize = 128;
    // 2000 nibbles in packets of 256: 8 packets, the last with 208 and 48 x 0F.
    for (int k = 0; k < 8; ++k)
    {
        SCOPED_TRACE (k);
        const auto packet = bytesOf (FirmwareUpdateCommands::makeDataPacketMessage (
            section.data(), (std::int64_t)section.size(), packetSize, k));
        // 5 header bytes, 256 nibbles, 2 checksum nibbles and F7 make 264 bytes.
        ASSERT_EQ (packet.size(), 2u * packetSize + 8);
        // Byte 4 is the packet index k.
        EXPECT_EQ (Bytes (packet.begin(), packet.begin() + 5), (Bytes{0xF0, 0x7E, 0x5A, 0x04, (std::uint8_t)k}));
        EXPECT_EQ (packet.back(), 0xF7);

        Bytes expected;
        for (int i = 0; i < 256; ++i)
        {
            const size_t at = (size_t)(k * 256 + i);
            // Past the 2000 real nibbles the packet is padded with 0x0F.
            expected.push_back (at < nibbles.size() ? nibbles[at] : 0x0F);
        }
        EXPECT_EQ (Bytes (packet.begin() + 5, packet.end() - 3), expected);
        // The checksum is the sum of the packet's 256 nibbles, padding included, kept to its low
        // byte and sent as high nibble then low nibble.
        const unsigned sum = std::accumulate (expected.begin(), expected.end(), 0u) & 0xFF;
        EXPECT_EQ (packet[packet.size() - 3], sum >> 4);
        EXPECT_EQ (packet[packet.size() - 2], sum & 0x0F);
        if (k == 7)
        {
            EXPECT_EQ (std::count (expected.begin() + 208, expected.end(), 0x0F), 48);
        }
    }
}

TEST (FirmwareUpdateMessages, ThePacketIndexWrapsAt128)
{
    // 800 bytes in packets of 4 bytes (8 nibbles each) make 200 packets, so indexes up to 199
    // exist. Byte 4 carries k modulo 128, so 199 gives 71.
    const Bytes section (4 * 200, 0x11);
    for (auto [k, index] : {std::pair{127, 127}, {128, 0}, {130, 2}, {199, 71}})
        EXPECT_EQ (bytesOf (FirmwareUpdateCommands::makeDataPacketMessage (section.data(), (std::int64_t)section.size(),
                                                                           4, k))[4],
                   index)
            << k;
}

TEST (FirmwareUpdateMessages, TheHostsMessagesAreLaidOutByteForByte)
{
    EXPECT_EQ (bytesOf (FirmwareUpdateCommands::deviceQuery()), (Bytes{0xF0, 0x7E, 0x5A, 0x01, 0xF7}));
    EXPECT_EQ (bytesOf (FirmwareUpdateCommands::sectionStart (16)), (Bytes{0xF0, 0x7E, 0x5A, 0x7F, 0x10, 0xF7}));
    EXPECT_EQ (bytesOf (FirmwareUpdateCommands::sectionEnd()), (Bytes{0xF0, 0x7E, 0x5A, 0x05, 0x7B, 0xF7}));
    EXPECT_EQ (bytesOf (FirmwareUpdateCommands::deviceDataRequest()), (Bytes{0xF0, 0x7E, 0x5A, 0x07, 0xF7}));
    // 0x123456F8 is sent as 8 nibbles from high to low (1 to 6, F, 8), and the second argument, 8,
    // as another 8 nibbles.
    EXPECT_EQ (bytesOf (FirmwareUpdateCommands::makeMetadataMessage (0x123456F8, 8)),
               (Bytes{0xF0, 0x7E, 0x5A, 0x02, 1, 2, 3, 4, 5, 6, 0xF, 8, 0, 0, 0, 0, 0, 0, 0, 8, 0xF7}));

    std::array<std::uint8_t, 8> response{0xA5, 0x01, 0, 0, 0, 0, 0, 0xFF};
    std::array<std::uint8_t, 128> key{};
    key.fill ('k');
    const auto block = bytesOf (FirmwareUpdateCommands::verifyBlock (response, key));
    // 149 bytes: 4 header bytes, the 8 response bytes as 16 nibbles, the 128 key bytes unchanged,
    // and F7.
    ASSERT_EQ (block.size(), 149u);
    // 0xA5 becomes 0A 05 and 0x01 becomes 00 01.
    EXPECT_EQ (Bytes (block.begin(), block.begin() + 8), (Bytes{0xF0, 0x7E, 0x5A, 0x08, 0x0A, 0x05, 0x00, 0x01}));
    // The last response byte, 0xFF, is sent as 0F 0F at bytes 18 and 19.
    EXPECT_EQ (Bytes (block.begin() + 18, block.begin() + 20), (Bytes{0x0F, 0x0F}));
    EXPECT_EQ (Bytes (block.begin() + 20, block.end() - 1), Bytes (128, 'k'));
    EXPECT_EQ (block.back(), 0xF7);
}

TEST (FirmwareUpdateMessages, OnlyWholeWellFormedRepliesAreRecognised)
{
    // Builds a reply of length bytes with kind at byte 3, the packet size as two nibbles at bytes
    // 22 and 23, filler 0x20 elsewhere and F7 last; a size of 128 puts 08 and 00 there.
    auto queryAnswer = [] (int size, std::uint8_t kind = 0x01, int length = 25)
    {
        Bytes m (25, 0x20);
        m[0] = 0xF0, m[1] = 0x7E, m[2] = 0x5A, m[3] = kind;
        m[22] = (std::uint8_t) (size >> 4), m[23] = (std::uint8_t) (size & 0x0F);
        m.resize ((size_t)length, 0x20);
        m.back() = 0xF7;
        return m;
    };
    struct Case
    {
        const char* name;
        Bytes reply;
        std::optional<int> packetSize;
    };
    const Case cases[] = {
        {"answer", queryAnswer (128), 128},
        {"longer answer", queryAnswer (64, 0x01, 30), 64},
        {"packet size 0", queryAnswer (0), std::nullopt},
        {"byte 3 not 01", queryAnswer (128, 0x02), std::nullopt},
        {"27 bytes, byte 3 not 01", queryAnswer (128, 0x03, 27), std::nullopt},
        {"24 bytes", queryAnswer (128, 0x01, 24), std::nullopt},
        {"size byte not a nibble",
         [&]
         {
             auto m = queryAnswer (1);
             // 0x40 at byte 22 is outside nibble range, so the whole reply must be refused.
             m[22] = 0x40;
             return m;
         }(),
         std::nullopt},
        {"no F7",
         [&]
         {
             auto m = queryAnswer (128);
             m.back() = 0x00;
             return m;
         }(),
         std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ (FirmwareUpdateReports::packetSizeOf (c.reply.data(), (int)c.reply.size()), c.packetSize) << c.name;

    const Bytes ack{0xF0, 0x7E, 0x5A, 0x03, 0x7F, 0xF7}, nack{0xF0, 0x7E, 0x5A, 0x03, 0x7E, 0xF7};
    EXPECT_TRUE (FirmwareUpdateReports::isAck (ack.data(), 6));
    EXPECT_FALSE (FirmwareUpdateReports::isAck (nack.data(), 6));
    // A length of 5 cuts off the F7, so the same ACK bytes are not recognised.
    EXPECT_FALSE (FirmwareUpdateReports::isAck (ack.data(), 5));

    // A section start is refused by a NACK or a byte 5 of 7F; anything else takes it.
    struct Answer
    {
        const char* name;
        Bytes reply;
        bool refuses;
    };
    const Answer answers[] = {
        {"ACK", ack, false},
        {"NACK", nack, true},
        {"byte 5 is 7F", {0xF0, 0x7E, 0x5A, 0x03, 0x00, 0x7F, 0xF7}, true},
        {"echo of the section start", {0xF0, 0x7E, 0x5A, 0x7F, 0x00, 0xF7}, false},
        {"another kind", {0xF0, 0x7E, 0x5A, 0x06, 0x01, 0x02, 0xF7}, false},
        {"five bytes", {0xF0, 0x7E, 0x5A, 0x03, 0xF7}, false},
    };
    for (const auto& a : answers)
        EXPECT_EQ (FirmwareUpdateReports::refusesSectionStart (a.reply.data(), (int)a.reply.size()), a.refuses)
            << a.name;

    // Builds a kind-07 reply of count values, with value i sent as its high nibble then its low
    // nibble, so each parsed byte should equal its own place.
    auto deviceData = [] (int count)
    {
        Bytes m{0xF0, 0x7E, 0x5A, 0x07};
        for (int i = 0; i < count; ++i)
            m.insert (m.end(), {(std::uint8_t) ((i >> 4) & 0x0F), (std::uint8_t) (i & 0x0F)});
        m.push_back (0xF7);
        return m;
    };
    // Counts from 8 to 255 values are accepted; 7 and 256 are not.
    for (auto [count, accepted] : {std::pair{7, false}, {8, true}, {255, true}, {256, false}})
    {
        const auto m = deviceData (count);
        const auto data = FirmwareUpdateReports::deviceDataOf (m.data(), (int)m.size());
        EXPECT_EQ (data.has_value(), accepted) << count;
        if (data)
        {
            ASSERT_EQ ((int)data->size(), count);
            EXPECT_EQ ((*data)[7], 7);
        }
    }
    auto notNibbles = deviceData (8);
    // Byte 6 is the high nibble of value 1; 0x10 is not a nibble, so the whole reply is refused.
    notNibbles[6] = 0x10;
    EXPECT_FALSE (FirmwareUpdateReports::deviceDataOf (notNibbles.data(), (int)notNibbles.size()).has_value());
}
