#pragma once

#include "simunit/SimFrameCodec.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <map>

namespace simunit
{
// The unit's side of a firmware update, read from the update message
// tables with a decoder and encoder of its own: it answers the device query
// with its packet size, takes each section (start, metadata, packets with
// their index and sum checked, end), reassembles the sections' bytes, sends
// its challenge and checks the verify block with its own copy of the key,
// table and mixing rule. A message out of order or of a shape it does not
// know fails the running test through `fail`.
class SimFirmwareUpdate
{
public:
    enum class Step
    {
        query,
        sectionStart,
        metadata,
        packet,
        sectionEnd,
        deviceData,
        verify
    };

    using Send = std::function<void (const ByteVector&)>;
    using Fail = std::function<void (const juce::String&)>;
    SimFirmwareUpdate (Send toHost, Fail fail);

    // The unit's behaviour.
    int packetSize = 128;
    // Sent after the last section; 8 to 255 bytes.
    ByteVector challenge{0x13, 0x57, 0x9B, 0xDF, 0x02, 0x46, 0x8A, 0xCE, 0x31, 0x75, 0xB9, 0xFD};
    // What it answers to a section start it takes.
    ByteVector sectionStartReply = ack();
    // The next `times` messages of `step` get `reply` in place of the
    // unit's own answer (nothing when `reply` is empty) and change nothing.
    void overrideReply (Step step, ByteVector reply, int times = 1);

    // What it took. Sections by number, each cut to the length its metadata
    // gave; whether the last verify block was right.
    std::map<int, ByteVector> sections() const { return finishedSections; }
    // The section numbers opened, in order.
    std::vector<int> sectionsOpened() const { return opened; }
    bool verified() const noexcept { return verifiedOk; }
    int received (Step step) const;
    int packetsAccepted() const noexcept { return accepted; }
    // The packet indices as they came, refused ones included.
    std::vector<int> packetIndices() const { return indices; }
    // Forgets the update under way and whether one was verified (the unit
    // restarted, or a new query came); keeps its behaviour.
    void restart();

    // The unit's messages.
    static bool isUpdateMessage (const std::uint8_t* bytes, int size);
    static ByteVector queryAnswer (int packetSize);
    static ByteVector ack();
    static ByteVector nack();
    static ByteVector deviceDataMessage (const ByteVector& data);
    // The response the unit expects to a challenge (its own mixing rule).
    static ByteVector expectedResponse (ByteVector challenge);

    // One message from the host, F0 7E 5A ... F7.
    void receive (const ByteVector& message);

private:
    enum class Phase
    {
        waitingForQuery,
        betweenSections,
        sectionOpened,
        receivingPackets,
        waitingForVerify,
        done
    };

    void answer (Step step, const ByteVector& reply);
    bool overridden (Step step);
    void unexpected (const juce::String& what, const ByteVector& message);

    Send toHost;
    Fail fail;
    std::map<Step, std::pair<ByteVector, int>> overrides;
    std::map<Step, int> counts;

    Phase phase = Phase::waitingForQuery;
    int currentSection = -1;
    std::uint32_t announcedLength = 0, announcedPackets = 0;
    std::uint32_t nextPacket = 0;
    ByteVector currentBytes;
    std::map<int, ByteVector> finishedSections;
    std::vector<int> opened;
    std::vector<int> indices;
    int accepted = 0;
    bool verifiedOk = false;
};
} // namespace simunit
