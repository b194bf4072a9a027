/*
 * Checks how the engine reacts to reports that a simulated unit sends unasked, and to a few
 * host-side requests: patch moves and swaps, the unit's lock, factory-reset phases, single-value
 * reports, raw text and status, template names, reloads, patch selection and user IR names. Each
 * case builds a fresh EventRig or reuses one. The model unit queues a report, deliver() runs it
 * through the link, and then the case checks the recorder's event strings and the stores. Because
 * every stored patch's volume holds its own index, reading volumes back shows which original patch
 * now sits at each position.
 */
#include "simunit/DataLinkRig.h"
#include "simunit/UnitCodes.h"

#include <gtest/gtest.h>

using simunit::DataLinkRig;
using testsupport::EventRecorder;

namespace
{
struct EventRig : DataLinkRig
{
    // The order matters. The quiet connect runs first, then the unit log and the recorded events
    // are cleared, so handshake traffic is never counted by a test. Then each of the numPatches
    // patches is tagged with its index as volume and marked loaded, so tests can see moves, and
    // the lock can be seen clearing the loaded marks.
    EventRig()
    {
        connectQuietly();
        unit.clearLog();
        heard.events.clear();
        for (int p = 0; p < PresetManager::numPatches; ++p)
        {
            presets.getPatch (p).set (PatchRecord::volume, p);
            presets.getPatch (p).setDataLoaded (true);
        }
    }
    // Returns the volume tag found at each position, which is the original index of the patch now
    // stored there; for example, after moving 2 to 5, positions {4, 5} give {5, 2}.
    std::vector<int> volumesAt (std::initializer_list<int> positions)
    {
        std::vector<int> v;
        for (int p : positions)
            v.push_back (presets.getPatch (p).get (PatchRecord::volume));
        return v;
    }
    // A default member initializer, so the recorder is listening before the constructor body runs;
    // this is why the body must clear whatever the connect recorded.
    testsupport::EventRecorder heard{engine};
};

} // namespace

// The first table case is worked like this: taking patch 2 out and putting it at 5 shifts patches
// 3, 4 and 5 down one place, so positions 1 to 6 hold 1, 3, 4, 5, 2, 6. A move onto itself changes
// nothing.
TEST (UnitEvents, MovesShiftThePatchesBetweenAndRefreshTheWholeList)
{
    struct Case
    {
        int from, to;
        std::vector<int> volumesAt1to6;
        int refreshes;
    };
    const Case cases[] = {
        {2, 5, {1, 3, 4, 5, 2, 6}, 3},
        {5, 2, {1, 5, 2, 3, 4, 6}, 0},
        {7, 7, {1, 2, 3, 4, 5, 6}, 0},
    };
    for (const auto& c : cases)
    {
        EventRig rig;
        rig.modelUnit.movePatch (c.from, c.to);
        rig.deliver();
        EXPECT_EQ (rig.volumesAt ({1, 2, 3, 4, 5, 6}), c.volumesAt1to6) << c.from << " -> " << c.to;
        EXPECT_EQ (rig.heard.count ("presetListItemChanged"), c.refreshes);
        // Comparing the total event count with the refresh count shows that a move raises no other
        // kind of event.
        EXPECT_EQ (rig.heard.events.size(), c.refreshes);
    }
    // A target beyond the list is the last place; the refreshes stop at
    // the list's end however far the unit says.
    for (int to : {400, 0xFFFF})
    {
        EventRig rig;
        // Both targets land at 299. Patches 11 to 299 each shift down one place and patch 10 ends
        // last, so positions 10 to 299 are refreshed, which is 290 entries.
        rig.modelUnit.movePatch (10, to);
        rig.deliver();
        EXPECT_EQ (rig.volumesAt ({9, 10, 298, 299}), (std::vector<int>{9, 11, 299, 10}));
        EXPECT_EQ (rig.heard.count ("presetListItemChanged"), 290) << to;
        // The moved patch keeps the loaded mark the rig gave it.
        EXPECT_TRUE (rig.presets.getPatch (299).isDataLoaded());
    }
    // A source outside the list moves nothing and refreshes nothing.
    EventRig rig;
    // Sent raw in nibble format, so no helper can check the numbers. Read as two 16-bit values,
    // this payload is 300 then 302, and both lie past the last index, 299.
    rig.unit.send (simunit::formatNibble, simunit::code::patchMove, {0x01, 0x2C, 0x01, 0x2E});
    rig.deliver();
    EXPECT_EQ (rig.heard.count ("presetListItemChanged"), 0);
}

TEST (UnitEvents, SwapsExchangeTwoPatchesAndRefreshBoth)
{
    EventRig rig;
    // Only the first swap is inside the list; the other two each name 300, so they must leave
    // every patch where it was.
    rig.modelUnit.swapPatches (3, 8);
    rig.modelUnit.swapPatches (3, 300);
    rig.modelUnit.swapPatches (300, 3);
    rig.deliver();
    // Positions 3 and 8 now hold each other's tags, and 299 is untouched by the refused swaps.
    EXPECT_EQ (rig.volumesAt ({3, 8, 299}), (std::vector<int>{8, 3, 299}));
    // A refresh names a list entry, so one outside the list is not sent; a
    // swap that did not happen refreshes only the first.
    EXPECT_EQ (rig.heard.events, juce::StringArray ({"presetListItemChanged 0 3", "presetListItemChanged 0 8",
                                                     "presetListItemChanged 0 3"}));
}

TEST (UnitEvents, TheUnitsLockMarksEveryPatchUnloadedOnlyWhenNothingElseHoldsIt)
{
    struct Case
    {
        const char* situation;
        std::function<void (EventRig&)> arrange;
        bool locks;
    };
    // Only the idle case may lock. Each other case first puts the engine into one state that holds
    // off the lock: a transfer being received, a held screen, a handshake not finished, or a lock
    // already in place.
    const Case cases[] = {
        {"idle", [] (EventRig&) {}, true},
        {"transfer", [] (EventRig& r) { r.engine.setTransmissionStateValue (TRANSMISSION_RECEIVING); }, false},
        {"screen held", [] (EventRig& r) { r.engine.setDeviceScreenLocked (1, true); }, false},
        {"no handshake", [] (EventRig& r) { r.engine.setHandshakeState (HandshakeState::waiting); }, false},
        {"already locked", [] (EventRig& r) { r.engine.setDeviceLocked (LockState::locked); }, false},
    };
    for (const auto& c : cases)
    {
        EventRig rig;
        c.arrange (rig);
        rig.modelUnit.send ({simunit::code::deviceLocked, {}});
        rig.deliver();
        EXPECT_EQ (rig.heard.count ("lockScreenListener"), c.locks ? 1 : 0) << c.situation;
        // Patch 150 was marked loaded by the rig, so the mark is cleared only where the lock took
        // effect.
        EXPECT_EQ (rig.presets.getPatch (150).isDataLoaded(), !c.locks) << c.situation;
        // The engine ends up locked either because the report locked it or because the case had
        // already locked it.
        EXPECT_EQ (rig.engine.deviceLocked() == LockState::locked,
                   c.locks || juce::String (c.situation) == "already locked");
    }
}

TEST (UnitEvents, AFactoryResetRestartsTheReadOutAsARegisteredRequest)
{
    EventRig rig;
    // This is phase 1, with payload 0x0001. It raises the listener with 0 and leaves the stored
    // patches loaded.
    rig.modelUnit.send ({CMD_FACTORY_RESET, {0x00, 0x01}});
    rig.deliver();
    EXPECT_EQ (rig.heard.events, juce::StringArray ("resetFactoryListener 0"));
    EXPECT_TRUE (rig.presets.getPatch (0).isDataLoaded());

    // The first reply of the restarted read-out is lost: it is asked for again.
    rig.unit.scheduleFaults ({simunit::FrameFault::none, simunit::FrameFault::drop});
    rig.engine.setDeviceLocked (LockState::locked); // a reset passes the unit's lock
    // Phase 0 raises the listener with 1, clears every loaded mark, locks the unit's screen, and
    // starts the read-out by requesting template names with the resend timer running.
    rig.modelUnit.send ({CMD_FACTORY_RESET, {0x00, 0x00}});
    rig.deliver();
    EXPECT_TRUE (rig.heard.events.contains ("resetFactoryListener 1"));
    EXPECT_FALSE (rig.presets.getPatch (0).isDataLoaded());
    EXPECT_TRUE (rig.unit.screenLocked);
    EXPECT_EQ (rig.engine.lastRequestCommand(), CMD_TEMPLATE_NAMES);
    EXPECT_TRUE (rig.engine.isTimerRunning (MIDIMSGProcess::TIMER_REQUEST_RESEND));

    // Unlocking lets the read-out go on; after two ticks the counts show that it asked for the
    // template names again and read all 300 patch names.
    rig.engine.setDeviceLocked (LockState::unlocked);
    rig.ticks (2);
    EXPECT_EQ (rig.unit.countReceived (CMD_TEMPLATE_NAMES), 2 + 9);
    EXPECT_EQ (rig.unit.countReceived (CMD_PATCH_NAME_SEQ), 300);
    EXPECT_EQ (rig.unit.countReceived (CMD_SCREEN_LOCK), 1);

    // Other phases do nothing.
    rig.heard.events.clear();
    // Phase 2 falls outside the phases handled above.
    rig.modelUnit.send ({CMD_FACTORY_RESET, {0x00, 0x02}});
    rig.deliver();
    EXPECT_TRUE (rig.heard.events.isEmpty());
}

TEST (UnitEvents, SingleReportsTellTheirListeners)
{
    struct Case
    {
        simunit::Report report;
        juce::StringArray told;
    };
    // Worked values, reading each pair of bytes as one 16-bit value. 0x0005 selects patch 5, while
    // 0x012C (300) is out of range and tells no one. 0xFFF6 is signed -10 and 0x0032 is 50, for
    // chain nodes 0 and 1; the 3000 report feeds nodes 2 and 3. A save of 0x002A is patch 42, and
    // a save of 0xFFFF is ignored. Overload 1 and 2 map to 1 and 0, and 3 tells no one. The DSP
    // usage value comes from the last two bytes, 0x012C, whatever the first two are. The short
    // algorithm report is ignored.
    const std::vector<Case> cases{
        {{CMD_QUERY_CURRENT_PATCH, {0x00, 0x05}}, {"currentPresetNumberChanged 5", "dataRequestStateChanged 0 [] []"}},
        {{CMD_QUERY_CURRENT_PATCH, {0x01, 0x2C}}, {}},
        {{simunit::code::patch2F00, {0xFF, 0xF6, 0x00, 0x32}},
         {"chainNodeValueChanged 0 -10", "chainNodeValueChanged 1 50"}},
        {{simunit::code::patch3000, {0x00, 0x01, 0x00, 0x02}},
         {"chainNodeValueChanged 2 1", "chainNodeValueChanged 3 2"}},
        {{CMD_SAVE_PATCH, {0x00, 0x2A}}, {"presetSaved 42"}},
        {{CMD_SAVE_PATCH, {0xFF, 0xFF}}, {}},
        {{simunit::code::dspOverload, {0x00, 0x01}}, {"dspOverloadListener 1"}},
        {{simunit::code::dspOverload, {0x00, 0x02}}, {"dspOverloadListener 0"}},
        {{simunit::code::dspOverload, {0x00, 0x03}}, {}},
        {{simunit::code::dspUsage, {0x12, 0x34, 0x00, 0x00, 0x01, 0x2C}}, {"dspUsageChanged 300"}},
        {{simunit::code::dspUsage, {0xAB, 0xCD, 0x00, 0x00, 0x01, 0x2C}}, {"dspUsageChanged 300"}},
        {{CMD_ALGORITHM_STATE, {0x00, 0x0A, 0x00, 0x00, 0x07, 0x00, 0x01}}, {"algorithmStateChanged 1 0a000007 1"}},
        {{CMD_ALGORITHM_STATE, {0x00, 0x0A, 0x00}}, {}},
    };
    // One rig serves every case, so events are cleared before each report to keep cases apart.
    EventRig rig;
    for (const auto& c : cases)
    {
        rig.heard.events.clear();
        rig.modelUnit.send (c.report);
        rig.deliver();
        EXPECT_EQ (rig.heard.events, c.told) << std::hex << c.report.code;
    }
    // An upload batch takes the current patch number itself.
    rig.link.jobs.beginUploadBatch();
    rig.heard.events.clear();
    rig.modelUnit.send ({CMD_QUERY_CURRENT_PATCH, {0x00, 0x05}});
    rig.deliver();
    EXPECT_TRUE (rig.heard.events.isEmpty());
}

TEST (UnitEvents, DeviceTextAndStatusAreReadRaw)
{
    EventRig rig;
    // The first byte is carried to the event as a number. The text keeps 'A', 'b' and 'c', drops
    // the 9 and the '~', and stops at the zero byte, so 'z' is never read.
    rig.modelUnit.sendRawPayload (simunit::code::deviceText, {3, 'A', 9, 'b', '~', 'c', 0, 'z'});
    rig.modelUnit.sendRawPayload (simunit::code::deviceText, {7, 'e', 'n', 'd'});
    // An empty payload raises no event at all.
    rig.modelUnit.sendRawPayload (simunit::code::deviceText, {});
    // 16 framing bytes around the payload.
    rig.modelUnit.sendRawPayload (simunit::code::deviceStatus, {1, 2, 3});
    rig.modelUnit.sendRawPayload (simunit::code::deviceStatus, {1, 2});
    rig.deliver();
    // The three-byte status raises the full event and the two-byte one the short event; each
    // carries the whole message length.
    EXPECT_EQ (rig.heard.events, juce::StringArray ({"deviceTextReceived [Abc] 3", "deviceTextReceived [end] 7",
                                                     "deviceStatusReceived 19", "deviceStatusShortReceived 18"}));
}

TEST (UnitEvents, ASingleTemplateNameReplacesItsEntry)
{
    EventRig rig;
    // A twelve-byte old name fills the entry, so the check below shows that the new name clears
    // every byte it does not use.
    rig.globals.getTemplateNames().setName (6, "OldUserName!");
    // Entry 6 gets "My" and nothing after its terminator. Entry 0x0A also has a terminator. Entry
    // 7's name "Cut" has no terminator, and entry 7 stays empty.
    rig.modelUnit.sendAll ({{CMD_TEMPLATE_NAMES_ONE, {0x00, 0x06, 'M', 'y', 0, 'x'}},
                            {CMD_TEMPLATE_NAMES_ONE, {0x00, 0x0A, 'B', 'a', 'd', 0}},
                            {CMD_TEMPLATE_NAMES_ONE, {0x00, 0x07, 'C', 'u', 't'}}});
    rig.deliver();
    // Only 'M' and 'y' followed by ten zero bytes count as a match, so any leftover byte from
    // "OldUserName!" or the trailing 'x' fails the test.
    const std::uint8_t expected[12] = {'M', 'y'};
    EXPECT_EQ (0,
               std::memcmp (rig.globals.getTemplateNames().textBytes (TemplateNameTable::names.at (6)), expected, 12));
    EXPECT_EQ (rig.globals.getTemplateNames().getName (7), "");
    EXPECT_TRUE (rig.heard.events.isEmpty());
    // A single name report neither tells the listeners nor starts a request that needs resending.
    EXPECT_FALSE (rig.engine.isTimerRunning (MIDIMSGProcess::TIMER_REQUEST_RESEND));
}

TEST (UnitEvents, AReloadRequestsTheCurrentPatchAgain)
{
    EventRig rig;
    rig.presets.makeCurrent (123);
    rig.modelUnit.send ({simunit::code::reloadCurrentPatch, {}});
    rig.deliver();
    // The reload asks for the current patch, 123, whose index goes out as four nibbles: 123 is
    // 0x007B, so the bytes are 0, 0, 7, 11.
    EXPECT_EQ (rig.modelUnit.patchDataRequests, std::vector<int>{123});
    EXPECT_EQ (rig.engine.lastRequestPayload(), SysEx::Bytes ({0, 0, 7, 11}));
    // The store records which patch the coming data belongs to, and the engine is marked as
    // receiving patch data.
    EXPECT_EQ (rig.presets.getRequestedPatch(), 123);
    EXPECT_EQ (rig.engine.transmissionState(), TRANSMISSION_RECEIVING);
    EXPECT_EQ (rig.engine.transmissionType(), TRANSMISSION_PATCH_DATA);
}

TEST (PatchRequests, SelectingALoadedPatchTellsTheViewsAndAnUnloadedOneIsRequested)
{
    EventRig rig;
    rig.presets.getPatch (299).setDataLoaded (false);
    rig.presets.getPatch (299).setText (PatchRecord::name, "Last");

    // Patch 4 is already loaded, so selecting it copies it straight into the edit buffer (volume
    // 4) and requests nothing from the unit.
    ASSERT_TRUE (rig.link.requests.selectPatch (4));
    EXPECT_EQ (rig.heard.events, juce::StringArray ({"presetWillChange", "currentPresetUpdated"}));
    EXPECT_EQ (rig.model.currentPatch, 4);
    EXPECT_EQ (rig.presets.getEditBuffer().get (PatchRecord::volume), 4);
    EXPECT_TRUE (rig.modelUnit.patchDataRequests.empty());

    rig.heard.events.clear();
    // Patch 299 is unloaded. Views hear only that the preset will change, the buffer takes the
    // stored name, and a download is requested: 299 is 0x012B, so nibbles 0, 1, 2, 11, with the
    // resend timer armed.
    ASSERT_TRUE (rig.link.requests.selectPatch (299));
    EXPECT_EQ (rig.heard.events, juce::StringArray ("presetWillChange"));
    EXPECT_EQ (rig.model.currentPatch, 299);
    EXPECT_EQ (rig.presets.getEditBuffer().getName(), "Last");
    EXPECT_EQ (rig.modelUnit.patchDataRequests, std::vector<int>{299});
    EXPECT_EQ (rig.engine.lastRequestPayload(), SysEx::Bytes ({0, 1, 2, 11}));
    EXPECT_TRUE (rig.engine.isTimerRunning (MIDIMSGProcess::TIMER_REQUEST_RESEND));

    // Indexes past either end are refused, and the current patch stays 299.
    EXPECT_FALSE (rig.link.requests.selectPatch (300));
    EXPECT_FALSE (rig.link.requests.requestPatchDownload (-1));
    EXPECT_EQ (rig.presets.getCurrentPatch(), 299);
}

TEST (UserIRNames, RenameAndDeleteTellTheUnitTheStoreAndTheSlotsViews)
{
    EventRig rig;
    // Slot 31 maps to entry 1 of the model's list (slot minus 30). The name is zero-padded to 32
    // bytes in the store and in the frame; the payload is 34 bytes with the slot, 0x1F, at offset
    // 1.
    ASSERT_TRUE (rig.link.irNames.rename (31, "Clean"));
    rig.deliver();
    const std::uint8_t clean[32] = {'C', 'l', 'e', 'a', 'n'};
    EXPECT_EQ (0, std::memcmp (rig.irs.findSlot (31)->data(), clean, 32));
    EXPECT_EQ (rig.model.irNames[1], simunit::Text (clean, clean + 32));
    auto frames = rig.unit.receivedFrames();
    ASSERT_EQ (frames.size(), 1u);
    EXPECT_EQ (frames[0].frame.payload.size(), 34u);
    EXPECT_EQ (frames[0].frame.payload[1], 0x1F);

    // A longer name is clipped to the 32 bytes both sides keep: the payload
    // stays 34 bytes and the unit holds what the store holds.
    const juce::String longName ("0123456789012345678901234567890123456789");
    rig.link.irNames.rename (79, longName);
    rig.deliver();
    EXPECT_EQ (rig.irs.getName (79), longName.substring (0, 32));
    EXPECT_EQ (rig.unit.receivedFrames().back().frame.payload.size(), 34u);
    // Slot 79 is entry 49, the last one.
    EXPECT_EQ (rig.model.irNames[49],
               simunit::Text (rig.irs.findSlot (79)->data(), rig.irs.findSlot (79)->data() + 32));

    // Clearing the log here leaves only the delete's frame to be checked.
    rig.unit.clearLog();
    ASSERT_TRUE (rig.link.irNames.remove (42));
    // Deleting slot 42 restores its default name, numbered slot minus 29. The unit gets one delete
    // frame whose payload is the slot, 0x002A.
    EXPECT_EQ (rig.irs.getName (42), "User IR 13");
    frames = rig.unit.receivedFrames();
    ASSERT_EQ (frames.size(), 1u);
    EXPECT_EQ (frames[0].frame.command, CMD_IR_DELETE);
    EXPECT_EQ (frames[0].frame.payload, (simunit::ByteVector{0x00, 0x2A}));

    // User IR slots run from 30 to 79, so 29 and 80 are refused and send nothing.
    EXPECT_FALSE (rig.link.irNames.rename (29, "x"));
    EXPECT_FALSE (rig.link.irNames.remove (80));
    // Each accepted change, rename or delete, raises one update naming its slot; the refused ones
    // raise none.
    EXPECT_EQ (rig.heard.events,
               juce::StringArray ({"irNamesUpdated 31 0", "irNamesUpdated 79 0", "irNamesUpdated 42 0"}));
}
