#pragma once

#include "simunit/SimulatedUnit.h"
#include "simunit/UnitModel.h"

namespace simunit
{
// The simulated unit with data of its own: answers every request of the
// read-out chain, the EQ read and the settings snapshot from its model,
// follows the host's patch selection, tempo, names, saves, template loads
// and saves, patch moves and swaps, IR renames and deletes, chain order
// and split and mixer edits, the settings pages' general and MIDI
// settings, answers the
// current-patch query, logs the data requests whose bulk answers it does not
// give, and sends any report of its model on demand. Its current patch
// follows the patch through a move; a swap makes the target slot current.
class ModelUnit
{
public:
    ModelUnit (SimulatedUnit& unit, UnitModel& model);

    // Reports from the model, sent as NIBBLE frames.
    void send (const Report& report);
    void sendAll (const std::vector<Report>& reports);
    void sendGlobalSetting (std::uint32_t code);
    void sendGlobalTableEntry (std::uint32_t code, int index);
    void sendEQValue (int index);
    void sendEQSwitch();
    void sendSettingsBlock();
    void sendDeviceInfo();
    void sendCurrentPatch (int patch);
    // Every report that carries the patch's data (a download replay).
    void sendPatch (const UnitPatch& patch);
    // The unit moved or swapped patches itself and tells the host.
    void movePatch (int from, int to);
    void swapPatches (int a, int b);
    // One CTRL/EXP report of the edit buffer: an assignment's (index 0..2)
    // or a target's (0..3) field, or the twelve switch-target flags.
    void sendCtrlExpReport (std::uint32_t code, int index);
    // A free-form report whose payload is read as raw bytes.
    void sendRawPayload (std::uint32_t code, const ByteVector& payload);

    // The patch moves and swaps the host asked for, in order: (from, to).
    std::vector<std::pair<int, int>> hostMoves, hostSwaps;
    // The host's style edits (patch, style) and clears, in order; its
    // style renames, author and note land in the model too.
    std::vector<std::pair<int, int>> hostStyles;
    std::vector<int> hostClears;
    // The patch numbers of the host's CMD_PATCH_DATA requests, in order.
    std::vector<int> patchDataRequests;
    int dspResourcesRequests = 0;
    // The module the host copied last (-1 none) and that module as it was.
    int copiedModule = -1;
    UnitPatch copiedFrom;
    // The templates the host loaded into the current patch, in order.
    std::vector<int> templateLoads;

    SimulatedUnit& unit;
    UnitModel& model;

private:
    void answerModuleEdits();
    void answerChainEdits();
    void answerCtrlExpEdits();
    void answerGlobalSettingEdits();
    void applyMove (int from, int to);
    void applySwap (int a, int b);
    void answerIndexed (std::uint32_t code, int first, int last, std::function<Report (int)> reply);
    void answer (const SimFrame& request, int first, int last, const std::function<Report (int)>& reply);
    static int indexOf (const SimFrame& request);
    // A 16-bit value of a NIBBLE request's decoded payload, -1 when short.
    static int u16At (const SimFrame& request, std::size_t at);
};
} // namespace simunit
