/*
 * Plays the unit's side of the message protocol against a UnitModel by registering one handler per
 * command code on the SimulatedUnit. RAW frames are read requests carrying a four-nibble index and
 * are answered with a report built from the model, while NIBBLE frames are the host's edits and
 * change the model, mostly the edit buffer, marking it edited. A frame a handler does not expect
 * raises a gtest failure and leaves the model untouched. Host actions of interest are also logged
 * in the lists the tests inspect. The send and move helpers push unprompted reports the way the
 * unit itself would, and every report goes out as a NIBBLE frame.
 */
#include "simunit/ModelUnit.h"
#include "simunit/SimBulkTransfers.h"
#include "simunit/UnitCodes.h"

#include <gtest/gtest.h>

namespace simunit
{
// The unit and the model are held by reference, and every handler captures this, so both must
// outlive this object for as long as the unit can still dispatch requests.
ModelUnit::ModelUnit (SimulatedUnit& u, UnitModel& m) : unit (u), model (m)
{
    // answerIndexed answers only RAW requests whose index lies in the given inclusive range.
    answerIndexed (code::templateNames, 0, UnitModel::numTemplates - 1,
                   [this] (int i) { return model.templateNameReply (i); });
    // A read-out request is RAW; the host's style edits and renames are NIBBLE.
    unit.onRequest (code::styleName,
                    [this] (const SimFrame& request)
                    {
                        // Any frame that is not RAW is taken as a rename.
                        if (request.format == formatRaw)
                            return answer (request, 0, UnitModel::numStyles - 1,
                                           [this] (int i) { return model.styleNameReply (i); });
                        // {style 16-bit, 10 name bytes}
                        const int style = u16At (request, 0);
                        // u16At returns -1 for a short payload, which fails the range check. Bytes
                        // beyond 2 + 10 are ignored.
                        if (style < 0 || style >= UnitModel::numStyles || request.payload.size() < 2 + 10)
                            return (void)(ADD_FAILURE() << "simulated unit: unexpected style rename");
                        model.styleNames[(size_t)style] =
                            Text (request.payload.begin() + 2, request.payload.begin() + 12);
                    });
    unit.onRequest (code::patchStyle,
                    [this] (const SimFrame& request)
                    {
                        if (request.format == formatRaw)
                            return answer (request, 0, UnitModel::numPatches - 1,
                                           [this] (int i) { return model.patchStyleReply (i); });
                        // {patch 16-bit, style 16-bit}
                        const int patch = u16At (request, 0), style = u16At (request, 2);
                        // Both bounds are checked before anything is logged or changed.
                        if (patch < 0 || patch >= UnitModel::numPatches || style < 0 || style >= UnitModel::numStyles)
                            return (void)(ADD_FAILURE() << "simulated unit: unexpected patch style message");
                        // Every accepted message is logged, even one that repeats the current
                        // style, so tests see the host's order.
                        hostStyles.emplace_back (patch, style);
                        // Both the stored patch and, when it is current, the edit buffer change,
                        // so a later save of the edit buffer keeps the new style; editBufferEdited
                        // is left as it was.
                        model.patches[(size_t)patch].style = (std::int16_t)style;
                        if (patch == model.currentPatch)
                            model.editBuffer.style = (std::int16_t)style;
                    });
    // The current patch's author and note, the whole field each.
    for (auto [command, width] :
         {std::make_pair ((std::uint32_t)code::author, 20), std::make_pair ((std::uint32_t)code::note, 50)})
        unit.onRequest (command,
                        [this, command = command, width = width] (const SimFrame& request)
                        {
                            // Author needs 20 bytes and note 50; only the first width bytes are
                            // taken, and a longer payload is tolerated.
                            if (request.format != formatNibble || (int)request.payload.size() < width)
                                return (void)(ADD_FAILURE() << "simulated unit: unexpected author or note message");
                            const Text text (request.payload.begin(), request.payload.begin() + width);
                            // The captured command decides which of the two edit buffer fields
                            // receives the text.
                            auto& field = command == code::author ? model.editBuffer.author : model.editBuffer.note;
                            field = text;
                            model.editBufferEdited = true;
                        });
    // {patch 16-bit}: the place holds an empty patch.
    unit.onRequest (code::patchClear,
                    [this] (const SimFrame& request)
                    {
                        // A short payload gives -1 and is rejected with the range check.
                        const int patch = u16At (request, 0);
                        if (request.format != formatNibble || patch < 0 || patch >= UnitModel::numPatches)
                            return (void)(ADD_FAILURE() << "simulated unit: unexpected patch clear");
                        // Logged before the model is cleared, so the log also holds clears of
                        // places that were already empty.
                        hostClears.push_back (patch);
                        model.clearPatch (patch);
                    });
    // Read-out requests for a name are RAW; a rename from the host is NIBBLE.
    const int lastIRSlot = UnitModel::firstIRSlot + UnitModel::numIRs - 1;
    unit.onRequest (code::irName,
                    [this, lastIRSlot] (const SimFrame& request)
                    {
                        // RAW read-outs are indexed by wire slot number, firstIRSlot..lastIRSlot,
                        // not by model entry.
                        if (request.format == formatRaw)
                            return answer (request, UnitModel::firstIRSlot, lastIRSlot,
                                           [this] (int i) { return model.irNameReply (i); });
                        // The slot and exactly 32 name bytes; sent during a transfer,
                        // with a right inner checksum after them.
                        auto payload = request.payload;
                        // A 36-byte payload must carry an inner checksum that stripInnerChecksum
                        // accepts; the size check that follows requires exactly 34 bytes. A bare
                        // 34-byte payload with no checksum is also taken.
                        if (payload.size() == 2 + 32 + 2 && !SimBulkTransfers::stripInnerChecksum (payload))
                            return (void)(ADD_FAILURE() << "simulated unit: IR rename with a wrong inner checksum");
                        // The slot is read high byte first; a payload shorter than two bytes gives
                        // -1, which fails the range check.
                        const int slot = payload.size() >= 2 ? (payload[0] << 8) | payload[1] : -1;
                        if (slot < UnitModel::firstIRSlot || slot > lastIRSlot || payload.size() != 2 + 32)
                            return (void)(ADD_FAILURE() << "simulated unit: unexpected IR rename");
                        // The model entry is the wire slot minus firstIRSlot.
                        model.irNames[(size_t)(slot - UnitModel::firstIRSlot)] =
                            Text (payload.begin() + 2, payload.begin() + 2 + 32);
                    });
    unit.onRequest (code::irDelete,
                    [this, lastIRSlot] (const SimFrame& request)
                    {
                        const int slot =
                            request.payload.size() >= 2 ? (request.payload[0] << 8) | request.payload[1] : -1;
                        if (request.format != formatNibble || slot < UnitModel::firstIRSlot || slot > lastIRSlot)
                            return (void)(ADD_FAILURE() << "simulated unit: unexpected IR delete");
                        // The entry gets back its default name, numbered from 1: wire slot
                        // firstIRSlot + 2 becomes "User IR 3", sized to 32 bytes by makeText.
                        model.irNames[(size_t)(slot - UnitModel::firstIRSlot)] =
                            makeText ("User IR " + std::to_string (slot - UnitModel::firstIRSlot + 1), 32);
                    });
    // Both name codes share patchNameReply, which is told which code to answer with.
    answerIndexed (code::patchNameSeq, 0, UnitModel::numPatches - 1,
                   [this] (int i) { return model.patchNameReply (code::patchNameSeq, i); });
    // A read-out request for a name is RAW; the host's rename is NIBBLE
    // {patch 16-bit, 16 name bytes}.
    unit.onRequest (code::patchName,
                    [this] (const SimFrame& request)
                    {
                        if (request.format == formatRaw)
                            return answer (request, 0, UnitModel::numPatches - 1,
                                           [this] (int i) { return model.patchNameReply (code::patchName, i); });
                        const int patch = u16At (request, 0);
                        // Needs 2 index bytes plus 16 name bytes; anything beyond that is ignored.
                        if (patch < 0 || patch >= UnitModel::numPatches || request.payload.size() < 2 + 16)
                            return (void)(ADD_FAILURE() << "simulated unit: unexpected patch name message");
                        const Text name (request.payload.begin() + 2, request.payload.begin() + 2 + 16);
                        // Like a style change, a rename reaches the edit buffer only when the
                        // place is current, and the edited flag is left alone.
                        model.patches[(size_t)patch].name = name;
                        if (patch == model.currentPatch)
                            model.editBuffer.name = name;
                    });
    unit.onRequest (code::patchVolume,
                    [this] (const SimFrame& request)
                    {
                        const int volume = u16At (request, 0);
                        // With exactly two bytes u16At cannot return -1, so this bounds the volume
                        // to 0..100.
                        if (request.format != formatNibble || request.payload.size() != 2 || volume > 100)
                            return (void)(ADD_FAILURE() << "simulated unit: unexpected patch volume");
                        model.editBuffer.volume = (std::int16_t)volume;
                        model.editBufferEdited = true;
                    });
    unit.onRequest (code::patchTempo,
                    [this] (const SimFrame& request)
                    {
                        if (request.format != formatNibble || request.payload.size() < 2)
                            return (void)(ADD_FAILURE() << "simulated unit: unexpected tempo message");
                        // Any 16-bit value is accepted; values above 32767 wrap to negative in the
                        // int16 field.
                        model.editBuffer.tempo = (std::int16_t)u16At (request, 0);
                        model.editBufferEdited = true;
                    });
    // The edit buffer is stored in the place and that place becomes current.
    unit.onRequest (code::savePatch,
                    [this] (const SimFrame& request)
                    {
                        // The edit buffer is copied, so later edits do not reach the stored place
                        // until the next save, and the edited flag starts clean.
                        const int patch = u16At (request, 0);
                        if (request.format != formatNibble || patch < 0 || patch >= UnitModel::numPatches)
                            return (void)(ADD_FAILURE() << "simulated unit: unexpected save");
                        model.patches[(size_t)patch] = model.editBuffer;
                        model.currentPatch = patch;
                        model.editBufferEdited = false;
                    });
    // {0, template 0..9}: the template's chain goes into the edit buffer and
    // the unit says so, upon which the host reads the current patch again.
    unit.onRequest (code::reloadCurrentPatch,
                    [this] (const SimFrame& request)
                    {
                        const auto& p = request.payload;
                        // The first byte must be 0 and the second a template index below
                        // numTemplates.
                        if (request.format != formatNibble || p.size() < 2 || p[0] != 0 ||
                            p[1] >= UnitModel::numTemplates)
                            return (void)(ADD_FAILURE() << "simulated unit: unexpected template load");
                        // The load is logged, the model changed, and only then the echo {0,
                        // template} sent, so a read-back prompted by the echo finds the template's
                        // chain.
                        templateLoads.push_back (p[1]);
                        model.loadTemplate (p[1]);
                        send ({code::reloadCurrentPatch, {0x00, p[1]}});
                    });
    // {0, user template 5..9, 0, 12, 12 name bytes}.
    unit.onRequest (code::templateName,
                    [this] (const SimFrame& request)
                    {
                        const auto& p = request.payload;
                        // Byte 3 must be 12, the name length, and the name is bytes 4..15; only
                        // templates from 5 upward can be written.
                        if (request.format != formatNibble || p.size() < 16 || p[0] != 0 || p[1] < 5 ||
                            p[1] >= UnitModel::numTemplates || p[2] != 0 || p[3] != 12)
                            return (void)(ADD_FAILURE() << "simulated unit: unexpected template save");
                        model.saveTemplate (p[1], Text (p.begin() + 4, p.begin() + 16));
                    });
    // A RAW request reads a value; a NIBBLE one {0, p, float32} is the
    // host's edit.
    unit.onRequest (code::eqValue,
                    [this] (const SimFrame& request)
                    {
                        // 31 EQ values, indices 0..30, each answered as {index 16-bit, word
                        // 32-bit}.
                        if (request.format == formatRaw)
                            return answer (request, 0, 30,
                                           [this] (int p)
                                           {
                                               Report r{code::eqValue, {}};
                                               putU16 (r.payload, p);
                                               putU32 (r.payload, model.eqWords[(size_t)p]);
                                               return r;
                                           });
                        const auto& b = request.payload;
                        // For example, {0, 3, 3F, 80, 00, 00} sets eqWords[3] to 0x3F800000.
                        if (b.size() != 6 || b[0] != 0 || b[1] > 30)
                            return (void)(ADD_FAILURE() << "simulated unit: unexpected EQ value edit");
                        model.eqWords[b[1]] = ((std::uint32_t)b[2] << 24) | ((std::uint32_t)b[3] << 16) |
                                              ((std::uint32_t)b[4] << 8) | b[5];
                    });

    // A RAW request reads the switch; a NIBBLE {0, 0 or 1} sets it.
    unit.onRequest (code::eqSwitch,
                    [this] (const SimFrame& request)
                    {
                        // A RAW frame with a payload falls through to the NIBBLE check below and
                        // fails there.
                        if (request.format == formatRaw && request.payload.empty())
                            return sendEQSwitch();
                        const auto& b = request.payload;
                        if (request.format != formatNibble || b.size() != 2 || b[0] != 0 || b[1] > 1)
                            return (void)(ADD_FAILURE() << "simulated unit: unexpected EQ switch message");
                        // Stored under the switch's own code, where sendEQSwitch and the global
                        // download read it back.
                        model.globalValues[code::eqSwitch] = (std::int16_t)b[1];
                    });
    // The EQ back to the unit's defaults; the unit says so with the same code.
    unit.onRequest (code::globalEqReset,
                    [this] (const SimFrame& request)
                    {
                        // The model is reset before the confirmation goes out, so a read-back
                        // prompted by it sees the defaults.
                        if (request.format != formatNibble || !request.payload.empty())
                            return (void)(ADD_FAILURE() << "simulated unit: unexpected EQ reset");
                        model.resetEQ();
                        send ({code::globalEqReset, {}});
                    });
    unit.onRequest (code::globalBlock,
                    [this] (const SimFrame& request)
                    {
                        // Only an empty RAW request is answered; every other frame is an
                        // unexpected request.
                        if (request.format == formatRaw && request.payload.empty())
                            sendSettingsBlock();
                        else
                            ADD_FAILURE() << "simulated unit: unexpected settings block request";
                    });
    unit.onRequest (code::currentPatch,
                    [this] (const SimFrame& request)
                    {
                        if (request.format != formatNibble || request.payload.size() < 2)
                            return (void)(ADD_FAILURE() << "simulated unit: unexpected current patch message");
                        const int patch = u16At (request, 0);
                        // At least two bytes make u16At non-negative, so only the upper bound
                        // needs checking.
                        if (patch >= UnitModel::numPatches)
                            return (void)(ADD_FAILURE() << "simulated unit: no patch " << patch);
                        model.currentPatch = patch;
                        // Loading the stored patch discards any unsaved edits in the edit buffer.
                        model.editBuffer = model.patches[(size_t)patch];
                        model.editBufferEdited = false;
                    });
    // Two 16-bit slots; an inner checksum may follow.
    auto twoSlots = [] (const SimFrame& request, int& a, int& b)
    {
        // Bytes after the first four, such as an inner checksum, are neither read nor checked.
        if (request.format != formatNibble || request.payload.size() < 4)
            return false;
        a = (request.payload[0] << 8) | request.payload[1];
        b = (request.payload[2] << 8) | request.payload[3];
        // The destination may equal numPatches, which applyMove treats as the last place; copy and
        // swap narrow it to below numPatches.
        return a < UnitModel::numPatches && b <= UnitModel::numPatches;
    };
    unit.onRequest (code::patchMove,
                    [this, twoSlots] (const SimFrame& request)
                    {
                        int from = 0, to = 0;
                        if (!twoSlots (request, from, to))
                            return (void)(ADD_FAILURE() << "simulated unit: unexpected patch move");
                        // Logged before it is applied, with the slots as the host sent them.
                        hostMoves.emplace_back (from, to);
                        applyMove (from, to);
                    });
    unit.onRequest (code::patchCopy,
                    [this, twoSlots] (const SimFrame& request)
                    {
                        int from = 0, to = 0;
                        if (!twoSlots (request, from, to) || to >= UnitModel::numPatches)
                            return (void)(ADD_FAILURE() << "simulated unit: unexpected patch copy");
                        // A copy is not logged and leaves the current patch and the edit buffer as
                        // they were.
                        model.patches[(size_t)to] = model.patches[(size_t)from];
                    });
    unit.onRequest (code::patchSwap,
                    [this, twoSlots] (const SimFrame& request)
                    {
                        int a = 0, b = 0;
                        if (!twoSlots (request, a, b) || b >= UnitModel::numPatches)
                            return (void)(ADD_FAILURE() << "simulated unit: unexpected patch swap");
                        hostSwaps.emplace_back (a, b);
                        applySwap (a, b);
                        // After a host swap the second slot becomes current, which applySwap by
                        // itself does not do.
                        model.currentPatch = b;
                    });
    unit.onRequest (code::queryCurrentPatch,
                    [this] (const SimFrame& request)
                    {
                        if (request.format != formatRaw || !request.payload.empty())
                            return (void)(ADD_FAILURE() << "simulated unit: unexpected current patch query");
                        Report r{code::queryCurrentPatch, {}};
                        putU16 (r.payload, model.currentPatch);
                        send (r);
                    });
    unit.onRequest (code::patchData,
                    [this] (const SimFrame& request)
                    {
                        // The request is only logged; this handler sends no reply.
                        const int patch = indexOf (request);
                        if (request.format != formatRaw || patch < 0 || patch >= UnitModel::numPatches)
                            return (void)(ADD_FAILURE() << "simulated unit: unexpected patch data request");
                        patchDataRequests.push_back (patch);
                    });
    unit.onRequest (code::dspResources,
                    [this] (const SimFrame& request)
                    {
                        if (request.format != formatRaw || !request.payload.empty())
                            return (void)(ADD_FAILURE() << "simulated unit: unexpected DSP resources request");
                        // Only counted; no reply is sent from here.
                        ++dspResourcesRequests;
                    });
    // The remaining handlers are registered by these four, after the model is bound.
    answerModuleEdits();
    answerChainEdits();
    answerCtrlExpEdits();
    answerGlobalSettingEdits();
}

// The edits of one module of the edit buffer, and the two requests about
// modules: {module 16-bit, code 32-bit} for an algorithm, {position 16-bit,
// usage 32-bit} for the DSP usage.
void ModelUnit::answerModuleEdits()
{
    // Accepts a module index 0..11 and returns -1 for anything else, including a payload too short
    // to hold one.
    const auto moduleOf = [] (const SimFrame& request, std::size_t at)
    {
        const int m = u16At (request, at);
        return m >= 0 && m < 12 ? m : -1;
    };
    const auto fail = [] (const char* what) { ADD_FAILURE() << "simulated unit: unexpected " << what; };
    const auto edited = [this] { model.editBufferEdited = true; };
    // The handlers capture this reference, so they always edit the model's current edit buffer
    // object; assigning to it on save or patch change replaces its contents, not the object.
    auto& patch = model.editBuffer;

    unit.onRequest (code::moduleSelect,
                    [=, &patch] (const SimFrame& request)
                    {
                        const int m = moduleOf (request, 0);
                        // Read as int16, so FF FF gives -1, which removes the module's type; the
                        // range allowed is -1..15.
                        const int type = (std::int16_t)u16At (request, 2);
                        if (request.format != formatNibble || m < 0 || type < -1 || type > 15)
                            return fail ("module select");
                        // A module given a type runs that type's first algorithm,
                        // never the code of the type it had.
                        patch.moduleType[(size_t)m] = (std::int16_t)type;
                        patch.algorithm[(size_t)m] = UnitModel::catalogueAlgorithm (type, 0);
                        edited();
                    });
    unit.onRequest (code::moduleAlgorithm,
                    [=, &patch] (const SimFrame& request)
                    {
                        if (request.format == formatRaw)
                        {
                            // RAW read: the module index comes as four nibbles, and the reply is
                            // {module 16-bit, algorithm 32-bit}.
                            const int m = indexOf (request);
                            if (m < 0 || m >= 12)
                                return fail ("algorithm request");
                            Report r{code::moduleAlgorithm, {}};
                            putU16 (r.payload, m);
                            putU32 (r.payload, patch.algorithm[(size_t)m]);
                            return send (r);
                        }
                        // Any frame that is not RAW is treated as a choice: {module 16-bit, two
                        // unread bytes, algorithm 32-bit high byte first}.
                        const int m = moduleOf (request, 0);
                        if (m < 0 || request.payload.size() < 8)
                            return fail ("algorithm choice");
                        const auto& p = request.payload;
                        patch.algorithm[(size_t)m] = ((std::uint32_t)p[4] << 24) | ((std::uint32_t)p[5] << 16) |
                                                     ((std::uint32_t)p[6] << 8) | p[7];
                        edited();
                    });
    unit.onRequest (
        code::moduleParameter,
        [=, &patch] (const SimFrame& request)
        {
            const int m = moduleOf (request, 0);
            const int param = u16At (request, 2);
            // Parameters 0..24; the value is the 32-bit word in bytes 4..7.
            if (request.format != formatNibble || m < 0 || param < 0 || param >= 25 || request.payload.size() < 8)
                return fail ("parameter change");
            const auto& p = request.payload;
            patch.moduleParams[(size_t)m][(size_t)param] =
                ((std::uint32_t)p[4] << 24) | ((std::uint32_t)p[5] << 16) | ((std::uint32_t)p[6] << 8) | p[7];
            edited();
        });
    unit.onRequest (code::moduleSwitch,
                    [=, &patch] (const SimFrame& request)
                    {
                        const int m = moduleOf (request, 0);
                        const int state = u16At (request, 2);
                        if (request.format != formatNibble || m < 0 || state < 0 || state > 1)
                            return fail ("module switch");
                        patch.moduleOn[(size_t)m] = (std::int16_t)state;
                        edited();
                    });
    unit.onRequest (code::slotCopy,
                    [=, &patch] (const SimFrame& request)
                    {
                        const int m = moduleOf (request, 0);
                        if (request.format != formatNibble || m < 0)
                            return fail ("slot copy");
                        // A copy stores the module index and a snapshot of the whole edit buffer,
                        // so edits made after the copy do not change what a paste brings.
                        copiedModule = m;
                        copiedFrom = patch;
                    });
    unit.onRequest (code::slotPaste,
                    [=, &patch] (const SimFrame& request)
                    {
                        const int d = moduleOf (request, 0);
                        // A paste is refused while copiedModule is negative.
                        if (request.format != formatNibble || d < 0 || copiedModule < 0)
                            return fail ("slot paste");
                        const auto e = (size_t)copiedModule;
                        // Type, algorithm, parameters and on state are copied; nothing else about
                        // the module is.
                        patch.moduleType[(size_t)d] = copiedFrom.moduleType[e];
                        patch.algorithm[(size_t)d] = copiedFrom.algorithm[e];
                        patch.moduleParams[(size_t)d] = copiedFrom.moduleParams[e];
                        patch.moduleOn[(size_t)d] = copiedFrom.moduleOn[e];
                        edited();
                    });
    unit.onRequest (code::slotClear,
                    [=, &patch] (const SimFrame& request)
                    {
                        const int d = moduleOf (request, 0);
                        if (request.format != formatNibble || d < 0)
                            return fail ("slot clear");
                        // Only type and algorithm are reset, to the pair the DSP resources report
                        // skips; the parameters and on state stay.
                        patch.moduleType[(size_t)d] = -1;
                        patch.algorithm[(size_t)d] = 0xFFFFFFFFu;
                        edited();
                    });
    unit.onRequest (code::dspUsage,
                    [this] (const SimFrame& request)
                    {
                        // RAW only, position 0..11 as four nibbles; answered with {position
                        // 16-bit, usage 32-bit} from the model's dspUsageOf.
                        const int position = indexOf (request);
                        if (request.format != formatRaw || position < 0 || position >= 12)
                            return (void)(ADD_FAILURE() << "simulated unit: unexpected DSP usage request");
                        Report r{code::dspUsage, {}};
                        putU16 (r.payload, position);
                        putU32 (r.payload, (std::uint32_t)model.dspUsageOf (position));
                        send (r);
                    });
}

void ModelUnit::answerChainEdits()
{
    const auto fail = [] (const char* what) { ADD_FAILURE() << "simulated unit: unexpected " << what; };
    auto& patch = model.editBuffer;
    const auto edited = [this] { model.editBufferEdited = true; };

    // {0, module} per chain position, twelve of them.
    unit.onRequest (code::chainOrder,
                    [=, &patch] (const SimFrame& request)
                    {
                        // 24 bytes: twelve pairs of {0, module}.
                        if (request.format != formatNibble || request.payload.size() != 24)
                            return fail ("chain order");
                        // Every pair is checked before any is written, so a bad frame leaves the
                        // chain as it was. The module byte is read as int8, so FF means -1, an
                        // empty position.
                        for (std::size_t k = 0; k < 12; ++k)
                        {
                            const int m = (std::int8_t)request.payload[2 * k + 1];
                            if (request.payload[2 * k] != 0 || m < -1 || m > 11)
                                return fail ("module in the chain order");
                        }
                        for (std::size_t k = 0; k < 12; ++k)
                            patch.chainOrder[k] = (std::int8_t)request.payload[2 * k + 1];
                        edited();
                    });
    // A node position 0..6, or -1 for none.
    for (std::uint32_t command : {(std::uint32_t)code::splitPos, (std::uint32_t)code::mixerPos})
        unit.onRequest (command,
                        [=, &patch] (const SimFrame& request)
                        {
                            // Read as int16 so that FF FF gives -1.
                            const int v = (std::int16_t)u16At (request, 0);
                            if (request.format != formatNibble || request.payload.size() != 2 || v < -1 || v > 6)
                                return fail ("node position");
                            (command == code::splitPos ? patch.splitPosition : patch.mixerPosition) = (std::int16_t)v;
                            // A split placed or removed ends chain A feeding chain B.
                            if (command == code::splitPos && (patch.inputSource[1] == 5 || patch.outputTarget[0] == 2))
                                patch.inputSource[1] = patch.outputTarget[0] = 0;
                            edited();
                        });
    unit.onRequest (code::splitMode,
                    [=, &patch] (const SimFrame& request)
                    {
                        const int mode = u16At (request, 0);
                        if (request.format != formatNibble || mode < 0 || mode > 1)
                            return fail ("split mode");
                        // The mode's levels full and balances centred.
                        patch.splitMode = (std::int16_t)mode;
                        // Level 0 always goes to 100. Mode 0 sets parameter 1 to 100 and leaves 2
                        // and 3 as they were; mode 1 sets 1 to 0, 2 to 100 and 3 to 0.
                        patch.splitParams[0] = floatBits (100);
                        patch.splitParams[1] = floatBits (mode == 0 ? 100.0f : 0.0f);
                        if (mode == 1)
                        {
                            patch.splitParams[2] = floatBits (100);
                            patch.splitParams[3] = floatBits (0);
                        }
                        edited();
                    });
    // {0, p, float32}.
    for (std::uint32_t command : {(std::uint32_t)code::splitParameter, (std::uint32_t)code::mixerParameter})
        unit.onRequest (command,
                        [=, &patch] (const SimFrame& request)
                        {
                            // The 16-bit value at offset 0 is {0, p}, so p is 0..24 and the
                            // float's bits are bytes 2..5.
                            const int p = u16At (request, 0);
                            const auto& b = request.payload;
                            if (request.format != formatNibble || b.size() != 6 || p < 0 || p >= 25)
                                return fail ("node parameter");
                            const auto bits = ((std::uint32_t)b[2] << 24) | ((std::uint32_t)b[3] << 16) |
                                              ((std::uint32_t)b[4] << 8) | b[5];
                            (command == code::splitParameter ? patch.splitParams : patch.mixerParams)[(size_t)p] = bits;
                            edited();
                        });
    // The unit's own defaults: the split's by its mode, the mixer's.
    unit.onRequest (code::splitReset,
                    [=, &patch] (const SimFrame& request)
                    {
                        if (request.format != formatNibble || !request.payload.empty())
                            return fail ("split reset");
                        // Uses the same values as choosing the current mode; mode 0 again leaves
                        // parameters 2 and 3 as they were.
                        patch.splitParams[0] = floatBits (100);
                        patch.splitParams[1] = floatBits (patch.splitMode == 0 ? 100.0f : 0.0f);
                        if (patch.splitMode != 0)
                        {
                            patch.splitParams[2] = floatBits (100);
                            patch.splitParams[3] = floatBits (0);
                        }
                        edited();
                    });
    unit.onRequest (code::mixerReset,
                    [=, &patch] (const SimFrame& request)
                    {
                        if (request.format != formatNibble || !request.payload.empty())
                            return fail ("mixer reset");
                        // Only the first seven mixer parameters get defaults; any above them are
                        // left.
                        const float defaults[] = {100, 0, 100, 0, 0, 50, 0};
                        for (std::size_t p = 0; p < 7; ++p)
                            patch.mixerParams[p] = floatBits (defaults[p]);
                        edited();
                    });
    // A chain's input source (0..6) or output target (0..2): {chain 16-bit,
    // value 32-bit} sets it; the raw form {chain as four nibbles} asks for
    // it, answered with the source, or with the target in its 32-bit report.
    for (std::uint32_t command : {(std::uint32_t)code::chainIO0D00, (std::uint32_t)code::chainIO0F00})
        unit.onRequest (
            command,
            [=, &patch] (const SimFrame& request)
            {
                // 0D00 is the input source and 0F00 the output target.
                const bool input = command == code::chainIO0D00;
                auto& values = input ? patch.inputSource : patch.outputTarget;
                if (request.format == formatRaw)
                {
                    // RAW read: chain 0 or 1 as four nibbles.
                    const int c = indexOf (request);
                    if (c < 0 || c > 1)
                        return fail ("routing request");
                    // The output target is answered under 0F01, not under the code it was asked
                    // with.
                    Report r{input ? (std::uint32_t)code::chainIO0D00 : (std::uint32_t)code::chainIO0F01, {}};
                    putU16 (r.payload, c);
                    putU32 (r.payload, values[(size_t)c]);
                    return send (r);
                }
                const int c = u16At (request, 0);
                const auto& p = request.payload;
                if (request.format != formatNibble || c < 0 || c > 1 || p.size() != 6)
                    return fail ("routing choice");
                // High byte first; up to 6 for a source and 2 for a target.
                const auto v =
                    ((std::uint32_t)p[2] << 24) | ((std::uint32_t)p[3] << 16) | ((std::uint32_t)p[4] << 8) | p[5];
                if (v > (input ? 6u : 2u))
                    return fail ("routing choice");
                values[(size_t)c] = v;
                edited();
            });
}

// Reads two bytes high byte first, giving -1 when fewer than at + 2 bytes exist; {01, 2C} gives
// 300. Callers cast to int16 to read negatives, so FF FF becomes -1.
int ModelUnit::u16At (const SimFrame& request, std::size_t at)
{
    const auto& p = request.payload;
    return p.size() >= at + 2 ? (p[at] << 8) | p[at + 1] : -1;
}

// A RAW index is exactly four nibbles, high first: {0, 0, 1, 2} gives 0x12 = 18. Any other length
// gives -1.
int ModelUnit::indexOf (const SimFrame& request)
{
    if (request.payload.size() != 4)
        return -1;
    int value = 0;
    for (auto nibble : request.payload)
    {
        // A byte above 15 is not a nibble, so the index is invalid.
        if (nibble > 15)
            return -1;
        value = (value << 4) | nibble;
    }
    return value;
}

// The reply function is copied into the handler, so it may be a temporary.
void ModelUnit::answerIndexed (std::uint32_t code, int first, int last, std::function<Report (int)> reply)
{
    unit.onRequest (code,
                    [this, first, last, reply] (const SimFrame& request) { answer (request, first, last, reply); });
}

// A non-RAW frame or an index outside first..last fails, reporting the code in hex; an invalid
// index of -1 always falls below a first of 0 or more.
void ModelUnit::answer (const SimFrame& request, int first, int last, const std::function<Report (int)>& reply)
{
    const int index = indexOf (request);
    if (request.format != formatRaw || index < first || index > last)
    {
        ADD_FAILURE() << "simulated unit: unexpected request 0x" << std::hex << request.command << " for " << std::dec
                      << index;
        return;
    }
    send (reply (index));
}

// Every report leaves as a NIBBLE frame with the report's code and payload.
void ModelUnit::send (const Report& report) { unit.send (formatNibble, report.code, report.payload); }

void ModelUnit::sendAll (const std::vector<Report>& reports)
{
    for (const auto& r : reports)
        send (r);
}

// Sends the stored value as a 16-bit report under the same code the host edits it with.
void ModelUnit::sendGlobalSetting (std::uint32_t code)
{
    Report r{code, {}};
    putU16 (r.payload, model.globalValues.at (code));
    send (r);
}

// Same layout as the download's table entries: {entry 16-bit, value 16-bit}.
void ModelUnit::sendGlobalTableEntry (std::uint32_t code, int index)
{
    Report r{code, {}};
    putU16 (r.payload, index);
    putU16 (r.payload, model.globalTables.at (code).at ((size_t)index));
    send (r);
}

void ModelUnit::sendEQValue (int index)
{
    Report r{code::eqValue, {}};
    putU16 (r.payload, index);
    putU32 (r.payload, model.eqWords.at ((size_t)index));
    send (r);
}

void ModelUnit::sendEQSwitch() { sendGlobalSetting (code::eqSwitch); }

// One report: every EQ word, then every blockTail word, each as 32 bits.
void ModelUnit::sendSettingsBlock()
{
    Report r{code::globalBlock, {}};
    for (auto w : model.eqWords)
        putU32 (r.payload, w);
    for (auto w : model.blockTail)
        putU32 (r.payload, w);
    send (r);
}

void ModelUnit::sendDeviceInfo() { send ({code::deviceInfo, model.deviceInfo}); }

// The model's current patch is set before the report goes out, so model and host agree.
void ModelUnit::sendCurrentPatch (int patch)
{
    model.currentPatch = patch;
    Report r{code::currentPatch, {}};
    putU16 (r.payload, patch);
    send (r);
}

void ModelUnit::sendPatch (const UnitPatch& patch) { sendAll (model.patchReports (patch)); }

// Moves a patch by removing it and inserting it again, clamping the destination to the last place.
// The current patch follows the shift: with five patches and current 2, moving 0 to 3 makes
// current 1, and moving 4 to 1 makes it 3.
void ModelUnit::applyMove (int from, int to)
{
    auto& p = model.patches;
    // Equal slots, a bad source or a negative destination change nothing.
    if (from == to || from < 0 || from >= (int)p.size() || to < 0)
        return;
    const int target = std::min (to, (int)p.size() - 1);
    auto moved = p[(size_t)from];
    p.erase (p.begin() + from);
    p.insert (p.begin() + target, moved);
    int& c = model.currentPatch;
    if (c == from)
        c = target;
    else if (from < c && c <= target)
        --c;
    else if (target <= c && c < from)
        ++c;
}

// An out-of-range pair is ignored, and the current patch is not touched.
void ModelUnit::applySwap (int a, int b)
{
    auto& p = model.patches;
    if (a >= 0 && b >= 0 && a < (int)p.size() && b < (int)p.size())
        std::swap (p[(size_t)a], p[(size_t)b]);
}

// The model is changed first, then the unit announces {from 16-bit, to 16-bit}, the layout the
// host's move uses.
void ModelUnit::movePatch (int from, int to)
{
    applyMove (from, to);
    Report r{code::patchMove, {}};
    putU16 (r.payload, from);
    putU16 (r.payload, to);
    send (r);
}

// Unlike the host's swap, this leaves the current patch where it was.
void ModelUnit::swapPatches (int a, int b)
{
    applySwap (a, b);
    Report r{code::patchSwap, {}};
    putU16 (r.payload, a);
    putU16 (r.payload, b);
    send (r);
}

// Bypasses Report and send: the payload is encoded as a NIBBLE frame and its bytes handed to the
// unit as they are.
void ModelUnit::sendRawPayload (std::uint32_t code, const ByteVector& payload)
{
    unit.sendBytes (SimFrameCodec::encodeWire (formatNibble, code, payload));
}
} // namespace simunit

namespace simunit
{
// The CTRL/EXP page's edits of the edit buffer: {0, index, 0, value} for a
// module target or a parameter, {0, index, value 16-bit} for a switch
// target, {0, index, float32} for a range end or curve, {0, 12, then 0 and
// a flag per chain position} for the switch targets. A module target on a
// chain position takes that module's type and algorithm and parameter 0.
void ModelUnit::answerCtrlExpEdits()
{
    const auto fail = [] (const char* what) { ADD_FAILURE() << "simulated unit: unexpected " << what; };
    auto& patch = model.editBuffer;
    const auto edited = [this] { model.editBufferEdited = true; };
    // The index of a 4- or 6-byte edit, -1 when the frame is not one.
    const auto indexIn = [] (const SimFrame& r, std::size_t size, int count)
    {
        // Yields the index only for a NIBBLE frame of exactly size bytes whose index is below
        // count; otherwise -1.
        const int index = u16At (r, 0);
        return r.format == formatNibble && r.payload.size() == size && index >= 0 && index < count ? index : -1;
    };
    // Byte 2 must be 0 and byte 3 is read as int8, so FF gives -1; otherwise -99, which every
    // range check below rejects.
    const auto byteValue = [] (const SimFrame& r) { return r.payload[2] == 0 ? (int)(std::int8_t)r.payload[3] : -99; };
    // Reads bytes 2..5 high byte first; only called after indexIn has confirmed six bytes.
    const auto floatBitsAt = [] (const SimFrame& r)
    {
        const auto& p = r.payload;
        return ((std::uint32_t)p[2] << 24) | ((std::uint32_t)p[3] << 16) | ((std::uint32_t)p[4] << 8) | p[5];
    };
    // A chain position leads to the module placed there, whose type and algorithm are copied with
    // parameter 0. A position outside 0..11, or one whose chain entry is empty or out of range,
    // leaves all three fields as they were.
    const auto takeModule = [&patch] (int position, std::int16_t& type, std::uint32_t& algorithm, std::int16_t& param)
    {
        if (position < 0 || position >= 12)
            return;
        const int m = patch.chainOrder[(size_t)position];
        if (m < 0 || m >= 12)
            return;
        type = patch.moduleType[(size_t)m];
        algorithm = patch.algorithm[(size_t)m];
        param = 0;
    };

    unit.onRequest (code::assignModule,
                    [=, &patch] (const SimFrame& r)
                    {
                        const int i = indexIn (r, 4, 3);
                        // A bad frame gives -99, so the array is never indexed with -1.
                        const int v = i < 0 ? -99 : byteValue (r);
                        if (v < -1 || v > 15)
                            return fail ("control assignment module");
                        patch.assignModule[(size_t)i] = (std::int16_t)v;
                        // Values 12..15 pass the range check but are not chain positions, so
                        // takeModule leaves the type, algorithm and parameter unchanged.
                        takeModule (v, patch.assignModuleType[(size_t)i], patch.assignAlgorithm[(size_t)i],
                                    patch.assignParam[(size_t)i]);
                        edited();
                    });
    unit.onRequest (code::assignSwitch,
                    [=, &patch] (const SimFrame& r)
                    {
                        const int i = indexIn (r, 4, 3);
                        // Read as int16 so that FF FF gives -1; switches go up to 14.
                        const int v = i < 0 ? -99 : (std::int16_t)u16At (r, 2);
                        if (v < -1 || v > 14)
                            return fail ("control assignment switch");
                        patch.assignSwitch[(size_t)i] = (std::int16_t)v;
                        edited();
                    });
    unit.onRequest (code::expModule,
                    [=, &patch] (const SimFrame& r)
                    {
                        const int j = indexIn (r, 4, 4);
                        // Expression targets allow -1..13.
                        const int v = j < 0 ? -99 : byteValue (r);
                        if (v < -1 || v > 13)
                            return fail ("CTRL/EXP target module");
                        patch.expModule[(size_t)j] = (std::int16_t)v;
                        takeModule (v, patch.expModuleType[(size_t)j], patch.expAlgorithm[(size_t)j],
                                    patch.expParam[(size_t)j]);
                        edited();
                    });
    for (std::uint32_t command : {(std::uint32_t)code::assignParam, (std::uint32_t)code::expParam})
        unit.onRequest (command,
                        [=, &patch] (const SimFrame& r)
                        {
                            const bool assign = command == code::assignParam;
                            const int index = indexIn (r, 4, assign ? 3 : 4);
                            // indexIn has already confirmed four bytes, so bytes 2 and 3 exist.
                            // Byte 3 is taken as the parameter without a range check.
                            if (index < 0 || r.payload[2] != 0)
                                return fail ("CTRL/EXP parameter");
                            if (assign)
                                patch.assignParam[(size_t)index] = r.payload[3];
                            else
                                patch.expParam[(size_t)index] = r.payload[3];
                            edited();
                        });
    for (std::uint32_t command :
         {(std::uint32_t)code::expMin, (std::uint32_t)code::expMax, (std::uint32_t)code::expCurve})
        unit.onRequest (command,
                        [=, &patch] (const SimFrame& r)
                        {
                            // Range ends and curves use six-byte frames carrying a float's bits,
                            // index 0..3.
                            const int j = indexIn (r, 6, 4);
                            if (j < 0)
                                return fail ("CTRL/EXP target range or curve");
                            auto& field = command == code::expMin   ? patch.expMin
                                          : command == code::expMax ? patch.expMax
                                                                    : patch.expCurve;
                            field[(size_t)j] = floatBitsAt (r);
                            edited();
                        });
    unit.onRequest (code::switchTargets,
                    [=, &patch] (const SimFrame& r)
                    {
                        // 26 bytes: {0, 12}, then twelve {0, flag} pairs. Every flag is checked
                        // before any is written.
                        if (r.format != formatNibble || r.payload.size() != 26 || u16At (r, 0) != 12)
                            return fail ("switch targets");
                        for (std::size_t k = 0; k < 12; ++k)
                            if (r.payload[2 + 2 * k] != 0 || r.payload[3 + 2 * k] > 1)
                                return fail ("switch target flag");
                        for (std::size_t k = 0; k < 12; ++k)
                            patch.switchTargets[k] = r.payload[3 + 2 * k];
                        edited();
                    });
}

// Answers like the edit frames: a 16-bit index (12 for the switch targets), then the value, 16-bit
// for modules, parameters and switches and 32-bit for range ends and curves. An unknown command
// fails and sends nothing.
void ModelUnit::sendCtrlExpReport (std::uint32_t command, int index)
{
    const auto& patch = model.editBuffer;
    Report r{command, {}};
    const auto at = [index] (const auto& values) { return values.at ((size_t)index); };
    putU16 (r.payload, command == code::switchTargets ? 12 : index);
    switch (command)
    {
    case code::assignModule:
        putU16 (r.payload, at (patch.assignModule));
        break;
    case code::assignParam:
        putU16 (r.payload, at (patch.assignParam));
        break;
    case code::assignSwitch:
        putU16 (r.payload, at (patch.assignSwitch));
        break;
    case code::expModule:
        putU16 (r.payload, at (patch.expModule));
        break;
    case code::expParam:
        putU16 (r.payload, at (patch.expParam));
        break;
    case code::expMin:
        putU32 (r.payload, at (patch.expMin));
        break;
    case code::expMax:
        putU32 (r.payload, at (patch.expMax));
        break;
    case code::expCurve:
        putU32 (r.payload, at (patch.expCurve));
        break;
    case code::switchTargets:
        // Each flag as 16 bits, so the payload is 2 + 24 bytes, the same layout as the edit.
        for (auto flag : patch.switchTargets)
            putU16 (r.payload, flag);
        break;
    default:
        ADD_FAILURE() << "simulated unit: no CTRL/EXP report " << command;
        return;
    }
    send (r);
}
} // namespace simunit

namespace simunit
{
// The settings pages' edits: {value 16-bit} for a general or MIDI setting,
// {entry 16-bit, function 16-bit} for a footswitch function, NIBBLE frames
// only; each value within what the unit takes.
void ModelUnit::answerGlobalSettingEdits()
{
    // The bounds are inclusive.
    struct Range
    {
        std::uint32_t code;
        int low, high;
    };
    // Codes without an entry here get no edit handler from this table.
    static const Range singles[] = {
        {0x00000100, 0, 2},    {0x00000101, 0, 2},    {0x00000200, 0, 1},    {0x00000500, 0, 2},
        {0x00000600, 0, 2},    {0x00000700, 0, 1},    {0x00000800, -61, 20}, {0x00000801, -61, 20},
        {0x00000802, -61, 20}, {0x00000803, -61, 20}, {0x00000900, -61, 6},  {0x00000A00, 0, 4},
        {0x00000B00, 0, 4},    {0x00000C00, 0, 1},    {0x00000D00, 0, 2},    {0x00001300, 0, 1},
        {0x00005700, 0, 1},    {0x00001600, 0, 3},    {0x00003D00, 0, 2},    {0x00003E00, 0, 16},
        {0x00003F00, 0, 16},   {0x00004000, 0, 16},   {0x00004100, 0, 16},   {0x00004200, 0, 1},
        {0x00004300, 0, 1},
    };
    for (const auto& range : singles)
        unit.onRequest (range.code,
                        [this, range] (const SimFrame& r)
                        {
                            // Read as int16 for the negative bounds: FF C3 gives -61, the lowest
                            // value the -61 ranges allow.
                            const int value = (std::int16_t)u16At (r, 0);
                            if (r.format != formatNibble || r.payload.size() != 2 || value < range.low ||
                                value > range.high)
                                return (void)(ADD_FAILURE() << "simulated unit: unexpected setting 0x" << std::hex
                                                            << range.code << std::dec << " value " << value);
                            // Stored where sendGlobalSetting and the global download read it.
                            model.globalValues[range.code] = (std::int16_t)value;
                        });
    for (std::uint32_t command : {0x01002300u, 0x01002400u})
        unit.onRequest (command,
                        [this, command] (const SimFrame& r)
                        {
                            // Entries are bounded by the table's own size and functions by 0..27.
                            const int entry = u16At (r, 0), function = u16At (r, 2);
                            auto& table = model.globalTables.at (command);
                            if (r.format != formatNibble || r.payload.size() != 4 || entry < 0 ||
                                entry >= (int)table.size() || function < 0 || function > 27)
                                return (void)(ADD_FAILURE() << "simulated unit: unexpected footswitch function "
                                                            << entry << ", " << function);
                            // Only the entry changes; the table's size stays as the model built
                            // it.
                            table[(size_t)entry] = (std::int16_t)function;
                        });
}
} // namespace simunit
