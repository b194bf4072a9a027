#pragma once

#include "ir/IRFixtures.h"
#include "ir/model/LoadIRFile.h"
#include "simunit/ModelBulkStreams.h"
#include "simunit/RoadRig.h"

#include <optional>
#include <vector>

namespace irtest
{
// One IR file sent the way the editor sends it (as it stands, or converted
// off the owning thread first) to a simulated unit: what the unit stored in
// the slot, or nothing when the file was refused.
struct IRUploadRig
{
    IRUploadRig()
    {
        folder.createDirectory();
        simunit::storeUploadsInModel (rig.unitBulk, rig.model);
        connected = rig.connect();
    }
    ~IRUploadRig() { folder.deleteRecursively(); }

    std::optional<std::vector<std::int32_t>> upload (const juce::File& file, short slot = 5)
    {
        if (!connected)
            return std::nullopt;
        refused = false;
        rig.unit.clearLog();
        rig.model.irSamples[(size_t)slot].clear();
        auto& job = rig.link.jobs.irUpload();
        job.start (
            {slot}, {file}, [&job] { job.advance(); }, [] {});
        rig.link.jobs.beginUploadBatch();
        load.sendIRFileToDevice();
        // Until the names are read back and the screen is free, or refused.
        for (int i = 0; i < 3000 && !refused && (rig.unit.countReceived (CMD_IR_NAME) < 50 || rig.unit.screenLocked);
             ++i)
        {
            if (conversionsEnded (load) == OffThreadWork::Waited::running)
                return std::nullopt;
            rig.ticks (1);
        }
        rig.ticks (5);
        if (refused)
            return std::nullopt;
        return rig.model.irSamples[(size_t)slot];
    }

    juce::TemporaryFile folderName;
    juce::File folder = folderName.getFile();
    simunit::RoadRig rig;
    bool connected = false;
    bool refused = false;
    LoadIRFile load{rig.link.jobs.irUpload(), rig.link.bulk, rig.clock,
                    [this] (const juce::String&, bool pairSent, IRFileProblem)
                    {
                        rig.road.irFileUnusable (pairSent);
                        refused = true;
                    },
                    folder};
};
} // namespace irtest
