/*
 * Builds, from a UnitModel, the report lists the unit would send for each bulk download, packs
 * them into one record stream, and hooks two SimBulkTransfers callbacks: one answers download
 * requests from the model, the other writes stored uploads back into it. Both lambdas hold the
 * model by reference, so it must outlive the transfers, and each download reflects the model as it
 * is when the request arrives.
 */
#include "simunit/ModelBulkStreams.h"

#include "simunit/IRUploadDecoder.h"
#include "simunit/PatchUploadDecoder.h"
#include "simunit/UnitCodes.h"

#include <set>

namespace simunit
{
namespace
{
// Codes of the reports streamed here, from the unit's tables.
enum : std::uint32_t
{
    patchNameCode = 0x02000400,
    eqValueCode = 0x01000000,
    algorithmStateCode = 0x01002500,
};
} // namespace

ByteVector recordStream (const std::vector<Report>& reports)
{
    ByteVector out;
    for (const auto& r : reports)
    {
        // The length counts the four code bytes and the payload. For example, a 3-byte payload
        // gives 7, sent as 00 07, followed by the code high byte first; the length keeps only its
        // low 16 bits.
        const auto length = r.payload.size() + 4;
        out.insert (out.end(), {(std::uint8_t) (length >> 8), (std::uint8_t)length, (std::uint8_t) (r.code >> 24),
                                (std::uint8_t) (r.code >> 16), (std::uint8_t) (r.code >> 8), (std::uint8_t)r.code});
        out.insert (out.end(), r.payload.begin(), r.payload.end());
    }
    return out;
}

std::vector<Report> patchDownloadReports (const UnitModel& model, int patch)
{
    const auto& served = model.servedPatch (patch);
    auto reports = model.patchReports (served);
    // The name report carries the patch index as 16 bits and then the name text.
    Report name{patchNameCode, {}};
    putU16 (name.payload, patch);
    putText (name.payload, served.name);
    // The name goes first, ahead of every data report of the patch.
    reports.insert (reports.begin(), name);
    return reports;
}

std::vector<Report> globalDownloadReports (const UnitModel& model)
{
    // First the device information: its firmware version is what the host
    // compares with the newest firmware once the read-out is done.
    std::vector<Report> reports{{code::deviceInfo, model.deviceInfo}};
    // Each single global value goes out as its own 16-bit report, in the order singleGlobalCodes
    // lists them.
    for (auto code : UnitModel::singleGlobalCodes())
    {
        Report r{code, {}};
        putU16 (r.payload, model.globalValues.at (code));
        reports.push_back (r);
    }
    // Each table entry is a separate report, {entry 16-bit, value 16-bit}.
    for (const auto& [code, count] : UnitModel::globalTableCodes())
        for (int i = 0; i < count; ++i)
        {
            Report r{code, {}};
            putU16 (r.payload, i);
            putU16 (r.payload, model.globalTables.at (code).at ((size_t)i));
            reports.push_back (r);
        }
    // Each EQ word is sent as {index 16-bit, word 32-bit}.
    for (int i = 0; i < (int)model.eqWords.size(); ++i)
    {
        Report r{eqValueCode, {}};
        putU16 (r.payload, i);
        putU32 (r.payload, model.eqWords[(size_t)i]);
        reports.push_back (r);
    }
    // Last, the patch the unit has current: the host loads it next.
    Report current{code::currentPatch, {}};
    putU16 (current.payload, model.currentPatch);
    reports.push_back (current);
    return reports;
}

std::vector<Report> dspResourcesReports (const UnitModel& model)
{
    // The set keeps each (category, algorithm) pair once and in sorted order, across every stored
    // patch; the edit buffer is not read. A module with a negative type or algorithm 0xFFFFFFFF,
    // which is what a slot clear writes, is left out.
    std::set<std::pair<int, std::uint32_t>> used;
    for (const auto& p : model.patches)
        for (size_t m = 0; m < p.moduleType.size(); ++m)
            if (p.moduleType[m] >= 0 && p.algorithm[m] != 0xFFFFFFFFu)
                used.insert ({p.moduleType[m], p.algorithm[m]});

    std::vector<Report> reports;
    for (const auto& [category, algorithm] : used)
    {
        // The payload is the category byte, the algorithm as 32 bits, then the 16-bit value 1.
        Report r{algorithmStateCode, {(std::uint8_t)category}};
        putU32 (r.payload, algorithm);
        putU16 (r.payload, 1);
        reports.push_back (r);
    }
    return reports;
}

void serveDownloadsFromModel (SimBulkTransfers& bulk, const UnitModel& model)
{
    bulk.recordsFor = [&model] (std::uint32_t request, int index)
    {
        switch (request)
        {
        // The index is used only by the two patch requests.
        case SimBulkTransfers::codePatchData:
        case SimBulkTransfers::codePatchSettingsData:
            return recordStream (patchDownloadReports (model, index));
        case SimBulkTransfers::codeGlobalData:
            return recordStream (globalDownloadReports (model));
        // Any request code not listed above gets the DSP resources stream.
        default:
            return recordStream (dspResourcesReports (model));
        }
    };
}

void storeUploadsInModel (SimBulkTransfers& bulk, UnitModel& model)
{
    bulk.onUploadStored = [&model] (const ReceivedUpload& upload)
    {
        // An IR upload is kept only when it decodes, its CRC holds and its wire slot is a user IR
        // slot. signsHold is not consulted.
        if (upload.announcement == SimBulkTransfers::codeIrData)
        {
            const auto ir = decodeIRUpload (upload.bytes);
            if (ir && ir->crcHolds && ir->wireSlot >= UnitModel::firstIRSlot &&
                ir->wireSlot < UnitModel::firstIRSlot + UnitModel::numIRs)
            {
                // For example, wire slot firstIRSlot + 2 lands in entry 2.
                const auto entry = (std::size_t) (ir->wireSlot - UnitModel::firstIRSlot);
                model.irNames[entry] = ir->name;
                model.irSamples[entry] = ir->samples;
            }
            return;
        }
        // Apart from IRs, only patch data uploads with a target 0..numPatches-1 are taken. A
        // failed decode or CRC leaves the model as it was; otherwise the whole place is replaced.
        if (upload.announcement != SimBulkTransfers::codePatchData || upload.targetPatch < 0 ||
            upload.targetPatch >= UnitModel::numPatches)
            return;
        if (const auto decoded = decodePatchUpload (upload.bytes); decoded && decoded->crcHolds)
            model.patches[(std::size_t)upload.targetPatch] = decoded->patch;
    };
}
} // namespace simunit
