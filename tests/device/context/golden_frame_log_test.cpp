// The frames the simulated unit receives over one working session, with their
// times on the test clock, against the log checked in beside this test. Any
// change to what goes on the wire, or when, shows as the first line that
// differs. After an intended change, the new log is written to the test build
// folder (golden_frame_log.actual.txt) to be reviewed and copied over.
#include "patches/model/PresetImport.h"
#include "simunit/RoadRig.h"
#include "support/Hex.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace simunit;

namespace
{
constexpr const char* goldenName = "golden_frame_log.txt";

// The export window's part of an export read: each patch that arrives is
// marked loaded and the next one is asked for.
struct ExportStandIn : MIDIListener
{
    ExportStandIn (MIDIMSGProcess& e, DeviceDataLink& l) : engine (e), link (l) { engine.addListener (this); }
    ~ExportStandIn() override { engine.removeListener (this); }

    void start (const juce::Array<short>& patches)
    {
        link.jobs.fetch().start (patches, [this] { ++ended; });
        link.requests.requestPatchDownload (patches[0]);
    }

    void bigData_transmission_next() override
    {
        auto& fetch = link.jobs.fetch();
        if (!fetch.active())
            return;
        if (auto* patch = link.stores.presets.findPatch (fetch.currentPatch()))
            patch->setDataLoaded (true);
        link.requests.requestPatchDownload (fetch.advance());
    }

    MIDIMSGProcess& engine;
    DeviceDataLink& link;
    int ended = 0;
};

juce::StringArray frameLog (const SimulatedUnit& unit, juce::int64 start)
{
    juce::StringArray lines;
    for (const auto& r : unit.receivedFrames())
        lines.add (juce::String (r.timeMs - start) + " " + (r.frame.format == formatRaw ? "R " : "N ") +
                   testsupport::hexCode (r.frame.command) + " " +
                   testsupport::hexBytes (r.frame.payload).toLowerCase());
    return lines;
}

// The unit's side of a session: a simulated unit with varied data of its
// own, serving every download from its model.
struct UnitSide
{
    explicit UnitSide (Scheduler& clock) : unit (clock)
    {
        model.fillVaried();
        // The curve values the log was recorded with (its data, not the
        // program, decides these bytes).
        for (auto& patch : model.patches)
            for (int j = 0; j < 4; ++j)
                patch.expCurve[(size_t)j] = floatBits ((float)(j % 3));
        model.editBuffer = model.patches[0];
        serveDownloadsFromModel (bulk, model);
        // The end of an import asks which patch is current.
        unit.onRequest (CMD_QUERY_CURRENT_PATCH,
                        [this] (const SimFrame&) { modelUnit.sendCurrentPatch (model.currentPatch); });
    }

    SimulatedUnit unit;
    UnitModel model;
    ModelUnit modelUnit{unit, model};
    SimBulkTransfers bulk{unit};
};

// The program's side, built as the application builds it, behind a tap that
// can be moved to another unit.
struct Session
{
    Session() { shell.road = &device.getRoad(); }

    void ticks (int count) { clock.advance (count * MIDIManager::tickIntervalMs); }

    // A whole connection, an export read of three patches, an import of two
    // files and a rename of a user IR, each run until it has settled.
    juce::StringArray run (const juce::File& folder)
    {
        const auto start = clock.now();
        auto& presets = device.getPresets();
        auto& link = device.getLink();

        side->unit.plugIn();
        for (int i = 0; i < 100 && shell.presetsLoaded == 0; ++i)
            ticks (1);
        EXPECT_EQ (shell.presetsLoaded, 1);
        ticks (10);

        ExportStandIn exporter (device.getEngine(), link);
        exporter.start ({5, 9, 200});
        for (int i = 0; i < 200 && exporter.ended == 0; ++i)
            ticks (1);
        EXPECT_EQ (exporter.ended, 1);
        ticks (10);

        juce::Array<juce::File> files;
        for (int patch : {5, 9})
        {
            files.add (folder.getChildFile ("patch" + juce::String (patch) + ".prst"));
            EXPECT_TRUE (PresetFile::fromPatch (presets.getPatch (patch), patch).save (files.getLast()).wasOk());
        }
        PresetImport import (device.getEngine(), link);
        EXPECT_TRUE (import.startImport ({20, 21}, files));
        ticks (100);
        EXPECT_EQ (side->bulk.uploads.size(), 2u);

        EXPECT_TRUE (link.irNames.rename (37, "Golden cab"));
        ticks (10);

        EXPECT_TRUE (side->unit.failures().empty());
        return frameLog (side->unit, start);
    }

    // The unit goes away and the context starts again, as just built, with
    // a fresh unit behind the port.
    void resetWithFreshUnit()
    {
        side->unit.unplug();
        ticks (5);
        device.reset();
        shell.clear();
        auto fresh = std::make_unique<UnitSide> (clock);
        tap.setInner (fresh->unit);
        side = std::move (fresh);
    }

    ManualScheduler clock;
    std::unique_ptr<UnitSide> side = std::make_unique<UnitSide> (clock);
    TapTransport tap{side->unit};
    testsupport::ShellStandIn shell{clock};
    DeviceContext device{tap, clock, &shell};
};

using TempFolder = testsupport::TempFolder;

// Compares with the checked-in log; names the first line that differs.
void expectGolden (const juce::StringArray& lines, const juce::String& actualName)
{
    const auto golden =
        testsupport::sourceResources().getSiblingFile ("tests/device/context/golden").getChildFile (goldenName);
    const auto actual = testsupport::binaryDir().getChildFile (actualName);
    actual.replaceWithText (lines.joinIntoString ("\n") + "\n");

    juce::StringArray expected;
    expected.addLines (golden.loadFileAsString());
    expected.removeEmptyStrings();
    ASSERT_FALSE (expected.isEmpty()) << "no golden log at " << golden.getFullPathName();

    for (int i = 0; i < juce::jmax (expected.size(), lines.size()); ++i)
        if (expected[i] != lines[i])
        {
            ADD_FAILURE() << "frame log differs first at line " << (i + 1) << "\n  expected: " << expected[i]
                          << "\n  actual:   " << lines[i] << "\n(whole log in " << actual.getFullPathName() << ")";
            return;
        }
}
} // namespace

TEST (GoldenFrameLog, AWholeSessionSendsTheRecordedFrames)
{
    TempFolder temp;
    Session session;
    expectGolden (session.run (temp.folder), "golden_frame_log.actual.txt");
}

// A context reset after a whole session behaves as a freshly built one.
TEST (GoldenFrameLog, AResetContextSendsTheSameFramesAsAFreshOne)
{
    TempFolder first, second;
    Session session;
    session.run (first.folder);
    session.resetWithFreshUnit();
    expectGolden (session.run (second.folder), "golden_frame_log.after_reset.txt");
}
