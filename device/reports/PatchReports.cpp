/*
 * Decodes the unit's reports about the current patch into a PatchRecord, and builds the host's
 * requests under the same codes. The constructor puts one applier per command code into `appliers`
 * and registers an engine handler for that code through add(). The handler picks the target record
 * and calls apply(), which looks up the applier. Each applier checks the payload's length, writes
 * through the record's set, and raises its listener event only when heardNow() holds. Patch-name
 * replies also move a partial name read on, one ask after another.
 */
#include "device/reports/PatchReports.h"

#include "device/reports/ReadOutReports.h"

namespace
{
// Which event an applier raises after a stored value. Volume and tempo are acted on only in
// plainValues rows, expView only in indexedValues rows; none raises nothing.
enum Notice
{
    none,
    volume,
    tempo,
    expView
};

// A table row: the code the report comes under, the record field it writes, the nibbles its value
// takes (4 or 8), and its notice. valueNibbles is read only for indexedValues rows; plain values
// always take 4.
struct PatchValue
{
    CommandCode command;
    RecordField field;
    int valueNibbles;
    Notice notice;
};

// One 16-bit value of the current patch.
const PatchValue plainValues[] = {
    {CMD_PATCH_VOLUME, PatchRecord::volume, 4, volume},
    {CMD_PATCH_TEMPO, PatchRecord::tempo, 4, tempo},
    {CMD_CHAIN_SPLIT_POSITION, PatchRecord::splitPosition, 4, none},
    {CMD_CHAIN_MIXER_POSITION, PatchRecord::mixerPosition, 4, none},
    {CMD_PATCH_2900, PatchRecord::patchValue2900, 4, none},
    {CMD_PATCH_2B00, PatchRecord::patchValue2B00, 4, none},
    {CMD_PATCH_3701, PatchRecord::style, 4, none},
    {CMD_PATCH_3C00, PatchRecord::patchValue3C00, 4, none},
    {CMD_SPLIT_MODE, PatchRecord::splitMode, 4, none},
};

// An index, then a 16- or 32-bit value; a 16-bit value is sign-extended into
// a 32-bit field.
const PatchValue indexedValues[] = {
    {CMD_CONTROL_ASSIGN_MODULE, PatchRecord::controlAssignModule, 4, expView},
    {CMD_CONTROL_ASSIGN_MODULE_TYPE, PatchRecord::controlAssignModuleType, 4, none},
    {CMD_CONTROL_ASSIGN_ALGORITHM, PatchRecord::controlAssignAlgorithm, 8, none},
    {CMD_CONTROL_ASSIGN_PARAM, PatchRecord::controlAssignParam, 4, expView},
    {CMD_CONTROL_ASSIGN_SWITCH, PatchRecord::controlAssignSwitch, 4, expView},
    {CMD_MODULE_SELECT, PatchRecord::moduleType, 4, none},
    {CMD_MODULE_SWITCH, PatchRecord::moduleOn, 4, none},
    {CMD_CHAIN_IO_0F00, PatchRecord::outputTarget, 4, none},
    {CMD_SPLIT_PARAMETER, PatchRecord::splitParams, 8, none},
    {CMD_MIXER_PARAMETER, PatchRecord::mixerParams, 8, none},
    {CMD_CTRL_EXP_TARGET_MODULE, PatchRecord::ctrlExpTargetModule, 4, expView},
    {CMD_CTRL_EXP_TARGET_MODULE_TYPE, PatchRecord::ctrlExpTargetModuleType, 4, none},
    {CMD_CTRL_EXP_TARGET_ALGORITHM, PatchRecord::ctrlExpTargetAlgorithm, 8, none},
    {CMD_CTRL_EXP_TARGET_PARAM, PatchRecord::ctrlExpTargetParam, 4, expView},
    {CMD_CTRL_EXP_TARGET_MIN, PatchRecord::ctrlExpTargetMin, 8, expView},
    {CMD_CTRL_EXP_TARGET_MAX, PatchRecord::ctrlExpTargetMax, 8, expView},
    {CMD_CTRL_EXP_TARGET_CURVE, PatchRecord::ctrlExpTargetCurve, 8, expView},
};

// Positions and counts are in nibbles. A count of 8 reads the 32-bit value as signed; any other
// count reads the signed 16-bit value, so a 16-bit FFFF becomes -1.
std::int32_t valueAt (const SysEx::FrameView& f, int nibble, int count)
{
    return count == 8 ? (std::int32_t)f.u32At (nibble) : (std::int32_t)f.s16At (nibble);
}

// A block is numParams 32-bit values of 8 nibbles each; with 25 values that is 200 nibbles.
constexpr int blockNibbles = 8 * PatchRecord::numParams;
} // namespace

// An applier returns false to drop a report: a payload that is too short, or a set that returns
// false. A dropped report raises no event.
PatchReports::PatchReports (MIDIMSGProcess& e, DeviceStores& s, PartialNameRead& p)
    : ReportGroup (e), stores (s), partialRead (p)
{
    // Each row is captured by value, so each lambda keeps its own code, field and notice after the
    // loop ends.
    for (const auto& v : plainValues)
        add (v.command,
             [this, v] (const SysEx::FrameView& f, PatchRecord& target)
             {
                 // The 16-bit value sits at nibble 0, with no index before it.
                 if (!ReportPayload::has (f, 4) || !target.set (v.field, f.s16At (0)))
                     return false;
                 // Volume and tempo events fire only for reports heard now, so a replayed download
                 // record updates the record silently.
                 if (v.notice == volume && heardNow())
                     engine.raise<&MIDIListener::patchVolumeChanged>();
                 if (v.notice == tempo && heardNow())
                     engine.raise<&MIDIListener::patchTempoChanged>();
                 return true;
             });

    for (const auto& v : indexedValues)
        add (v.command,
             [this, v] (const SysEx::FrameView& f, PatchRecord& target)
             {
                 // The 4-nibble index plus the row's value width: 8 nibbles in all for a 16-bit
                 // value, 12 for a 32-bit one.
                 if (!ReportPayload::has (f, 4 + v.valueNibbles))
                     return false;
                 const int index = f.s16At (0);
                 if (!target.set (v.field.at (index), valueAt (f, 4, v.valueNibbles)))
                     return false;
                 // Only the rows marked expView tell the views, with the code and the index the
                 // report named.
                 if (v.notice == expView && heardNow())
                     tellExpView (v.command, index);
                 return true;
             });

    add (CMD_MODULE_ALGORITHM,
         [this] (const SysEx::FrameView& f, PatchRecord& t) { return applyModuleAlgorithm (f, t); });
    add (CMD_MODULE_PARAMETER,
         [this] (const SysEx::FrameView& f, PatchRecord& t) { return applyModuleParameter (f, t); });

    // The input source comes as a 16- or a 32-bit value, told apart by length.
    add (CMD_CHAIN_IO_0D00,
         [] (const SysEx::FrameView& f, PatchRecord& target)
         {
             // 8 nibbles hold the chain index and a 16-bit value. A payload longer than 8 is taken
             // as the 32-bit form and must then hold 12: a payload of 10 is dropped, and one of 12
             // is read with u32 at nibble 4.
             if (!ReportPayload::has (f, 8))
                 return false;
             const bool wide = f.payloadSize() > 8;
             if (wide && !ReportPayload::has (f, 12))
                 return false;
             return target.set (PatchRecord::inputSource.at (f.s16At (0)), valueAt (f, 4, wide ? 8 : 4));
         });
    add (CMD_CHAIN_IO_0F01,
         [this] (const SysEx::FrameView& f, PatchRecord& target)
         {
             // This code always carries the 32-bit form, so it needs 12 nibbles. It writes the
             // same outputTarget field as the CMD_CHAIN_IO_0F00 row in the table.
             if (!ReportPayload::has (f, 12))
                 return false;
             const int chain = f.s16At (0);
             if (!target.set (PatchRecord::outputTarget.at (chain), (std::int32_t)f.u32At (4)))
                 return false;
             // Only chain 1's target raises chainRoutingChanged. It does so without the heardNow()
             // test that the other events here pass through.
             if (chain == 1)
                 engine.raise<&MIDIListener::chainRoutingChanged>();
             return true;
         });

    add (CMD_CTRL_SWITCH_TARGETS,
         [this] (const SysEx::FrameView& f, PatchRecord& target)
         {
             if (!ReportPayload::has (f, 4))
                 return false;
             // The first 16-bit value counts the flags that follow, 4 nibbles each: a count of 3
             // needs 4 + 12 = 16 nibbles. A count above count0 drops the report; a negative count
             // needs only the 4 nibbles and writes nothing.
             const int count = f.s16At (0);
             if (count > PatchRecord::ctrlSwitchTargets.count0 ||
                 !ReportPayload::has (f, 4 + 4 * juce::jmax (0, count)))
                 return false;
             // Flags past `count` keep their earlier values, and each set's result is ignored.
             for (int k = 0; k < count; ++k)
                 target.set (PatchRecord::ctrlSwitchTargets.at (k), f.s16At (4 + 4 * k));
             // The view hears one notice for the whole list, with index 0.
             if (heardNow())
                 tellExpView (CMD_CTRL_SWITCH_TARGETS, 0);
             return true;
         });
    add (CMD_CHAIN_ORDER,
         [] (const SysEx::FrameView& f, PatchRecord& target)
         {
             // All numChainPositions positions must be present, 4 nibbles each; a short payload
             // writes none of them.
             if (!ReportPayload::has (f, 4 * PatchRecord::numChainPositions))
                 return false;
             for (int k = 0; k < PatchRecord::numChainPositions; ++k)
                 target.set (PatchRecord::chainOrder.at (k), f.s16At (4 * k));
             return true;
         });

    // Split and mixer blocks fill their whole field. Input and output blocks depend on the chain's
    // current source or target; see applyBlock.
    add (CMD_PATCH_INPUT_PARAMS, [this] (const SysEx::FrameView& f, PatchRecord& t)
         { return applyBlock (f, t, PatchRecord::inputParams, BlockOf::chainSelected, PatchRecord::inputSource); });
    add (CMD_PATCH_OUTPUT_PARAMS, [this] (const SysEx::FrameView& f, PatchRecord& t)
         { return applyBlock (f, t, PatchRecord::outputParams, BlockOf::chainSelected, PatchRecord::outputTarget); });
    add (CMD_PATCH_SPLIT_PARAMS, [this] (const SysEx::FrameView& f, PatchRecord& t)
         { return applyBlock (f, t, PatchRecord::splitParams, BlockOf::wholeField); });
    add (CMD_PATCH_MIXER_PARAMS, [this] (const SysEx::FrameView& f, PatchRecord& t)
         { return applyBlock (f, t, PatchRecord::mixerParams, BlockOf::wholeField); });

    // Author and note share one applier: at most the field's length in bytes from nibble 0. The
    // report is dropped when readBytes fails or setTextBytes returns false.
    for (auto text :
         {std::make_pair (CMD_PATCH_AUTHOR, PatchRecord::author), std::make_pair (CMD_PATCH_NOTE, PatchRecord::note)})
        add (text.first,
             [field = text.second] (const SysEx::FrameView& f, PatchRecord& target)
             {
                 std::vector<std::uint8_t> bytes;
                 return ReportPayload::readBytes (f, 0, field.length, bytes) &&
                        target.setTextBytes (field, bytes.data(), (int)bytes.size());
             });

    add (CMD_PATCH_NAME, [this] (const SysEx::FrameView& f, PatchRecord& t) { return applyPatchName (f, t); });

    // Reported, but of no use to the program.
    for (auto command : {CMD_PATCH_2A00, CMD_01000700, CMD_01000800})
        add (command, [] (const SysEx::FrameView&, PatchRecord&) { return true; });
}

// The applier serves direct apply() calls, and the handler registered here for the same code uses
// the same map entry. The handler is gated until after the handshake.
void PatchReports::add (CommandCode command, Apply applier)
{
    appliers[command] = applier;
    handle ({command}, MIDIMSGProcess::HandlerGate::afterHandshake,
            [this] (const SysEx::FrameView& f)
            {
                // A download's records fill the record it was asked for; a
                // report the unit sends now is about its current patch, so it
                // goes to the edit buffer whatever download runs.
                if (!engine.replayingDownload())
                    return (void)apply (f, stores.presets.getEditBuffer());
                // receiveTarget gets two flags: whether a transfer is receiving, and whether its
                // type is patch data. The handler ignores apply's result, so a dropped report goes
                // unnoticed.
                apply (f, stores.presets.receiveTarget (engine.transmissionState() == TRANSMISSION_RECEIVING,
                                                        engine.transmissionType() == TRANSMISSION_PATCH_DATA));
            });
}

// A code without an applier gives false, as does an applier that drops the frame.
bool PatchReports::apply (const SysEx::FrameView& frame, PatchRecord& target)
{
    const auto found = appliers.find (frame.command());
    return found != appliers.end() && found->second (frame, target);
}

// The code goes to the listener as an int and the index as a short; ctrlExpFieldOf maps that code
// back to a field.
void PatchReports::tellExpView (CommandCode command, int index)
{
    engine.raise<&MIDIListener::updateExpViewDataListener> ((int)command, (short)index);
}

bool PatchReports::applyModuleAlgorithm (const SysEx::FrameView& f, PatchRecord& target)
{
    // 12 nibbles: the module index at nibble 0, then a 32-bit code at nibble 4.
    if (!ReportPayload::has (f, 12))
        return false;
    const int module = f.s16At (0);
    const auto entry = PatchRecord::algorithmCode.at (module);
    // A module without a valid algorithm entry drops the report.
    if (!entry.isValid())
        return false;
    const auto code = (std::int32_t)f.u32At (4);
    // The old value is compared before the write, so the event fires only on a real change; the
    // code is stored even when it is equal.
    const bool changed = target.get (entry) != code;
    target.set (entry, code);
    if (changed && heardNow())
        engine.raise<&MIDIListener::moduleAlgorithmChanged> ((short)module);
    return true;
}

bool PatchReports::applyModuleParameter (const SysEx::FrameView& f, PatchRecord& target)
{
    // The layout follows the payload: module and 25 values (a download), or
    // module, parameter and one value (a live change, even during a transfer).
    const int module = f.s16At (0);
    // The block test comes first: a payload of at least 4 + 200 nibbles is read as the module plus
    // all values. Otherwise 16 nibbles are needed: module, parameter, and a 32-bit value at nibble
    // 8.
    if (ReportPayload::has (f, 4 + blockNibbles))
        return applyBlock (f, target, PatchRecord::moduleParams, BlockOf::module);
    if (!ReportPayload::has (f, 16))
        return false;
    const int param = f.s16At (4);
    if (!target.set (PatchRecord::moduleParams.at (module, param), (std::int32_t)f.u32At (8)))
        return false;
    // Only the single-value form raises moduleParameterChanged; a block goes through applyBlock,
    // which raises no event.
    if (heardNow())
        engine.raise<&MIDIListener::moduleParameterChanged> ((short)module, (short)param);
    return true;
}

// A chain's input and output blocks are chosen by the source or target the
// record holds at that moment, so a block must follow its selector's report.
bool PatchReports::applyBlock (const SysEx::FrameView& f, PatchRecord& target, RecordField field, BlockOf blockOf,
                               RecordField selector)
{
    // Whole-field blocks start at nibble 0; the others carry an index first and start at nibble 4.
    const int first = blockOf == BlockOf::wholeField ? 0 : 4;
    if (!ReportPayload::has (f, first + blockNibbles))
        return false;
    const int index = first > 0 ? f.s16At (0) : 0;
    // For chainSelected, the middle index is the value the selector holds in `target` for that
    // chain. When chain 1's input source holds 3, value p goes to field.at (1, 3, p).
    auto entryOf = [&] (int p)
    {
        switch (blockOf)
        {
        case BlockOf::wholeField:
            return field.at (p);
        case BlockOf::module:
            return field.at (index, p);
        case BlockOf::chainSelected:
            return field.at (index, target.get (selector.at (index)), p);
        }
        return RecordEntry{};
    };
    // Only the first entry is checked. When it is valid, all numParams values are written and each
    // set's result is ignored.
    if (!entryOf (0).isValid())
        return false;
    for (int p = 0; p < PatchRecord::numParams; ++p)
        target.set (entryOf (p), (std::int32_t)f.u32At (first + 8 * p));
    return true;
}

bool PatchReports::applyPatchName (const SysEx::FrameView& f, PatchRecord& target)
{
    std::vector<std::uint8_t> name;
    // The name is terminated text from nibble 4, at most the name field's length.
    if (!ReportPayload::has (f, 4) || !ReportPayload::readTerminatedText (f, 4, PatchRecord::name.length, name))
        return false;

    // The unit's index is clamped into the patch list, as the list does it.
    const int n = f.s16At (0);
    // An index of -1 writes patch 0, and an index past the end writes the last patch.
    const int patch = juce::jlimit (0, PresetManager::numPatches - 1, n);
    auto& presets = stores.presets;
    // The stored patch always takes the name. The target takes it too only when the patch is the
    // current one and the target is a different record from the stored patch.
    presets.getPatch (patch).setTextBytes (PatchRecord::name, name.data(), (int)name.size());
    if (patch == presets.getCurrentPatch() && &target != &presets.getPatch (patch))
        target.setTextBytes (PatchRecord::name, name.data(), (int)name.size());
    // The list event names the clamped patch and has no heardNow() test.
    engine.raise<&MIDIListener::presetListItemChanged> (PresetListChange::onePatch, (short)patch);

    // A partial re-read moves on only with the reply it waits for.
    const auto& list = partialRead.partialReadList();
    // The position is looked up by the unclamped index n, as the partial read was started with it.
    const int position = list.indexOf ((short)n);
    // A reply for a patch outside the list, or one isOutstanding does not report as awaited, ends
    // here without moving the read on.
    if (position < 0 || !isOutstanding (CMD_PATCH_NAME, n))
        return true;
    if (position == list.size() - 1)
    {
        // After the last listed patch, the read hands over with askPatchStyle (0) and reports no
        // further progress.
        engine.send (ReadOutCommands::askPatchStyle (0));
        return true;
    }
    // Otherwise the next listed patch is asked for. With a list of 4, replies at positions 0, 1
    // and 2 report (1, 4), (2, 4) and (3, 4).
    engine.send (PatchCommands::askPatchName (list[position + 1]));
    const auto total = (short)list.size();
    engine.raise<&MIDIListener::transferProgress> ((short)(position + 1), total);
    return true;
}

bool PatchReports::startPartialNameRead (const juce::Array<short>& patches)
{
    // An empty list or any invalid patch is refused before any state changes.
    if (patches.isEmpty())
        return false;
    for (auto p : patches)
        if (!PresetManager::isValidPatch (p))
            return false;
    partialRead.start (patches);
    engine.setTransmissionState (TRANSMISSION_RECEIVING, TRANSMISSION_PATCH_NAMES, true);
    engine.send (PatchCommands::askPatchName (patches.getFirst()));
    // The total here is size - 1, while each later reply reports size as the total.
    engine.raise<&MIDIListener::transferProgress> ((short)0, (short)(patches.size() - 1));
    return true;
}

std::optional<PatchReports::CtrlExpField> PatchReports::ctrlExpFieldOf (int code)
{
    // Only the codes the appliers pass to tellExpView map to a field. Any other code, the
    // module-type and algorithm codes among them, gives nullopt.
    switch ((CommandCode)code)
    {
    case CMD_CONTROL_ASSIGN_MODULE:
        return CtrlExpField::assignModule;
    case CMD_CONTROL_ASSIGN_PARAM:
        return CtrlExpField::assignParam;
    case CMD_CONTROL_ASSIGN_SWITCH:
        return CtrlExpField::assignSwitch;
    case CMD_CTRL_EXP_TARGET_MODULE:
        return CtrlExpField::targetModule;
    case CMD_CTRL_EXP_TARGET_PARAM:
        return CtrlExpField::targetParam;
    case CMD_CTRL_EXP_TARGET_MIN:
        return CtrlExpField::targetMin;
    case CMD_CTRL_EXP_TARGET_MAX:
        return CtrlExpField::targetMax;
    case CMD_CTRL_EXP_TARGET_CURVE:
        return CtrlExpField::targetCurve;
    case CMD_CTRL_SWITCH_TARGETS:
        return CtrlExpField::switchTargets;
    default:
        return std::nullopt;
    }
}

//==============================================================================
namespace PatchCommands
{
namespace
{
Request indexedByte (CommandCode command, int index, int value)
{
    // A zero, the index, a zero and the value, each cast to one byte, so only low bytes are sent:
    // a value of 0x1234 goes as 0x34.
    return Request::nibble (command, SysEx::Bytes ({0x00, (juce::uint8)index, 0x00, (juce::uint8)value}));
}

Request indexedFloat (CommandCode command, int index, float value)
{
    // A zero and the index's low byte, then the float through appendF32.
    SysEx::Bytes payload ({0x00, (juce::uint8)index});
    SysEx::appendF32 (payload, value);
    return Request::nibble (command, std::move (payload));
}
SysEx::Bytes u16 (int value)
{
    SysEx::Bytes payload;
    SysEx::appendU16 (payload, value);
    return payload;
}

SysEx::Bytes u16f32 (int index, float value)
{
    auto payload = u16 (index);
    SysEx::appendF32 (payload, value);
    return payload;
}

// The bytes are appended unchanged after the given prefix; no length or terminator is added.
SysEx::Bytes withBytes (SysEx::Bytes payload, const std::vector<std::uint8_t>& bytes)
{
    for (auto b : bytes)
        payload.add (b);
    return payload;
}

// A chain's choice goes as one byte in a 32-bit value.
SysEx::Bytes chainChoice (int chain, int value)
{
    auto payload = u16 (chain);
    // Only the low byte is kept: a value of -1 goes as 0x000000FF.
    SysEx::appendU32 (payload, (juce::uint32) (value & 0xFF));
    return payload;
}
} // namespace

Request controlAssignModule (int i, int value) { return indexedByte (CMD_CONTROL_ASSIGN_MODULE, i, value); }
Request controlAssignParam (int i, int paramId) { return indexedByte (CMD_CONTROL_ASSIGN_PARAM, i, paramId); }

Request controlAssignSwitch (int i, int value)
{
    // The same two index bytes as indexedByte, but the value goes as a full 16-bit value rather
    // than one byte.
    SysEx::Bytes payload ({0x00, (juce::uint8)i});
    SysEx::appendU16 (payload, value);
    return Request::nibble (CMD_CONTROL_ASSIGN_SWITCH, std::move (payload));
}

Request ctrlExpTargetModule (int j, int value) { return indexedByte (CMD_CTRL_EXP_TARGET_MODULE, j, value); }
Request ctrlExpTargetParam (int j, int paramId) { return indexedByte (CMD_CTRL_EXP_TARGET_PARAM, j, paramId); }
Request ctrlExpTargetMin (int j, float value) { return indexedFloat (CMD_CTRL_EXP_TARGET_MIN, j, value); }
Request ctrlExpTargetMax (int j, float value) { return indexedFloat (CMD_CTRL_EXP_TARGET_MAX, j, value); }
Request ctrlExpTargetCurve (int j, float curve) { return indexedFloat (CMD_CTRL_EXP_TARGET_CURVE, j, curve); }

Request ctrlSwitchTargets (const PatchRecord& record)
{
    SysEx::Bytes payload;
    // count0 entries are always sent, each a zero byte and then the low byte of the flag the
    // record holds.
    SysEx::appendU16 (payload, PatchRecord::ctrlSwitchTargets.count0);
    for (int k = 0; k < PatchRecord::ctrlSwitchTargets.count0; ++k)
        payload.addArray ({(juce::uint8)0x00, (juce::uint8)record.get (PatchRecord::ctrlSwitchTargets.at (k))});
    return Request::nibble (CMD_CTRL_SWITCH_TARGETS, std::move (payload));
}

Request volume (int volume) { return Request::nibble (CMD_PATCH_VOLUME, u16 (volume)); }
Request tempo (int bpm) { return Request::nibble (CMD_PATCH_TEMPO, u16 (bpm)); }
Request splitPosition (int position) { return Request::nibble (CMD_CHAIN_SPLIT_POSITION, u16 (position)); }
Request mixerPosition (int position) { return Request::nibble (CMD_CHAIN_MIXER_POSITION, u16 (position)); }
Request splitMode (int mode) { return Request::nibble (CMD_SPLIT_MODE, u16 (mode)); }
Request splitParameter (int param, float value) { return Request::nibble (CMD_SPLIT_PARAMETER, u16f32 (param, value)); }
Request mixerParameter (int param, float value) { return Request::nibble (CMD_MIXER_PARAMETER, u16f32 (param, value)); }

Request selectModule (int module, int type)
{
    auto payload = u16 (module);
    SysEx::appendU16 (payload, type);
    return Request::nibble (CMD_MODULE_SELECT, payload);
}

Request moduleSwitch (int module, bool on)
{
    auto payload = u16 (module);
    SysEx::appendU16 (payload, on ? 1 : 0);
    return Request::nibble (CMD_MODULE_SWITCH, payload);
}

Request moduleAlgorithm (int module, int type, int code)
{
    auto payload = u16 (module);
    SysEx::appendU16 (payload, type);
    // Module and type as 16-bit values, then the code as 32 bits; a negative code keeps its bit
    // pattern through the unsigned cast.
    SysEx::appendU32 (payload, (juce::uint32)code);
    return Request::nibble (CMD_MODULE_ALGORITHM, payload);
}

Request moduleParameter (int module, int param, float value)
{
    auto payload = u16 (module);
    SysEx::appendU16 (payload, param);
    SysEx::appendF32 (payload, value);
    return Request::nibble (CMD_MODULE_PARAMETER, payload);
}

Request chainOrder (const std::array<int, 12>& modules)
{
    // One byte per position: no module goes as 0x00FF.
    SysEx::Bytes payload;
    for (int m : modules)
        SysEx::appendU16 (payload, m & 0xFF);
    return Request::nibble (CMD_CHAIN_ORDER, payload);
}

Request inputSource (int chain, int source) { return Request::nibble (CMD_CHAIN_IO_0D00, chainChoice (chain, source)); }
Request outputTarget (int chain, int target)
{
    return Request::nibble (CMD_CHAIN_IO_0F00, chainChoice (chain, target));
}

Request patchName (int patch, const std::vector<std::uint8_t>& stored)
{
    return Request::nibble (CMD_PATCH_NAME, withBytes (u16 (patch), stored));
}
Request author (const std::vector<std::uint8_t>& stored)
{
    return Request::nibble (CMD_PATCH_AUTHOR, withBytes ({}, stored));
}
Request note (const std::vector<std::uint8_t>& stored)
{
    return Request::nibble (CMD_PATCH_NOTE, withBytes ({}, stored));
}

// Asks go through Request::raw with the index through SysEx::idx4, unlike the edits above.
Request askModuleAlgorithm (int module) { return Request::raw (CMD_MODULE_ALGORITHM, SysEx::idx4 (module)); }
Request askInputSource (int chain) { return Request::raw (CMD_CHAIN_IO_0D00, SysEx::idx4 (chain)); }
Request askOutputTarget (int chain) { return Request::raw (CMD_CHAIN_IO_0F00, SysEx::idx4 (chain)); }
// The only request here marked resentUntilAnswered.
Request askPatchName (int patch) { return Request::raw (CMD_PATCH_NAME, SysEx::idx4 (patch)).resentUntilAnswered(); }
} // namespace PatchCommands
