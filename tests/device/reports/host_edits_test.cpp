/*
 * Checks that each HostEdits call, and a few link calls, performs its edit and raises its listener
 * events once, placed after the frames the call puts on the wire. Timeline merges the simulated
 * unit's received frames with the EventRecorder's lines into one list, writing out pending frames
 * whenever an event arrives, so the order can be seen. Each case runs on a fresh DataLinkRig with
 * patch 7 current. The events heard at once are compared first; then the clock's pending work runs
 * and its first events are compared with the posted list. The second test checks the store and
 * link state that the calls change.
 */
#include "device/reports/HostEdits.h"
#include "device/reports/PatchReports.h"
#include "simunit/DataLinkRig.h"
#include "simunit/UnitCodes.h"

#include <gtest/gtest.h>

namespace
{
// The events in the order heard, with the frames the unit received before
// each ("> " and the command), so an event's place among the frames shows.
struct Timeline : public MIDIListener
{
    // Registers as a listener and clears the unit's frame log, so index 0 of receivedFrames is the
    // first frame sent after construction and seen can start at 0; frames from connecting never
    // appear.
    Timeline (simunit::DataLinkRig& r) : rig (r)
    {
        rig.engine.addListener (this);
        rig.unit.clearLog();
    }
    ~Timeline() override { rig.engine.removeListener (this); }

    // Heard before the recorder, which writes the event's own line next.
#define LUMORA_TIMELINE_EVENT(event, delivery, parameters, arguments)                                                  \
    void event parameters override { framesSoFar(); }
    // Expands to one override per listener event; each only writes out the frames received so far,
    // so they land in the list before the recorder adds the event's own line.
    LUMORA_MIDI_LISTENER_EVENTS (LUMORA_TIMELINE_EVENT)
#undef LUMORA_TIMELINE_EVENT

    juce::StringArray lines()
    {
        // Writes out frames sent after the last event, which no override would otherwise add.
        framesSoFar();
        return heard.events;
    }

    // Appends a "> " line for every frame from index seen onward and advances seen, so each frame
    // is written once however many events arrive between frames.
    void framesSoFar()
    {
        const auto frames = rig.unit.receivedFrames();
        for (; seen < frames.size(); ++seen)
            heard.events.add ("> " + testsupport::hexCode (frames[seen].frame.command));
    }

    simunit::DataLinkRig& rig;
    size_t seen = 0;
    // Declared after rig because it is built from rig.engine; members initialise in declaration
    // order, so the reference must be bound first.
    testsupport::EventRecorder heard{rig.engine};
};

// Builds the same text framesSoFar writes, so expected frame lines compare as plain strings.
juce::String frame (std::uint32_t command) { return "> " + testsupport::hexCode (command); }

// A patch name as the unit keeps it: 16 bytes, zero-padded.
std::vector<std::uint8_t> storedName (const char* name)
{
    // Sixteen zero bytes; the loop copies characters until the terminating zero or the sixteenth
    // byte, so "Lead" fills bytes 0 to 3 and leaves 12 zeros, and a longer name is cut at 16 with
    // no terminator.
    std::vector<std::uint8_t> bytes (16, 0);
    for (size_t i = 0; name[i] != 0 && i < bytes.size(); ++i)
        bytes[i] = (std::uint8_t)name[i];
    return bytes;
}

// Shared second text, expected inside the dataRequestStateChanged lines of the batch and
// patches-moved cases.
const juce::String batchText = "Processing patch data.";
} // namespace

// Each call the views and models edit through does the edit and raises its
// events itself, once each, after the frames that precede them on the wire.
TEST (HostEdits, EachEditRaisesItsEventsAfterItsFrames)
{
    namespace code = simunit::code;
    using Notice = HostEdits::Notice;
    const auto lead = storedName ("Lead");
    struct Case
    {
        const char* name;
        std::function<void (simunit::DataLinkRig&, HostEdits&)> edit;
        juce::StringArray now, posted;
    };
    // Each case gives the lines expected at once, frames and events interleaved, and then the
    // events expected once the clock runs; patch 7 is current, hence the 7 in the rename cases.
    const Case cases[] = {
        {"one request",
         [] (auto&, auto& e) { e.send (PatchCommands::tempo (120)); },
         {frame (code::patchTempo), "presetEdited 1"},
         {}},
        {"requests of one edit",
         [] (auto&, auto& e) {
             // Both requests reach the unit before the single presetEdited event.
             e.send (std::vector<Request>{PatchCommands::tempo (90), PatchCommands::volume (50)});
         },
         {frame (code::patchTempo), frame (code::patchVolume), "presetEdited 1"},
         {}},
        {"edit sent before", [] (auto&, auto& e) { e.edited(); }, {"presetEdited 1"}, {}},
        {"rename now",
         [&] (auto&, auto& e) { e.renameCurrent (lead, Notice::now); },
         {frame (code::patchName), "presetListItemChanged 0 7"},
         {}},
        {"rename posted",
         [&] (auto&, auto& e) { e.renameCurrent (lead, Notice::posted); },
         {frame (code::patchName)},
         {"presetListItemChanged 0 7"}},
        {"save as",
         [&] (auto&, auto& e) { e.saveCurrentAs (12, lead); },
         {frame (code::savePatch), "presetSaved 12", "currentPresetUpdated", frame (code::patchName),
          "presetListItemChanged 0 12", "presetEdited 0"},
         {}},
        {"batch",
         [] (auto&, auto& e) { e.holdScreenForBatch ("Deleting...", batchText); },
         {"dataRequestStateChanged 1 [Deleting...] [" + batchText + "]", frame (code::screenLock)},
         {}},
        {"one patch moved",
         [] (auto&, auto& e) { e.patchesMoved (false, "Updating...", batchText); },
         {"currentPresetUpdated"},
         {}},
        {"patches moved",
         [] (auto&, auto& e) { e.patchesMoved (true, "Updating...", batchText); },
         {"currentPresetUpdated", "dataRequestStateChanged 1 [Updating...] [" + batchText + "]",
          frame (code::queryCurrentPatch)},
         {}},
        {"list rebuilt", [] (auto&, auto& e) { e.patchListRebuilt(); }, {"presetListItemChanged 1 0"}, {}},
        {"current patch shown",
         [] (auto&, auto& e) { e.currentPatchShown (Notice::now); },
         {"currentPresetUpdated"},
         {}},
        {"current patch shown later",
         [] (auto&, auto& e) { e.currentPatchShown (Notice::posted); },
         {},
         {"currentPresetUpdated"}},
        {"settings read ended",
         [] (auto&, auto& e) { e.settingsReadEnded(); },
         {"presetEdited 0", frame (code::screenLock)},
         {}},
        {"factory reset", [] (auto&, auto& e) { e.factoryResetBegun(); }, {"presetEdited 0"}, {}},
        {"meters cleared",
         [] (auto& r, auto&) { r.link.unitEvents.clearMeters(); },
         {"chainNodeValueChanged 0 0", "chainNodeValueChanged 1 0", "chainNodeValueChanged 2 0",
          "chainNodeValueChanged 3 0"},
         {}},
        {"export write",
         [] (auto& r, auto&) { r.link.startExportWrite(); },
         {"progressTextChanged 2 [Exporting...]"},
         {}},
        {"export written", [] (auto& r, auto&) { r.link.exportWritten(); }, {"transferFinished"}, {}},
        {"import declined", [] (auto& r, auto&) { r.link.importDeclined(); }, {"transferFinished"}, {}},
        {"names read back",
         [] (auto& r, auto&) {
             // At once the read locks the screen, asks for the first of the three names and
             // reports progress 0 of 2; later names are not expected here.
             r.link.patchReports.startPartialNameRead ({5, 9, 12});
         },
         {frame (code::screenLock), frame (code::patchName), "transferProgress 0 2"},
         {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh rig per case keeps one case's frames, events and edit state out of the next.
        simunit::DataLinkRig rig;
        rig.connectQuietly();
        rig.presets.makeCurrent (7);
        HostEdits edits (rig.engine, rig.presets);
        // Built last, after connecting and making 7 current, so its list holds only what the
        // case's call produces.
        Timeline timeline (rig);

        c.edit (rig, edits);
        // Compares every line produced before the clock runs, joined so a mismatch shows the whole
        // sequence.
        EXPECT_EQ (timeline.lines().joinIntoString (" | "), c.now.joinIntoString (" | "));
        // The posted ones come first once the clock runs.
        timeline.heard.events.clear();
        rig.clock.runPending();
        juce::StringArray first;
        // Only the first posted.size() events are checked and later ones are ignored; a missing
        // event reads as an empty string from juce::StringArray::operator[], so the compare fails.
        for (int i = 0; i < c.posted.size(); ++i)
            first.add (timeline.heard.events[i]);
        EXPECT_EQ (first.joinIntoString (" | "), c.posted.joinIntoString (" | "));
    }
}

// What the calls write besides the events.
TEST (HostEdits, TheCallsKeepTheStoresInStep)
{
    // One rig runs through all four calls, so each check sees the state left by the calls before
    // it.
    simunit::DataLinkRig rig;
    rig.connectQuietly();
    rig.presets.makeCurrent (7);
    HostEdits edits (rig.engine, rig.presets);

    // Renaming the current patch writes both the edit buffer and the stored patch 7.
    edits.renameCurrent (storedName ("Lead"), HostEdits::Notice::now);
    EXPECT_EQ (rig.presets.getEditBuffer().getName(), "Lead");
    EXPECT_EQ (rig.presets.getPatch (7).getName(), "Lead");

    // Set first so that factoryResetBegun visibly clears it.
    rig.presets.setCurrentPatchEdited (true);
    edits.factoryResetBegun();
    EXPECT_TRUE (rig.presets.hasFactoryResetOccurred());
    EXPECT_FALSE (rig.presets.isCurrentPatchEdited());

    rig.link.startExportWrite();
    // Starting an export write marks the next patch download as quiet.
    EXPECT_TRUE (rig.link.requests.quietNextPatchDownload());

    rig.engine.setDeviceLocked (LockState::locked);
    // Created just before reload so that only reload's events are recorded: a single presetEdited
    // with true, while the engine ends unlocked and the unit's screen locked.
    testsupport::EventRecorder heard (rig.engine);
    rig.link.readOut.reload();
    EXPECT_EQ (rig.engine.deviceLocked(), LockState::unlocked);
    EXPECT_TRUE (rig.unit.screenLocked);
    EXPECT_EQ (heard.events, juce::StringArray ("presetEdited 1"));
}
