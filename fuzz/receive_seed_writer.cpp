// Writes the seed corpus of the receive path's fuzz target into the folder
// given as the only argument: the frames of the frame tests and the unit's
// answers along the connection road, in the target's input layout (a set-up
// byte, then messages, F9 runs for the clock).
#include "SeedFiles.h"

#include "device/protocol/SysExFrame.h"
#include "device/transfers/PatchRecordStream.h"

#include <zlib.h>

#include <cstdio>
#include <vector>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// The target's set-up byte: the handshake done, and the download awaited.
constexpr std::uint8_t fresh = 0, afterHandshake = 1, awaitPatch = 1 | 4, awaitGlobals = 1 | 8, awaitDsp = 1 | 16;

// Builds one fuzz input: the constructor writes the set-up byte, and each call appends one message
// and returns the seed, so that calls can be chained in the order the target will meet them.
struct Seed
{
    explicit Seed (std::uint8_t setup) { bytes.push_back (setup); }

    Seed& message (const juce::MidiMessage& m)
    {
        bytes.insert (bytes.end(), m.getRawData(), m.getRawData() + m.getRawDataSize());
        return *this;
    }
    Seed& nibble (CommandCode command, const SysEx::Bytes& payload)
    {
        // The payload goes to buildNibbleFrame as it stands.
        return message (SysEx::buildNibbleFrame (command, payload));
    }
    Seed& wire (CommandCode command, const Bytes& wirePayload)
    {
        // The bytes are taken as nibbles already and framed with the NIBBLE format, because
        // download lays out its own nibbles.
        return message (SysEx::buildFrame (SysEx::FORMAT_NIBBLE, command, wirePayload.data(), (int)wirePayload.size()));
    }
    Seed& raw (const Bytes& m)
    {
        // Appended as given, with no frame built, for messages that are not protocol frames.
        bytes.insert (bytes.end(), m.begin(), m.end());
        return *this;
    }
    // Moves the clock on by `ticks` × 200 ms.
    Seed& wait (int ticks)
    {
        // The F9 run is closed by an F7, so the target's splitter, which cuts after each F7, reads
        // it as a single message of its own that starts with F9.
        bytes.insert (bytes.end(), (size_t)ticks, 0xF9);
        bytes.push_back (0xF7);
        return *this;
    }

    Bytes bytes;
};

// A payload of one value; u16u16 below gives two values in order.
SysEx::Bytes u16 (int value)
{
    SysEx::Bytes b;
    SysEx::appendU16 (b, value);
    return b;
}

SysEx::Bytes u16u16 (int first, int second)
{
    auto b = u16 (first);
    SysEx::appendU16 (b, second);
    return b;
}

SysEx::Bytes indexAndText (int index, const char* text, int width)
{
    // An index followed by the text given a field width.
    auto b = u16 (index);
    SysEx::appendText (b, text, width);
    return b;
}

Bytes nibbles (std::uint32_t value, int count)
{
    Bytes out;
    // Splits value into count nibbles, most significant first: nibbles (0x1234, 4) gives 1, 2, 3,
    // 4. Higher bits are dropped, so nibbles (0x1234, 2) gives 3, 4.
    for (int shift = 4 * (count - 1); shift >= 0; shift -= 4)
        out.push_back ((std::uint8_t) (value >> shift & 15));
    return out;
}

Bytes operator+ (Bytes a, const Bytes& b)
{
    // The left side is taken by value, so neither operand changes at the call site.
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

// A download as the unit sends it: the records' nibbles and their CRC-32,
// announced, then sent in packets of `packetSize` nibbles, then ended.
Seed& download (Seed& seed, const Bytes& records, int packetSize)
{
    Bytes stream;
    for (auto b : records)
        stream.insert (stream.end(), {(std::uint8_t) (b >> 4), (std::uint8_t) (b & 15)});
    // The CRC-32 is taken over the nibble stream, not the record bytes, starting from zlib's
    // initial value, and then appended as eight nibbles.
    const auto crc = (std::uint32_t)crc32 (crc32 (0L, Z_NULL, 0), stream.data(), (uInt)stream.size());
    stream = stream + nibbles (crc, 8);

    // The announced length counts the CRC nibbles as well. For twoRecords, 16 bytes give 32
    // nibbles plus 8, so 40; in packets of 16 that makes packets 0, 1 and 2, holding 16, 16 and 8
    // nibbles.
    seed.wire (CMD_BULK_BEGIN, nibbles ((std::uint32_t)stream.size(), 8) + nibbles ((std::uint32_t)packetSize, 4));
    for (size_t from = 0, n = 0; from < stream.size(); from += (size_t)packetSize, ++n)
    {
        // The last packet is cut at the end of the stream and may be shorter.
        const auto to = std::min (stream.size(), from + (size_t)packetSize);
        seed.wire (CMD_BULK_PACKET_UNIT,
                   nibbles ((std::uint32_t)n, 4) + Bytes (stream.begin() + (long)from, stream.begin() + (long)to));
    }
    return seed.wire (CMD_BULK_END, nibbles (1, 4));
}

// Two records: volume 100 and tempo 120 (the worked download).
const Bytes twoRecords{0x00, 0x06, 0x00, 0x00, 0x25, 0x00, 0x00, 0x64, 0x00, 0x06, 0x00, 0x00, 0x26, 0x00, 0x00, 0x78};
} // namespace

int main (int argc, char** argv)
{
    const auto folder = SeedFiles::folderFromArguments (argc, argv);
    // Exit code 2 marks a missing folder and 1 a failed write.
    if (folder == juce::File())
        return 2;

    std::vector<std::pair<const char*, Seed>> seeds;

    // Starts from the fresh set-up, so the handshake answers come as messages. Mode 1 gives ready;
    // mode 0 gives update mode, as the target's own set-up bit does.
    seeds.push_back ({"handshake-ready", Seed (fresh).nibble (CMD_HANDSHAKE, u16 (1)).nibble (CMD_QUERY_READY, {})});
    seeds.push_back (
        {"handshake-update-mode", Seed (fresh).nibble (CMD_HANDSHAKE, u16 (0)).nibble (CMD_QUERY_READY, {}).wait (3)});

    // The host's worked frames, as echoes on the unit's port and as the unit
    // would send them.
    {
        SysEx::Bytes lock{0, 1};
        SysEx::Bytes lockWithInner = lock;
        // The same lock payload is sent twice, once without and once with its inner checksum.
        SysEx::appendInnerChecksum (lockWithInner);
        SysEx::Bytes targetMin = u16 (3);
        SysEx::appendF32 (targetMin, 0.5f);
        const auto assign = u16u16 (2, 4);
        // afterHandshake has the target answer the handshake itself, so these frames meet a ready
        // connection.
        Seed s (afterHandshake);
        s.message (SysEx::buildRawFrame (CMD_HANDSHAKE, {}, 0))
            .nibble (CMD_SCREEN_LOCK, lock)
            .nibble (CMD_SCREEN_LOCK, lockWithInner)
            .nibble (CMD_CONTROL_ASSIGN_MODULE, assign)
            .nibble (CMD_CTRL_EXP_TARGET_MIN, targetMin)
            .nibble (CMD_GLOBAL_LEVEL_1, u16 (-61))
            .message (SysEx::buildRawFrame (CMD_IR_NAME, SysEx::idx4 (30), 4))
            .message (SysEx::buildRawFrame (CMD_PATCH_DATA, {1, 2}, 4));
        seeds.push_back ({"worked-frames", s});
    }

    // Some texts fill their field exactly ("Template 9ab" is 12 characters for a width of 12,
    // "Style 59xy" is 10 for 10), others are shorter, so both full and padded fields appear; the
    // wait lets the timers run afterwards.
    seeds.push_back ({"readout-replies", Seed (afterHandshake)
                                             .nibble (CMD_TEMPLATE_NAMES, indexAndText (0, "Tpl 0", 12))
                                             .nibble (CMD_TEMPLATE_NAMES, indexAndText (9, "Template 9ab", 12))
                                             .nibble (CMD_STYLE_NAME, indexAndText (59, "Style 59xy", 10))
                                             .nibble (CMD_PATCH_STYLE, u16u16 (299, 59))
                                             .nibble (CMD_IR_NAME, indexAndText (79, "Cab 79", 32))
                                             .nibble (CMD_PATCH_NAME_SEQ, indexAndText (299, "Patch 299", 16))
                                             .wait (8)});

    {
        // Two indexes followed by a float value.
        auto parameter = u16u16 (3, 7);
        SysEx::appendF32 (parameter, 0.75f);
        SysEx::Bytes eq = u16 (30);
        SysEx::appendF32 (eq, -3.5f);
        seeds.push_back ({"reports", Seed (afterHandshake)
                                         .nibble (CMD_CURRENT_PATCH, u16 (299))
                                         .nibble (CMD_QUERY_CURRENT_PATCH, u16 (12))
                                         .nibble (CMD_PATCH_VOLUME, u16 (80))
                                         .nibble (CMD_MODULE_PARAMETER, parameter)
                                         .nibble (CMD_GLOBAL_EQ_VALUE, eq)
                                         .nibble (CMD_PATCH_NAME, indexAndText (5, "Lead", 16))
                                         .nibble (CMD_SAVE_PATCH, u16 (4))
                                         .nibble (CMD_PATCH_MOVE, u16u16 (1, 299))
                                         .nibble (CMD_PATCH_SWAP, u16u16 (0, 7))
                                         .nibble (CMD_DEVICE_LOCKED, u16 (1))
                                         .nibble (CMD_FACTORY_RESET, u16 (0))});
    }

    {
        // Set-up bits 1 and 4: the handshake is done and the patch 299 download is awaited.
        Seed s (awaitPatch);
        seeds.push_back ({"download-two-records", download (s, twoRecords, 16)});
    }
    {
        // Settings, then the unit's current patch.
        auto records = [] (std::initializer_list<std::pair<CommandCode, int>> values)
        {
            juce::MemoryOutputStream out;
            for (auto [code, value] : values)
            {
                // Each value becomes two bytes, high first: -61 gives 0xFF, 0xC3 and 16 gives
                // 0x00, 0x10.
                const std::uint8_t payload[] = {(std::uint8_t) (value >> 8), (std::uint8_t)value};
                PresetFileRecord::append (out, code, payload, 2);
            }
            const auto* p = static_cast<const std::uint8_t*> (out.getData());
            return Bytes (p, p + out.getDataSize());
        };
        // Each download seed uses the set-up byte that makes the target await that download, so
        // the bulk frames arrive while the host expects them.
        Seed globals (awaitGlobals);
        seeds.push_back (
            {"download-global-settings",
             download (globals,
                       records ({{CMD_GLOBAL_LEVEL_1, -61}, {CMD_MIDI_CHANNEL_1, 16}, {CMD_CURRENT_PATCH, 42}}), 32)});
        Seed dsp (awaitDsp);
        seeds.push_back ({"download-dsp-resources", download (dsp, records ({{CMD_DSP_USAGE, 40}}), 64)});
    }
    {
        // A whole patch as the record stream carries it.
        PatchRecord patch;
        patch.setText (PatchRecord::name, "Seed Lead");
        patch.set (PatchRecord::volume, 80);
        // Only the first recordBytes bytes of the written stream are downloaded, in packets of 512
        // nibbles.
        const auto stream = PatchRecordStream::writePatch (patch, 299);
        const auto* p = static_cast<const std::uint8_t*> (stream.getData());
        Seed s (awaitPatch);
        seeds.push_back ({"download-patch299", download (s, Bytes (p, p + PatchRecordStream::recordBytes), 512)});
    }

    // A request that gets no answer, a long wait for the timers, then a hand-made six-byte SysEx
    // and a note-on with no F7, which runs to the end of the input.
    seeds.push_back ({"unanswered-requests", Seed (afterHandshake)
                                                 .nibble (CMD_TEMPLATE_NAMES, indexAndText (0, "Tpl 0", 12))
                                                 .wait (10)
                                                 .raw ({0xF0, 0x7E, 0x5A, 0x01, 0x02, 0xF7})
                                                 .raw ({0x90, 0x40, 0x7F})});

    std::vector<std::pair<juce::String, SeedFiles::Bytes>> files;
    for (const auto& [name, seed] : seeds)
        files.push_back ({juce::String (name) + ".bin", seed.bytes});
    return SeedFiles::write (folder, files) ? 0 : 1;
}
