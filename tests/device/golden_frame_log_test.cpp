// The frames the simulated unit receives over one working session, with their
// times on the test clock, against the log checked in beside this test. Any
// change to what goes on the wire, or when, shows as the first line that
// differs. After an intended change, the new log is written to the test build
// folder (golden_frame_log.actual.txt) to be reviewed and copied over.
#include "patches/model/PresetImport.h"
#include "simunit/RoadRig.h"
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
        engine.exportReadActive = true;
        engine.exportReadList = patches;
        engine.exportReadIndex = 0;
        link.requests.requestPatchDownload (patches[0]);
    }

    void bigData_transmission_next() override
    {
        if (!engine.exportReadActive)
            return;
        if (auto* patch = link.stores.presets.findPatch (engine.exportReadList[(int)engine.exportReadIndex]))
            patch->setDataLoaded (true);
        ++engine.exportReadIndex;
        link.requests.requestPatchDownload (engine.exportReadList[(int)engine.exportReadIndex]);
    }

    MIDIMSGProcess& engine;
    DeviceDataLink& link;
};

juce::String hex (const ByteVector& bytes) { return juce::String::toHexString (bytes.data(), (int)bytes.size(), 0); }

juce::StringArray frameLog (const SimulatedUnit& unit, juce::int64 start)
{
    juce::StringArray lines;
    for (const auto& r : unit.receivedFrames())
        lines.add (juce::String (r.timeMs - start) + " " + (r.frame.format == formatRaw ? "R " : "N ") +
                   juce::String::toHexString ((juce::int64)r.frame.command).paddedLeft ('0', 8) + " " +
                   hex (r.frame.payload));
    return lines;
}

// A whole connection, an export read of three patches, an import of two files
// and a rename of a user IR, each run until it has settled.
juce::StringArray runSession (RoadRig& rig, const juce::File& folder)
{
    const auto start = rig.clock.now();
    // The end of an import asks which patch is current.
    rig.unit.onRequest (CMD_QUERY_CURRENT_PATCH,
                        [&rig] (const SimFrame&) { rig.modelUnit.sendCurrentPatch (rig.model.currentPatch); });

    EXPECT_TRUE (rig.connect());
    rig.ticks (10);

    ExportStandIn exporter (rig.engine, rig.link);
    exporter.start ({5, 9, 200});
    for (int i = 0; i < 200 && rig.shell.count ("exportPresetChoose") == 0; ++i)
        rig.ticks (1);
    EXPECT_EQ (rig.shell.count ("exportPresetChoose"), 1);
    rig.ticks (10);

    juce::Array<juce::File> files;
    for (int patch : {5, 9})
    {
        files.add (folder.getChildFile ("patch" + juce::String (patch) + ".prst"));
        EXPECT_TRUE (PresetFile::fromPatch (rig.presets.getPatch (patch), patch).save (files.getLast()).wasOk());
    }
    PresetImport import (rig.engine, rig.link);
    EXPECT_TRUE (import.startImport ({20, 21}, files));
    rig.ticks (100);
    EXPECT_EQ (rig.unitBulk.uploads.size(), 2u);

    EXPECT_TRUE (rig.link.irNames.rename (37, "Golden cab"));
    rig.ticks (10);

    EXPECT_TRUE (rig.unit.failures().empty());
    return frameLog (rig.unit, start);
}

struct TempFolder
{
    juce::File folder = juce::File::createTempFile ("golden");
    TempFolder() { folder.createDirectory(); }
    ~TempFolder() { folder.deleteRecursively(); }
};

// Compares with the checked-in log; names the first line that differs.
void expectGolden (const juce::StringArray& lines, const juce::String& actualName)
{
    const auto golden = testsupport::sourceResources().getSiblingFile ("tests/device/golden").getChildFile (goldenName);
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
    RoadRig rig;
    expectGolden (runSession (rig, temp.folder), "golden_frame_log.actual.txt");
}
