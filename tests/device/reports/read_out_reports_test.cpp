/*
 * Tests the read-out chain that fills template names, style names, patch names and styles and IR
 * names, and ends with a DSP resources request. ChainLog rebuilds from the unit's received raw
 * frames how often each request went out and when, skipping handshake and ready queries, so tests
 * can count resends and spot a forked chain. The tests run the chain clean, with random dropped
 * and duplicated replies, with a late reply and with a silent unit. Others feed bad replies and
 * text edge cases straight to the stores, and the last reads IR names alone.
 */
#include "simunit/DataLinkRig.h"
#include "simunit/StoreExpectations.h"

#include <gtest/gtest.h>

#include <map>

using simunit::DataLinkRig;
using simunit::FrameFault;
using testsupport::EventRecorder;

namespace
{
using RequestKey = std::pair<std::uint32_t, int>;

// How often each request of the chain reached the unit, and whether two of
// them ever went out at the same moment (a forked chain does that; a resend
// comes a period later).
struct ChainLog
{
    // Send times in milliseconds per command and index, in the order received.
    std::map<RequestKey, std::vector<juce::int64>> sends;
    // Every logged request, resends included.
    int total = 0;

    explicit ChainLog (const simunit::SimulatedUnit& unit)
    {
        for (const auto& r : unit.receivedFrames())
        {
            const auto& f = r.frame;
            // Only raw-format requests belong to the chain; handshake and ready queries are left
            // out.
            if (f.format != simunit::formatRaw || f.command == CMD_HANDSHAKE || f.command == CMD_QUERY_READY)
                continue;
            int index = 0;
            // The payload holds the index as one nibble per byte, most significant first: bytes
            // 0x1 0x2 0xB build 0x12B, which is 299.
            for (auto b : f.payload)
                index = (index << 4) | b;
            sends[{f.command, index}].push_back (r.timeMs);
            ++total;
        }
    }

    // Two sends of one request less than 200 ms apart count as a fork: sends at 1000 and 1150
    // return true, sends at 1000 and 1500 return false.
    bool anySentTwiceAtOnce() const
    {
        for (const auto& [key, times] : sends)
            for (size_t i = 1; i < times.size(); ++i)
                if (times[i] - times[i - 1] < 200)
                    return true;
        return false;
    }
};

// 721 raw requests make up a complete read-out with no lost replies, the value the clean test
// checks ChainLog::total against.
constexpr int chainRequests = 10 + 60 + 300 + 50 + 300 + 1;
} // namespace

TEST (ReadOut, AFullyNamedUnitIsReadOutEndingWithTheDSPResourcesRequest)
{
    DataLinkRig rig;
    testsupport::EventRecorder heard (rig.engine);
    // The full connect runs the read-out, unlike connectQuietly in the other tests.
    rig.connect();
    rig.deliver();

    ASSERT_EQ (rig.modelUnit.dspResourcesRequests, 1);
    simunit::expectNamesMatch (rig.link.stores, rig.model);
    EXPECT_EQ (rig.globals.getTemplateNames().getName (9), "TemplateNine");
    EXPECT_EQ (rig.presets.getStyleName (59), "Style59xyz");
    EXPECT_EQ (rig.presets.getPatch (299).getName(), "Last Patch 299 X");
    EXPECT_EQ (rig.presets.getPatch (299).get (PatchRecord::style), rig.model.patches[299].style);
    EXPECT_EQ (rig.irs.getName (79), "Cabinet 49 with a full-width nm!");

    const auto frames = rig.unit.receivedFrames();
    // The DSP resources request is both the last frame and the engine's last request, with an
    // empty payload, and the engine stays receiving for it.
    EXPECT_EQ (frames.back().frame.command, CMD_DSP_RESOURCES_DATA);
    EXPECT_EQ (rig.engine.lastRequestCommand(), CMD_DSP_RESOURCES_DATA);
    EXPECT_TRUE (rig.engine.lastRequestPayload().isEmpty());
    EXPECT_EQ (rig.engine.transmissionState(), TRANSMISSION_RECEIVING);
    EXPECT_EQ (rig.engine.transmissionType(), TRANSMISSION_PATCH_DSP_RESOURCES);

    const ChainLog log (rig.unit);
    EXPECT_EQ (log.total, chainRequests);
    // 647 progress events, 299 + 49 + 299, including the final steps 298 of 299 and 78 of 79.
    EXPECT_EQ (heard.count ("transferProgress"), 299 + 49 + 299);
    EXPECT_TRUE (heard.events.contains ("transferProgress 298 299"));
    EXPECT_TRUE (heard.events.contains ("transferProgress 78 79"));
    EXPECT_TRUE (heard.events.contains ("progressTextChanged 0 [Reading patch DSP resources]"));
}

TEST (ReadOut, DroppedAndDuplicatedRepliesNeitherStallNorForkTheChain)
{
    // Three seeds give three repeatable fault patterns.
    for (std::uint32_t seed : {7u, 2024u, 99991u})
    {
        DataLinkRig rig;
        testsupport::EventRecorder heard (rig.engine);
        rig.connectQuietly();
        rig.unit.clearLog();
        rig.unit.setRandomFaults (seed, {10, 5});
        rig.link.readOut.start();
        // Ticks until the DSP request arrives, with 2000 ticks as a bound so a stalled chain fails
        // instead of hanging.
        for (int i = 0; i < 2000 && rig.modelUnit.dspResourcesRequests == 0; ++i)
            rig.ticks (1);

        ASSERT_EQ (rig.modelUnit.dspResourcesRequests, 1) << "seed " << seed;
        simunit::expectNamesMatch (rig.link.stores, rig.model);
        const ChainLog log (rig.unit);
        // The same requests as without faults, each sent once more per lost reply.
        EXPECT_EQ ((int)log.sends.size(), chainRequests - 1 + 1);
        // No request went out twice at once, more sends than the clean total prove at least one
        // resend, and nothing was given up.
        EXPECT_FALSE (log.anySentTwiceAtOnce()) << "seed " << seed;
        EXPECT_GT (log.total, chainRequests);
        EXPECT_EQ (heard.count ("requestGivenUp"), 0);
    }
}

TEST (ReadOut, ALateReplyDoesNotMoveTheChainTwice)
{
    DataLinkRig rig;
    rig.connectQuietly();
    rig.unit.clearLog();
    // The first reply comes after the resend has gone out; the resend's own
    // reply moves the chain on, the late one only stores again.
    rig.unit.scheduleFaults ({FrameFault::delay});
    rig.link.readOut.start();
    rig.ticks (5);

    const ChainLog log (rig.unit);
    // Template name 0 went out twice, the original and its resend, while the next request and the
    // last patch name went out once, so the late reply did not advance the chain again.
    EXPECT_EQ (log.sends.at ({CMD_TEMPLATE_NAMES, 0}).size(), 2u);
    EXPECT_EQ (log.sends.at ({CMD_TEMPLATE_NAMES, 1}).size(), 1u);
    EXPECT_EQ (log.sends.at ({CMD_PATCH_NAME_SEQ, 299}).size(), 1u);
    EXPECT_FALSE (log.anySentTwiceAtOnce());
}

TEST (ReadOut, ASilentUnitEndsInExactlyOneGiveUp)
{
    DataLinkRig rig;
    testsupport::EventRecorder heard (rig.engine);
    rig.connectQuietly();
    // A handler that does nothing leaves every style name request unanswered.
    rig.unit.onRequest (CMD_STYLE_NAME, [] (const simunit::SimFrame&) {});
    rig.link.readOut.start();
    rig.ticks (30);

    EXPECT_EQ (heard.count ("requestGivenUp"), 1);
    EXPECT_TRUE (
        heard.events.contains ("requestGivenUp " + testsupport::hexCode ((std::uint32_t) (int)CMD_STYLE_NAME)));
    // The request is sent once and then resent requestRetryLimit times before the single give-up,
    // after which the engine is idle.
    EXPECT_EQ (rig.unit.countReceived (CMD_STYLE_NAME), 1 + MIDIMSGProcess::requestRetryLimit);
    EXPECT_EQ (rig.engine.transmissionState(), TRANSMISSION_IDLE);
}

TEST (ReadOut, RepliesOutsideTheStoresOrTooShortAreDroppedAndPatchNumbersClamped)
{
    DataLinkRig rig;
    rig.connectQuietly();
    // Copies taken before the bad replies, compared after them.
    const auto templatesBefore = rig.globals.getTemplateNames();
    const auto irsBefore = rig.irs.getName (30);
    // Each reply either lies past its table or is shorter than its entry; none may change a store.
    const std::vector<simunit::Report> hostile{
        {CMD_TEMPLATE_NAMES, {0x00, 0x0A, 'x', 0}},                             // template 10
        {CMD_TEMPLATE_NAMES, {0x00, 0x03, 'a', 'b'}},                           // name cut off
        {CMD_STYLE_NAME, {0x00, 0x3C, 'S', 't', 'y', 'l', 'e', 0, 0, 0, 0, 0}}, // style 60
        {CMD_STYLE_NAME, {0x00, 0x01, 'S', 't'}},                               // short style
        {CMD_STYLE_NAME, {0xFF, 0xFF, 'S', 0, 0, 0, 0, 0, 0, 0, 0, 0}},         // style -1
        {CMD_IR_NAME, {0x00, 0x1D, 'I', 'R', 0}},                               // slot 29
        {CMD_IR_NAME, {0x00, 0x50, 'I', 'R', 0}},                               // slot 80
        {CMD_PATCH_STYLE, {0x00, 0x05}},                                        // no style
        {CMD_PATCH_NAME_SEQ, {0x00, 0x07, 'L', 'o', 'n', 'g'}},                 // name cut off
        {CMD_PATCH_NAME_SEQ, {0x00}},                                           // no index
    };
    rig.modelUnit.sendAll (hostile);
    rig.deliver();

    EXPECT_EQ (rig.globals.getTemplateNames(), templatesBefore);
    // No style from 0 to 59 received a name.
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ (rig.presets.getStyleName (i), "") << i;
    EXPECT_EQ (rig.irs.getName (30), irsBefore);
    const PatchRecord zero;
    for (int p = 0; p < 300; ++p)
        ASSERT_EQ (rig.presets.getPatch (p), zero) << p;
    // The dropped replies prompt no template or style request.
    EXPECT_EQ (rig.unit.countReceived (CMD_TEMPLATE_NAMES) + rig.unit.countReceived (CMD_STYLE_NAME), 0);

    // Patch numbers are clamped into the list, as the list does it; the chain
    // does not move for them.
    rig.modelUnit.sendAll ({{CMD_PATCH_STYLE, {0x01, 0x2C, 0x00, 0x05}}, {CMD_PATCH_NAME_SEQ, {0xFF, 0xFE, 'N', 0}}});
    rig.deliver();
    // 0x012C is 300, clamped to 299; 0xFFFE is -2, clamped to 0.
    EXPECT_EQ (rig.presets.getPatch (299).get (PatchRecord::style), 5);
    EXPECT_EQ (rig.presets.getPatch (0).getName(), "N");
    // Neither reply prompts a follow-up request.
    EXPECT_EQ (rig.unit.countReceived (CMD_PATCH_STYLE) + rig.unit.countReceived (CMD_IR_NAME), 0);
}

TEST (ReadOut, TextRulesOfTheEntries)
{
    DataLinkRig rig;
    rig.connectQuietly();
    // Old texts longer than the new ones, so leftover bytes would show.
    rig.globals.getTemplateNames().setName (2, "OLDOLDOLDOLD");
    rig.presets.findStyle (4)->setName ("XXXXXXXXXX");
    rig.modelUnit.sendAll ({
        // stops after the zero byte; the rest of the entry is cleared
        {CMD_TEMPLATE_NAMES, {0x00, 0x02, 'N', 'e', 'w', 0, 'j', 'u', 'n', 'k'}},
        // all ten bytes as they come, after an embedded zero too
        {CMD_STYLE_NAME, {0x00, 0x04, 'R', 'o', 0, 'k', 1, 2, 3, 4, 5, 6}},
        // 32 bytes, no terminator
        {CMD_IR_NAME, {0x00, 0x1E, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O',
                       'P',  'Q',  'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '0', '1', '2', '3', '4', '5'}},
    });
    rig.deliver();

    const std::uint8_t templ[12] = {'N', 'e', 'w'};
    // Compared over all 12 bytes, so everything past "New" must be zero.
    EXPECT_EQ (0, std::memcmp (rig.globals.getTemplateNames().textBytes (TemplateNameTable::names.at (2)), templ, 12));
    const std::uint8_t style[10] = {'R', 'o', 0, 'k', 1, 2, 3, 4, 5, 6};
    // The style keeps all ten raw bytes, embedded zero and low control bytes included, while its
    // name reads back as "Rok".
    EXPECT_EQ (0, std::memcmp (rig.presets.findStyle (4)->data(), style, 10));
    EXPECT_EQ (rig.presets.getStyleName (4), "Rok");
    // All 32 bytes become the name, with no terminator.
    EXPECT_EQ (rig.irs.getName (30), "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
}

TEST (ReadOut, IRNamesAloneEndAfterTheLastSlot)
{
    DataLinkRig rig;
    testsupport::EventRecorder heard (rig.engine);
    rig.connectQuietly();
    rig.unit.clearLog();
    rig.link.readOut.startIRNamesOnly();
    rig.deliver();

    // 50 IR name requests go out and no patch name requests.
    EXPECT_EQ (rig.unit.countReceived (CMD_IR_NAME), 50);
    EXPECT_EQ (rig.unit.countReceived (CMD_PATCH_NAME_SEQ), 0);
    EXPECT_EQ (rig.irs.getName (31), "Cab 1");
    // The IR-only flag is cleared and the link is idle, with the engine's and the unit's screens
    // both unlocked.
    EXPECT_FALSE (rig.link.readOut.irNamesOnlyRefresh());
    EXPECT_EQ (rig.engine.transmissionState(), TRANSMISSION_IDLE);
    EXPECT_FALSE (rig.engine.screenLocked());
    EXPECT_FALSE (rig.unit.screenLocked);
    // irNamesUpdated 0 1 must be followed at once by transferFinished.
    const auto tail = heard.events.indexOf ("irNamesUpdated 0 1");
    ASSERT_GE (tail, 0);
    EXPECT_EQ (heard.events[tail + 1], "transferFinished");
}
