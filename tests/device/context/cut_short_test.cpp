// Upload batches cut short by a pulled cable: the shell hears which items the
// unit took, and once the unit is back its names agree with what it holds.
#include "ir/IRFixtures.h"
#include "ir/model/LoadIRFile.h"
#include "patches/model/PresetImport.h"
#include "simunit/RoadRig.h"
#include "support/TestSupport.h"

using namespace simunit;

namespace
{
// The road connected, the unit storing what it is sent; an IR upload or an
// import run as the editor runs them, until the unit has taken `taken` items.
struct CutRig : RoadRig
{
    CutRig()
    {
        storeUploadsInModel (unitBulk, model);
        EXPECT_TRUE (connect());
        unit.onRequest (CMD_QUERY_CURRENT_PATCH, [] (const SimFrame&) {});
        shell.events.clear();
    }

    juce::File write (const juce::String& name, const irtest::Bytes& bytes)
    {
        const auto f = temp.folder.getChildFile (name);
        irtest::writeBytes (f, bytes);
        return f;
    }

    void startIRUpload (const juce::Array<short>& slots, const juce::Array<juce::File>& files)
    {
        link.jobs.irUpload().start (
            slots, files,
            [this]
            {
                link.jobs.irUpload().advance();
                load.sendIRFileToDevice();
            },
            [this] { link.readOut.startIRNamesOnly(); });
        link.jobs.beginUploadBatch();
        load.sendIRFileToDevice();
    }

    // Exported from the unit's own patches, as the export writes them.
    juce::File exportPatch (int patch)
    {
        link.requests.requestPatchDownload (patch);
        EXPECT_TRUE (runUntilPresetsLoaded (shell.presetsLoaded + 1));
        auto file = temp.folder.getChildFile ("patch" + juce::String (patch) + ".prst");
        EXPECT_TRUE (PresetFile::fromPatch (presets.getPatch (patch), patch).save (file).wasOk());
        return file;
    }

    // The unit's ends of uploads are held and let through one at a time,
    // until the host has counted `taken` items as done.
    template <typename Job>
    bool runUntilTaken (const Job& job, int taken)
    {
        for (int i = 0; i < 3000 && job.delivered() < taken; ++i)
        {
            faults.releaseHeld();
            ticks (1);
        }
        return job.delivered() == taken;
    }

    // Every message of the unit held (the cable goes mid-upload), or only
    // the ends of its uploads (the unit takes an item whose end is lost).
    void holdUnitMessages (bool onlyUploadEnds)
    {
        faults.holds = nullptr;
        if (onlyUploadEnds)
            faults.holds = [] (const juce::MidiMessage& m)
            {
                const auto frame = SimFrameCodec::decode (m.getRawData(), m.getRawDataSize());
                return frame.has_value() && frame->command == CMD_BULK_END;
            };
        faults.holdHostward = true;
    }

    void pullCable()
    {
        unit.unplug();
        faults.dropHeld();
        faults.holdHostward = false;
        for (int i = 0; i < 40 && engine.getManager().fsm().getCurrentState() != MIDIUSBFsm::FSM_SEARCHING; ++i)
            ticks (1);
    }

    juce::String modelIRName (int entry) const
    {
        const auto& text = model.irNames[(size_t)entry];
        const auto end = std::find (text.begin(), text.end(), 0);
        return juce::String::fromUTF8 (reinterpret_cast<const char*> (text.data()), (int)(end - text.begin()));
    }

    juce::StringArray cuts() const
    {
        juce::StringArray found;
        for (const auto& e : shell.events)
            if (e.startsWith ("uploadCutShort"))
                found.add (e);
        return found;
    }

    testsupport::TempFolder temp;
    LoadIRFile load{link.jobs.irUpload(), link.bulk, clock, [] (const juce::String&, bool, IRFileProblem) {},
                    temp.folder};
    PresetImport import{engine, link};
};
} // namespace

TEST (CutShort, AnIRUploadToldWhichPairsTheUnitTookAndItsNamesComeBackRight)
{
    struct Case
    {
        const char* what;
        bool onlyUploadEnds;
        // The unit holds the second pair although its end never came.
        bool secondTaken;
    };
    const Case cases[] = {{"cut mid-upload", false, false}, {"the second pair's end lost", true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        CutRig rig;
        const auto original = rig.modelIRName (10);
        const juce::Array<juce::File> files{rig.write ("Alpha Cab.wav", irtest::unitFormatWav ({1, 2, 3})),
                                            rig.write ("Bright.wav", irtest::unitFormatWav ({4, 5, 6})),
                                            rig.write ("Closed.wav", irtest::unitFormatWav ({7, 8, 9}))};
        rig.holdUnitMessages (c.onlyUploadEnds);
        rig.startIRUpload ({2, 10, 49}, files);
        ASSERT_TRUE (rig.runUntilTaken (rig.link.jobs.irUpload(), 1));
        rig.pullCable();

        EXPECT_EQ (rig.cuts(), juce::StringArray ("uploadCutShort IR reached [Alpha Cab.wav -> User IR 3] not "
                                                  "[Bright.wav -> User IR 11|Closed.wav -> User IR 50]"));
        EXPECT_EQ (rig.shell.events.indexOf ("showDisconnected") + 1, rig.shell.events.indexOf (rig.cuts()[0]))
            << "told after the screens have gone: " << rig.shell.events.joinIntoString ("\n");
        EXPECT_FALSE (rig.link.jobs.uploadBatchActive());
        EXPECT_EQ (rig.modelIRName (10), c.secondTaken ? "Bright" : original);

        // Back again: the names the editor shows are the unit's.
        ASSERT_TRUE (rig.connect());
        EXPECT_EQ (rig.irs.getName (32), "Alpha Cab");
        EXPECT_EQ (rig.irs.getName (40), rig.modelIRName (10));
        EXPECT_EQ (rig.irs.getName (79), rig.modelIRName (49));
        EXPECT_NE (rig.irs.getName (79), "Closed");
    }
}

TEST (CutShort, APatchImportToldWhichFilesTheUnitTook)
{
    CutRig rig;
    const juce::Array<juce::File> files{rig.exportPatch (5), rig.exportPatch (6), rig.exportPatch (7)};
    rig.shell.events.clear();
    rig.holdUnitMessages (false);
    ASSERT_TRUE (rig.import.startImport ({120, 0, 299}, files));
    ASSERT_TRUE (rig.runUntilTaken (rig.link.jobs.import(), 2));
    rig.pullCable();

    EXPECT_EQ (rig.cuts(), juce::StringArray ("uploadCutShort import reached [patch5.prst -> P40-1|patch6.prst -> "
                                              "P00-1] not [patch7.prst -> P99-3]"));
    EXPECT_FALSE (rig.link.jobs.uploadBatchActive());
    EXPECT_EQ (rig.unitBulk.uploads.size(), 2u);
}

TEST (CutShort, NoBatchOrAFinishedOneIsNoCut)
{
    CutRig rig;
    rig.startIRUpload ({0}, {rig.write ("One.wav", irtest::unitFormatWav ({1, 2, 3}))});
    for (int i = 0; i < 3000 && (rig.link.jobs.uploadBatchActive() || rig.unit.screenLocked); ++i)
        rig.ticks (1);
    rig.pullCable();
    EXPECT_TRUE (rig.cuts().isEmpty()) << rig.shell.events.joinIntoString ("\n");
    EXPECT_EQ (rig.shell.count ("showDisconnected"), 1);
}

TEST (CutShort, TheAlertNamesBothLists)
{
    CutShortBatch cut;
    cut.kind = CutShortBatch::Kind::patchImport;
    cut.reached = {"a.prst -> P00-1", "b.prst -> P00-2"};
    EXPECT_EQ (cut.message(), "The patch import was cut short: the connection to the unit was lost.\n\n"
                              "Reached the unit:\na.prst -> P00-1\nb.prst -> P00-2\n\n"
                              "Not confirmed by the unit:\n(none)");
    cut.kind = CutShortBatch::Kind::irUpload;
    cut.notConfirmed = cut.reached;
    cut.reached.clear();
    EXPECT_EQ (cut.message(), "The IR upload was cut short: the connection to the unit was lost.\n\n"
                              "Reached the unit:\n(none)\n\n"
                              "Not confirmed by the unit:\na.prst -> P00-1\nb.prst -> P00-2");
}
