/*
 * Drives FirmwareUpdate against the simulated unit in its update mode and checks both sides of the
 * exchange: what the unit took, counted per step, and what the shell was told. Each test builds a
 * fresh UpdateRig, usually connects it, writes a firmware file with makeFirmwareFile and starts
 * the update with it. Time moves only through the test clock, by runPending, advance or ticks, so
 * every timer and resend is exact and repeatable. Endings are compared as ints, after the begin
 * marker, in the single `told` vector.
 */
#include "simunit/DeviceLinkRig.h"
#include "update/model/FirmwareFixtures.h"
#include "update/model/FirmwareUpdate.h"
#include "update/model/UpdateModeLink.h"

#include <gtest/gtest.h>

#include <optional>

using namespace firmwaretest;
using Step = simunit::SimFirmwareUpdate::Step;

namespace
{
// What the shell is told, in order: a load's start, then the endings.
constexpr int begin = -1;

// The update on the engine's port with the simulated unit in its update
// mode behind it, on the test clock; what the shell is told is recorded.
struct UpdateRig
{
    // The rig is built unconnected: tests that skip connect() see the update with no unit behind
    // the port, which is how the deviceNotFound case arises.
    UpdateRig()
    {
        // Mode 0 is set before connect() plugs the unit in, so the handshake finds it already in
        // its update mode.
        link.unit.mode = 0;
        FirmwareUpdate::Callbacks calls;
        // The begin marker and the endings share one vector, so a test can check their order and
        // that each came exactly once.
        calls.onBegin = [this] { told.push_back (begin); };
        calls.onEnded = [this] (FirmwareUpdate::Ending e) { told.push_back ((int)e); };
        calls.onProgress = [this] (const FirmwareUpdate::Progress& p) { progress.push_back (p); };
        // Every rig uses the default FirmwareVerifyKey, the same key the verify test compares
        // against the simulated unit's expected response.
        update = std::make_unique<FirmwareUpdate> (link.engine, FirmwareVerifyKey(), std::move (calls));
    }

    // Plugged in and asked whether it is ready, as the update button does.
    void connect() { connectInUpdateMode (link); }

    // Start and run to quiet: with no replies held back, runPending carries the whole exchange, so
    // a test can check the outcome right after load; only silence cases leave timers for advance.
    void load (const Bytes& file)
    {
        // Each load overwrites the same "update.bin", so one rig can load several files in turn.
        start (temp.write ("update.bin", file));
        link.clock.runPending();
    }

    // The update started with a file as its choice read it.
    void start (const juce::File& file)
    {
        // The file is read as the chooser reads it, and its problem goes to start along with the
        // image, so an invalid file is judged inside the update: told as begin, then fileInvalid.
        const auto read = FirmwareFile::read (file);
        update->start (read.problem, read.image);
    }

    // Every message the unit took, for "nothing more sent".
    int unitMessages() const
    {
        // The sum over all seven steps lets a test record a count after an ending and later check
        // that it has not grown.
        int n = 0;
        for (auto s : {Step::query, Step::sectionStart, Step::metadata, Step::packet, Step::sectionEnd,
                       Step::deviceData, Step::verify})
            n += link.unit.updateMode.received (s);
        return n;
    }

    simunit::DeviceLinkRig link;
    TempFolder temp;
    std::vector<int> told;
    std::vector<FirmwareUpdate::Progress> progress;
    std::unique_ptr<FirmwareUpdate> update;
};

// Endings become ints so they can sit in `told` next to the begin marker.
constexpr int asInt (FirmwareUpdate::Ending e) { return (int)e; }
// Shorthands for every ending the tests expect in `told`.
constexpr int invalid = asInt (FirmwareUpdate::Ending::fileInvalid), error = asInt (FirmwareUpdate::Ending::failed),
              timeout = asInt (FirmwareUpdate::Ending::timedOut), done = asInt (FirmwareUpdate::Ending::done),
              notFound = asInt (FirmwareUpdate::Ending::deviceNotFound),
              interrupted = asInt (FirmwareUpdate::Ending::interrupted),
              cutAtVerify = asInt (FirmwareUpdate::Ending::cutAtVerify);
} // namespace

TEST (FirmwareUpdate, AWholeUpdateGivesTheUnitEverySectionAndIsVerified)
{
    UpdateRig rig;
    rig.connect();
    // fourSections gives sections 0, 1, 2 and 16 sizes of 1000, 300, 257 and 40 bytes.
    const auto sections = fourSections();
    rig.load (makeFirmwareFile (sections));

    auto& unit = rig.link.unit.updateMode;
    // The file's table lists the sections as 0, 16, 1, 2, yet the unit must be given them opened
    // in the order 0, 1, 2, 16.
    EXPECT_EQ (unit.sectionsOpened(), (std::vector<int>{0, 1, 2, 16}));
    EXPECT_EQ (unit.sections(), sections);
    EXPECT_TRUE (unit.verified());
    EXPECT_EQ (rig.told, (std::vector<int>{begin, done}));
    EXPECT_EQ (rig.update->getState(), FirmwareUpdate::FW_STATE_FINISH);
    // Packets of 128 bytes: 1000 -> 8, 300 -> 3, 257 -> 3, 40 -> 1.
    EXPECT_EQ (rig.update->getPacketCounts(), (std::array<std::uint32_t, 4>{8, 3, 3, 1}));
    // The unit accepts exactly the 15 packets counted above: 8 + 3 + 3 + 1.
    EXPECT_EQ (unit.packetsAccepted(), 15);
    ASSERT_FALSE (rig.progress.empty());
    // The first report comes before any packet, and the last one reports 15 of 15, a fraction of
    // 1.0.
    EXPECT_EQ (rig.progress.front().current, 0);
    EXPECT_EQ (rig.progress.back().current, 15);
    EXPECT_EQ (rig.progress.back().total, 15);
    EXPECT_DOUBLE_EQ (rig.progress.back().fraction, 1.0);
    // The progress after the first packet of section 1: (8 + 1) / 15.
    EXPECT_TRUE (std::any_of (rig.progress.begin(), rig.progress.end(),
                              [] (const FirmwareUpdate::Progress& p) { return p.current == 9; }));

    // The unit is told to restart and comes back running the new firmware.
    EXPECT_EQ (rig.link.unit.receivedPayloads (CMD_ENTER_UPDATE_MODE).size(), 1u);
    // Twenty ticks give the simulated unit time to restart; it comes back in mode 1, its normal
    // mode, not update mode 0.
    rig.link.ticks (20);
    EXPECT_EQ (rig.link.unit.restarts(), 1);
    EXPECT_EQ (rig.link.unit.mode, 1);
}

TEST (FirmwareUpdate, EmptySectionsAreNotOpened)
{
    UpdateRig rig;
    rig.connect();
    const std::map<int, Bytes> sections{{1, sectionBytes (100, 5)}, {16, sectionBytes (3, 6)}};
    // Sections 0 and 2 are present in the table but have no bytes; only the two sections that have
    // data are opened and sent.
    rig.load (makeFirmwareFile ({{0, {}}, {1, sections.at (1)}, {2, {}}, {16, sections.at (16)}}));
    EXPECT_EQ (rig.link.unit.updateMode.sectionsOpened(), (std::vector<int>{1, 16}));
    EXPECT_EQ (rig.link.unit.updateMode.sections(), sections);
    EXPECT_TRUE (rig.link.unit.updateMode.verified());
    EXPECT_EQ (rig.told, (std::vector<int>{begin, done}));
}

TEST (FirmwareUpdate, ABadFileOrNoUnitIsToldAndNothingIsSent)
{
    UpdateRig rig;
    // Changing the first byte breaks the "FRMW" signature, so the file is refused before anything
    // goes to the port.
    auto bad = makeFirmwareFile (fourSections());
    bad[0] = 'X';
    rig.load (bad);
    EXPECT_EQ (rig.told, (std::vector<int>{begin, invalid}));
    EXPECT_EQ (rig.update->getState(), FirmwareUpdate::FW_STATE_IDLE);

    rig.told.clear();
    // A valid header whose four sections are all empty is also invalid: there would be nothing to
    // send.
    rig.load (makeFirmwareFile ({}));
    EXPECT_EQ (rig.told, (std::vector<int>{begin, invalid})) << "a file with no data in any section";

    rig.told.clear();
    // This file is good, but the rig was never connected, so the update reaches its device query
    // with no unit and ends as deviceNotFound.
    rig.load (makeFirmwareFile (fourSections()));
    EXPECT_EQ (rig.told, (std::vector<int>{begin, notFound}));
    EXPECT_EQ (rig.update->getState(), FirmwareUpdate::FW_STATE_IDLE);
    EXPECT_EQ (rig.unitMessages(), 0);
    // A file of up to 64 MiB is not kept for an update that never runs.
    EXPECT_EQ (rig.update->getImage().held.get(), nullptr);
}

TEST (FirmwareUpdate, EveryFaultOfTheUnitIsOneFailureAndNothingMoreIsSent)
{
    using simunit::SimFirmwareUpdate;
    // A query answer for a 128-byte packet size, changed by `spoil` into a malformed one.
    auto queryAnswerWith = [] (std::function<void (Bytes&)> spoil)
    {
        auto m = SimFirmwareUpdate::queryAnswer (128);
        spoil (m);
        return m;
    };
    // Device data of `count` bytes, each 0x11: the 7-byte and 256-byte cases below must both fail.
    auto deviceData = [] (int count) { return SimFirmwareUpdate::deviceDataMessage (Bytes ((size_t)count, 0x11)); };
    struct Case
    {
        const char* name;
        Step step;
        Bytes reply;
        int times;
    };
    // Each case spoils one reply at one step; the packet case needs four refusals, since three
    // refused packets followed by an ACK still go on, as tested below.
    const Case cases[] = {
        {"query answer too short", Step::query, queryAnswerWith ([] (Bytes& m) { m.erase (m.begin() + 10); }), 1},
        {"query answer of another kind, 27 bytes", Step::query,
         queryAnswerWith (
             [] (Bytes& m) {
                 // The comma operator applies both changes to the same message: it changes one
                 // byte and inserts two more, which makes the 27-byte reply the case's name
                 // describes.
                 m[3] = 0x02, m.insert (m.begin() + 5, {0x20, 0x20});
             }),
         1},
        {"packet size 0", Step::query, SimFirmwareUpdate::queryAnswer (0), 1},
        {"NACK to a section start", Step::sectionStart, SimFirmwareUpdate::nack(), 1},
        {"NACK to the metadata", Step::metadata, SimFirmwareUpdate::nack(), 1},
        {"a fourth refused packet", Step::packet, SimFirmwareUpdate::nack(), 4},
        {"NACK to a section end", Step::sectionEnd, SimFirmwareUpdate::nack(), 1},
        {"device data of 7 bytes", Step::deviceData, deviceData (7), 1},
        {"device data of 256 bytes", Step::deviceData, deviceData (256), 1},
        {"ACK in place of device data", Step::deviceData, SimFirmwareUpdate::ack(), 1},
        {"NACK to the verify block", Step::verify, SimFirmwareUpdate::nack(), 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        UpdateRig rig;
        rig.connect();
        // The unit's reply at `c.step` is replaced by `c.reply` for its next `c.times` replies of
        // that step.
        rig.link.unit.updateMode.overrideReply (c.step, c.reply, c.times);
        rig.load (makeFirmwareFile (fourSections()));
        EXPECT_EQ (rig.told, (std::vector<int>{begin, error}));
        EXPECT_EQ (rig.update->getState(), FirmwareUpdate::FW_STATE_IDLE);
        // A failure also clears the progress total, so a progress display does not keep the old
        // count.
        EXPECT_EQ (rig.update->getProgress().total, 0);
        EXPECT_FALSE (rig.link.unit.updateMode.verified());

        // Nothing more: no resends, no timer.
        const int sent = rig.unitMessages();
        // 200 s is longer than any timeout in the silence test, so any resend or timer still armed
        // would show up here.
        rig.link.clock.advance (200000);
        EXPECT_EQ (rig.unitMessages(), sent);
        EXPECT_EQ (rig.told, (std::vector<int>{begin, error}));
        // A failed update never tells the unit to restart.
        EXPECT_EQ (rig.link.unit.receivedPayloads (CMD_ENTER_UPDATE_MODE).size(), 0u);
    }
}

TEST (FirmwareUpdate, OnlyARefusalStopsASectionStart)
{
    struct Case
    {
        const char* name;
        Bytes reply;
        bool refused;
    };
    // Replies that are neither ACK nor a refusal still let the section go on; only the two refusal
    // forms stop the update.
    const Case cases[] = {
        {"ACK", simunit::SimFirmwareUpdate::ack(), false},
        {"an echo of the section start", {0xF0, 0x7E, 0x5A, 0x7F, 0x00, 0xF7}, false},
        {"a reply of another kind", {0xF0, 0x7E, 0x5A, 0x03, 0x00, 0xF7}, false},
        {"NACK", simunit::SimFirmwareUpdate::nack(), true},
        {"byte 5 is 7F", {0xF0, 0x7E, 0x5A, 0x03, 0x00, 0x7F, 0xF7}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        UpdateRig rig;
        rig.connect();
        auto& unit = rig.link.unit.updateMode;
        unit.sectionStartReply = c.reply;
        const auto sections = fourSections();
        rig.load (makeFirmwareFile (sections));
        EXPECT_EQ (rig.told, (std::vector<int>{begin, c.refused ? error : done}));
        EXPECT_EQ (unit.verified(), !c.refused);
        // When the update goes on, metadata is sent once for each of the four sections; after a
        // refusal it is never sent.
        EXPECT_EQ (unit.received (Step::metadata), c.refused ? 0 : 4);
        if (!c.refused)
        {
            EXPECT_EQ (unit.sections(), sections);
        }
    }
}

TEST (FirmwareUpdate, ThreeRefusedPacketsThenAnAckGoOnWithTheSamePacket)
{
    UpdateRig rig;
    rig.connect();
    // The first three packet replies are refusals; the fourth packet reply is an ordinary ACK.
    rig.link.unit.updateMode.overrideReply (Step::packet, simunit::SimFirmwareUpdate::nack(), 3);
    const auto sections = fourSections();
    rig.load (makeFirmwareFile (sections));
    const auto indices = rig.link.unit.updateMode.packetIndices();
    ASSERT_GE (indices.size(), 5u);
    // The refused packet is sent again with the same index until it is accepted: packet 0 four
    // times, then packet 1.
    EXPECT_EQ (std::vector<int> (indices.begin(), indices.begin() + 5), (std::vector<int>{0, 0, 0, 0, 1}));
    EXPECT_EQ (rig.link.unit.updateMode.sections(), sections);
    EXPECT_EQ (rig.told, (std::vector<int>{begin, done}));
}

TEST (FirmwareUpdate, SilenceInEachStateEndsTheUpdateOnTheClock)
{
    struct Case
    {
        const char* name;
        Step step;
        int times;
        int ending;
        // From the last message the unit took to the failure.
        int afterMs;
    };
    // The query and packets steps end as failed, the others as timedOut; afterMs is the wait from
    // the last message the unit took until that ending.
    const Case cases[] = {
        // Three more queries 30 s apart, the failure 30 s after the last.
        {"query", Step::query, 4, error, 30000},
        {"section start", Step::sectionStart, 1, timeout, 80000},
        {"metadata", Step::metadata, 1, timeout, 80000},
        {"packets", Step::packet, 1, error, 20000},
        {"section end", Step::sectionEnd, 1, timeout, 80000},
        {"device data", Step::deviceData, 1, timeout, 80000},
        {"verify", Step::verify, 1, timeout, 80000},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        UpdateRig rig;
        rig.connect();
        // An empty reply is silence: the unit takes the message and answers nothing.
        rig.link.unit.updateMode.overrideReply (c.step, {}, c.times);
        rig.load (makeFirmwareFile (fourSections()));
        if (c.step == Step::query)
        {
            // Queries go out at 0, 30, 60 and 90 s, making four in all; the failure then comes 30
            // s after the last one, at 120 s.
            rig.link.clock.advance (90000);
            EXPECT_EQ (rig.link.unit.updateMode.received (Step::query), 4);
        }
        ASSERT_EQ (rig.told, (std::vector<int>{begin}));
        // Checked one millisecond short of the deadline and again exactly on it, so the test pins
        // the exact timeout.
        rig.link.clock.advance (c.afterMs - 1);
        EXPECT_EQ (rig.told, (std::vector<int>{begin}));
        rig.link.clock.advance (1);
        EXPECT_EQ (rig.told, (std::vector<int>{begin, c.ending}));
        EXPECT_EQ (rig.update->getState(), FirmwareUpdate::FW_STATE_IDLE);

        const int sent = rig.unitMessages();
        rig.link.clock.advance (200000);
        EXPECT_EQ (rig.unitMessages(), sent);
        EXPECT_EQ (rig.told, (std::vector<int>{begin, c.ending}));
    }
}

TEST (FirmwareUpdate, APulledCableIsToldAtOnceAndNothingFollows)
{
    struct Case
    {
        const char* name;
        // The cable goes while the unit's answer to this step is on its way.
        Step step;
        int ending;
    };
    const Case cases[] = {
        {"query", Step::query, interrupted},
        {"section start", Step::sectionStart, interrupted},
        {"packets", Step::packet, interrupted},
        {"section end", Step::sectionEnd, interrupted},
        {"device data", Step::deviceData, interrupted},
        // The unit has the image and has checked it; only its verdict is lost.
        {"verify", Step::verify, cutAtVerify},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        UpdateRig rig;
        rig.connect();
        auto& unit = rig.link.unit.updateMode;
        // Replies toward the host are held, then released one at a time until the unit has taken
        // `c.step`, which leaves its answer to that step still in flight.
        rig.link.faults.holdHostward = true;
        rig.start (rig.temp.write ("update.bin", makeFirmwareFile (fourSections())));
        rig.link.clock.runPending();
        for (int i = 0; i < 200 && unit.received (c.step) == 0; ++i)
        {
            rig.link.faults.releaseHeld();
            rig.link.clock.runPending();
        }
        ASSERT_EQ (unit.received (c.step), 1);
        ASSERT_EQ (rig.told, (std::vector<int>{begin}));

        rig.link.unit.unplug();
        // The unplug comes first, then the held answer is dropped, so it never arrives after the
        // cut.
        rig.link.faults.dropHeld();
        for (int i = 0; i < 40 && rig.told.size() < 2; ++i)
            rig.link.ticks (1);
        EXPECT_EQ (rig.told, (std::vector<int>{begin, c.ending}));
        EXPECT_EQ (rig.update->getState(), FirmwareUpdate::FW_STATE_IDLE);
        // Only at the verify step has the unit checked the whole image; every earlier cut leaves
        // it unverified.
        EXPECT_EQ (unit.verified(), c.step == Step::verify);

        // No time-out or error follows, and nothing more goes out.
        const int sent = rig.unitMessages();
        // Held replies flow again, so any late answer or timer that could make the update speak
        // again would show up here.
        rig.link.faults.holdHostward = false;
        rig.link.clock.advance (200000);
        EXPECT_EQ (rig.told, (std::vector<int>{begin, c.ending}));
        EXPECT_EQ (rig.unitMessages(), sent);
    }

    // A finished update restarts the unit: its ports going is no cut.
    UpdateRig rig;
    rig.connect();
    rig.load (makeFirmwareFile (fourSections()));
    // The restart after done unplugs the unit's ports; over 40 ticks this must not be told as an
    // interruption.
    rig.link.ticks (40);
    EXPECT_EQ (rig.link.unit.restarts(), 1);
    EXPECT_EQ (rig.told, (std::vector<int>{begin, done}));
}

TEST (FirmwareUpdate, ACancelMidPacketsSendsNothingMore)
{
    UpdateRig rig;
    rig.connect();
    auto& unit = rig.link.unit.updateMode;
    // The unit's answers are held and let through one at a time.
    rig.link.faults.holdHostward = true;
    rig.start (rig.temp.write ("update.bin", makeFirmwareFile (fourSections())));
    rig.link.clock.runPending();
    // Replies are released one at a time until exactly three packets have reached the unit.
    for (int i = 0; i < 20 && unit.received (Step::packet) < 3; ++i)
    {
        rig.link.faults.releaseHeld();
        rig.link.clock.runPending();
    }
    ASSERT_EQ (unit.received (Step::packet), 3);
    EXPECT_EQ (rig.update->getState(), FirmwareUpdate::FW_STATE_DATA_PACKETS);

    // Cancelled while the third packet's acknowledgement is on its way.
    rig.update->resetUpdateState();
    rig.link.faults.holdHostward = false;
    // The third packet's ACK, held until now, arrives after the reset and must not lead to a
    // fourth packet or a section end.
    rig.link.faults.releaseHeld();
    rig.link.clock.advance (200000);
    EXPECT_EQ (unit.received (Step::packet), 3);
    EXPECT_EQ (unit.received (Step::sectionEnd), 0);
    EXPECT_EQ (rig.told, (std::vector<int>{begin}));
    EXPECT_EQ (rig.update->getState(), FirmwareUpdate::FW_STATE_IDLE);
}

TEST (FirmwareUpdate, TheVerifyResponseIsOursAndMixesEveryChallengeByte)
{
    const FirmwareVerifyKey key;
    // The challenge is 40 bytes; respond overwrites its first 8 bytes with the response it also
    // returns.
    std::vector<std::uint8_t> challenge (40, 0x5A);
    auto copy = challenge;
    const auto response = FirmwareVerify::respond (copy, key);
    EXPECT_EQ (std::vector<std::uint8_t> (copy.begin(), copy.begin() + 8),
               std::vector<std::uint8_t> (response.begin(), response.end()))
        << "the challenge is overwritten with the result";
    // The simulated unit computes its expected response on its own from the untouched challenge,
    // and the host's answer must match it.
    const auto unitView = simunit::SimFirmwareUpdate::expectedResponse (challenge);
    EXPECT_EQ (unitView, std::vector<std::uint8_t> (response.begin(), response.end()));

    // The last challenge byte changes the response.
    auto changed = challenge;
    // Flipping one bit of the last byte changes the response, showing that every byte of the
    // challenge is mixed in.
    changed.back() ^= 1;
    EXPECT_NE (FirmwareVerify::respond (changed, key), response);

    // A malformed setting falls back to our key; a good one is used.
    EXPECT_EQ (FirmwareVerifyKey::fromSetting ("short").bytes(), key.bytes());
    // A 128-character setting is still refused when its characters are not acceptable, and the
    // default key is used in its place.
    EXPECT_EQ (FirmwareVerifyKey::fromSetting (juce::String::repeatedString ("\x01", 128)).bytes(), key.bytes());
    // 128 'a' characters form an accepted setting, which gives a different key and so a different
    // response.
    const auto other = FirmwareVerifyKey::fromSetting (juce::String::repeatedString ("a", 128));
    EXPECT_NE (other.bytes(), key.bytes());
    auto again = challenge;
    EXPECT_NE (FirmwareVerify::respond (again, other), response);
}
