#pragma once

#include "simunit/SimBulkTransfers.h"
#include "simunit/UnitModel.h"

// The model's data as the unit sends it in bulk downloads: the reports it
// would send one by one, framed as records (16-bit length of code and
// payload, 32-bit code, payload), which the download adds its CRC to.
namespace simunit
{
ByteVector recordStream (const std::vector<Report>& reports);

// A patch: its name with its index, then every report of its data.
std::vector<Report> patchDownloadReports (const UnitModel& model, int patch);
// The global settings: the device information, every single value, every entry of the indexed
// tables, the 31 EQ values and the current patch.
std::vector<Report> globalDownloadReports (const UnitModel& model);
// The DSP resources: the state of every algorithm the patches use.
std::vector<Report> dspResourcesReports (const UnitModel& model);

// Answers the patch data, patch settings, global settings and DSP resources
// requests from the model, as it is when the request arrives.
void serveDownloadsFromModel (SimBulkTransfers& bulk, const UnitModel& model);
// Every whole patch upload lands in the model at its target, every IR
// upload whose CRC holds in its user IR slot (name and samples).
void storeUploadsInModel (SimBulkTransfers& bulk, UnitModel& model);
} // namespace simunit
