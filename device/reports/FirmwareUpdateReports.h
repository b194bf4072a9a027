#pragma once

#include "device/engine/Request.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The firmware-update message family: universal System Exclusive messages
// that begin F0 7E 5A, outside the program's command frames. The one place
// that knows their layouts: the host's messages are built here, the unit's
// replies recognised here.
namespace FirmwareUpdateCommands
{
// Data bytes per packet that the unit may ask for: the answer carries two nibbles.
constexpr int maximumPacketSize = 255;
constexpr int responseSize = 8;
constexpr int verifyKeySize = 128;
// The unit's section numbers, in the order they are sent.
constexpr std::array<int, 4> sectionOrder{0, 1, 2, 16};

// F0 7E 5A 01 F7.
juce::MidiMessage deviceQuery();
// F0 7E 5A 7F, the section number, F7.
juce::MidiMessage sectionStart (int sectionNumber);
// F0 7E 5A 02, the length in bytes and the packet count, each as eight
// nibbles from the most significant down, F7: 21 bytes.
juce::MidiMessage makeMetadataMessage (std::uint32_t sectionLength, std::uint32_t packetCount);
// Packet `packetIndex` of a section of `length` bytes: F0 7E 5A 04, the
// index modulo 128, the nibbles of the section's bytes packetSize x index on,
// high nibble first, 2 x packetSize of them (the last packet filled up with
// 0x0F), the sum of those nibbles modulo 256 as high and low nibble, F7.
juce::MidiMessage makeDataPacketMessage (const std::uint8_t* sectionBytes, std::int64_t length, int packetSize,
                                         std::int64_t packetIndex);
// F0 7E 5A 05 7B F7.
juce::MidiMessage sectionEnd();
// F0 7E 5A 07 F7.
juce::MidiMessage deviceDataRequest();
// F0 7E 5A 08, the response as 16 nibbles (high first), the verify key byte
// for byte, F7: 149 bytes.
juce::MidiMessage verifyBlock (const std::array<std::uint8_t, responseSize>& response,
                               const std::array<std::uint8_t, verifyKeySize>& key);
// CMD_ENTER_UPDATE_MODE, no payload: after a verified update the unit
// restarts into the new firmware; from normal mode it restarts into its
// update mode.
Request enterUpdateMode();
} // namespace FirmwareUpdateCommands

namespace FirmwareUpdateReports
{
// F0 7E 5A ... F7.
bool isUpdateMessage (const std::uint8_t* data, int size);
// F0 7E 5A 03 7F F7; every other reply is a refusal.
bool isAck (const std::uint8_t* data, int size);
// F0 7E 5A 03 7E F7.
bool isNack (const std::uint8_t* data, int size);
// The answer to a section start refuses it when it is a NACK or its byte 5
// is 0x7F; any other answer accepts the section.
bool refusesSectionStart (const std::uint8_t* data, int size);
// The packet size of an answer to the device query: 25 bytes or more,
// byte 3 0x01, bytes 22 and 23 the packet size's two nibbles, above 0.
// Nothing for anything else.
std::optional<int> packetSizeOf (const std::uint8_t* data, int size);
// The unit's device data: F0 7E 5A 07, nibble pairs (high, low), F7; 8 to
// 255 bytes. Nothing for anything else.
constexpr int minimumDeviceData = 8;
constexpr int maximumDeviceData = 255;
std::optional<std::vector<std::uint8_t>> deviceDataOf (const std::uint8_t* data, int size);
} // namespace FirmwareUpdateReports
