/*
 * Registers handlers for the unit's reports and turns each one into store updates or listener
 * calls: the current patch, meters, saves, moves and swaps, the lock, factory reset, DSP overload
 * and usage, algorithm state, device text and status, template names and a reload of the current
 * patch. Most handlers check the payload length before using the fields they read. Some post their
 * work through the group, so it is dropped after a reset. UnitEventCommands builds the matching
 * host requests.
 */
#include "device/reports/UnitEventReports.h"

namespace
{
constexpr auto always = MIDIMSGProcess::HandlerGate::always;
}

UnitEventReports::UnitEventReports (MIDIMSGProcess& e, DeviceStores& s, PatchRequests& r, ReadOutReports& ro,
                                    const TransferJobs& j)
    : ReportGroup (e), stores (s), requests (r), readOut (ro), jobs (j)
{
    using F = const SysEx::FrameView&;
    handle ({CMD_QUERY_CURRENT_PATCH}, always, [this] (F f) { handleQueryCurrentPatch (f); });
    // Each of the two meter reports carries two meters: the first feeds meters 0 and 1, the second
    // meters 2 and 3.
    handle ({CMD_PATCH_2F00}, always, [this] (F f) { handleMeters (f, 0); });
    handle ({CMD_PATCH_3000}, always, [this] (F f) { handleMeters (f, 2); });
    handle ({CMD_SAVE_PATCH}, always,
            [this] (F f)
            {
                // The listeners make the saved patch current: it must be one.
                const int n = f.u16At (0);
                // The number is read before the length check but only used after it.
                if (ReportPayload::has (f, 4) && PresetManager::isValidPatch (n))
                    engine.raise<&MIDIListener::presetSaved> ((short)n);
            });
    handle ({CMD_DEVICE_LOCKED}, always, [this] (F) { handleDeviceLocked(); });
    handle ({CMD_PATCH_MOVE}, always, [this] (F f) { handleMove (f); });
    handle ({CMD_PATCH_SWAP}, always, [this] (F f) { handleSwap (f); });
    handle ({CMD_FACTORY_RESET}, always, [this] (F f) { handleFactoryReset (f); });
    handle ({CMD_DSP_OVERLOAD}, always,
            [this] (F f)
            {
                const int value = f.u16At (0);
                // Only 1 and 2 are accepted, and the listener gets true for 1 and false for 2;
                // acknowledgeOverload sends 2.
                if (ReportPayload::has (f, 4) && (value == 1 || value == 2))
                    engine.raise<&MIDIListener::dspOverloadListener> (value == 1);
            });
    handle ({CMD_DEVICE_TEXT}, always, [this] (F f) { handleDeviceText (f); });
    // Handed on whole, F0 to F7, as it arrived.
    handle ({CMD_DEVICE_STATUS}, always,
            MIDIMSGProcess::FrameHandler (
                [this] (const MIDIMSGProcess::ReceivedFrame& r)
                {
                    const auto& message = r.message;
                    // 19 bytes of the raw message, F0 to F7 included, separate a full status from
                    // a short one.
                    if (message.getRawDataSize() >= 19)
                        engine.raise<&MIDIListener::deviceStatusReceived> (message);
                    else
                        engine.raise<&MIDIListener::deviceStatusShortReceived> (message);
                }));
    handle ({CMD_RELOAD_CURRENT_PATCH}, always,
            [this] (F)
            {
                // The current patch is read when the report arrives, not when the posted call
                // runs.
                const int patch = stores.presets.getCurrentPatch();
                post ([this, patch] { requests.requestPatchDownload (patch); });
            });
    handle ({CMD_DSP_USAGE}, always,
            [this] (F f)
            {
                // Needs 12 nibbles; the usage is the 32-bit value at nibble 4.
                if (!ReportPayload::has (f, 12))
                    return;
                const int usage = (int)f.u32At (4);
                engine.raise<&MIDIListener::dspUsageChanged> (usage);
            });
    handle ({CMD_ALGORITHM_STATE}, always,
            [this] (F f)
            {
                if (!ReportPayload::has (f, 14))
                    return;
                // The category is the first byte plus one, the code is the 32-bit value from
                // nibble 2 and the value is the 16-bit field at nibble 10, all within 14 nibbles.
                const int category = f.byteAt (0) + 1;
                const int code = (int)f.u32At (2);
                const int value = f.u16At (10);
                engine.raise<&MIDIListener::algorithmStateChanged> (category, code, value);
            });
    handle ({CMD_TEMPLATE_NAMES_ONE}, always, [this] (F f) { handleTemplateName (f); });
}

void UnitEventReports::handleQueryCurrentPatch (const SysEx::FrameView& f)
{
    // The listeners select the reported patch: it must be one.
    const int n = f.u16At (0);
    // Ignored while an upload batch runs, and for a short payload or a non-patch.
    if (jobs.uploadBatchActive() || !ReportPayload::has (f, 4) || !PresetManager::isValidPatch (n))
        return;
    post (
        [this, n]
        {
            engine.raise<&MIDIListener::currentPresetNumberChanged> ((short)n);
            engine.raise<&MIDIListener::dataRequestStateChanged> (false, juce::String(), juce::String());
        });
}

void UnitEventReports::handleMeters (const SysEx::FrameView& f, int firstMeter)
{
    if (!ReportPayload::has (f, 8))
        return;
    const auto a = (short)f.s16At (0), b = (short)f.s16At (4);
    engine.raise<&MIDIListener::chainNodeValueChanged> (firstMeter, a);
    engine.raise<&MIDIListener::chainNodeValueChanged> (firstMeter + 1, b);
}

void UnitEventReports::clearMeters()
{
    for (int meter = 0; meter < numMeters; ++meter)
        engine.raise<&MIDIListener::chainNodeValueChanged> (meter, (short)0);
}

void UnitEventReports::handleDeviceLocked()
{
    // The lock is taken only when the unit is not yet locked, the handshake has been answered, no
    // transfer runs and the host holds no screen lock.
    if (engine.deviceLocked() == LockState::locked || engine.handshakeState() != HandshakeState::answered ||
        !isIdle() || engine.screenLocked())
        return;
    // Every patch loses its loaded mark, so switchTo downloads each patch again when it is next
    // selected.
    stores.presets.markAllNotLoaded();
    engine.setDeviceLocked (LockState::locked);
    engine.raise<&MIDIListener::lockScreenListener>();
}

void UnitEventReports::handleMove (const SysEx::FrameView& f)
{
    if (!ReportPayload::has (f, 8))
        return;
    const int from = f.u16At (0), to = f.u16At (4);
    // If movePatch refuses, the list is left as it was and nothing is refreshed.
    if (!stores.presets.movePatch (from, to))
        return;
    // A target beyond the list is its last place: refresh no further than it.
    const int end = juce::jmin (to, PresetManager::numPatches);
    // The refresh is raised end - from times, e.g. a move from 5 to 9 raises it 4 times.
    engine.raiseRepeatedly<&MIDIListener::presetListItemChanged> (end - from, PresetListChange::patchesMoved, (short)0);
}

void UnitEventReports::handleSwap (const SysEx::FrameView& f)
{
    if (!ReportPayload::has (f, 8))
        return;
    const int a = f.u16At (0), b = f.u16At (4);
    // The swap is attempted before either index is validated for the refresh.
    stores.presets.swapPatches (a, b);
    // The refresh names an entry of the list: only a patch can be one. Both
    // entries changed when the swap took place.
    if (PresetManager::isValidPatch (a))
        engine.raise<&MIDIListener::presetListItemChanged> (PresetListChange::onePatch, (short)a);
    if (PresetManager::isValidPatch (a) && PresetManager::isValidPatch (b) && a != b)
        engine.raise<&MIDIListener::presetListItemChanged> (PresetListChange::onePatch, (short)b);
}

void UnitEventReports::handleFactoryReset (const SysEx::FrameView& f)
{
    if (!ReportPayload::has (f, 4))
        return;
    const int phase = f.u16At (0);
    // Phase 1 announces the reset with false. Phase 0 marks all patches not loaded, announces true
    // and restarts the read-out. Any other phase is ignored.
    if (phase == 1)
    {
        engine.raise<&MIDIListener::resetFactoryListener> (false);
    }
    else if (phase == 0)
    {
        stores.presets.markAllNotLoaded();
        engine.raise<&MIDIListener::resetFactoryListener> (true);
        // The restarted read-out is registered like any other, so a lost
        // reply is asked for again.
        readOut.start();
    }
}

void UnitEventReports::handleDeviceText (const SysEx::FrameView& f)
{
    const int size = f.payloadSize();
    if (size < 1)
        return;
    // The first raw byte is the text's index; the text follows in raw bytes, not nibble pairs.
    const int index = f.rawByte (0);
    juce::String text;
    for (int i = 1; i < size; ++i)
    {
        const auto b = f.rawByte (i);
        if (b == 0)
            break;
        // Bytes from 32 to 125 are kept; others are skipped without ending the text.
        if (b >= 32 && b <= 125)
            text += (juce::juce_wchar)b;
    }
    engine.raise<&MIDIListener::deviceTextReceived> (text, index);
}

void UnitEventReports::handleTemplateName (const SysEx::FrameView& f)
{
    std::vector<std::uint8_t> name;
    const auto entry = TemplateNameTable::names.at (f.s16At (0));
    // The name is stored only when its text reads in full.
    if (ReportPayload::has (f, 4) && ReportPayload::readTerminatedText (f, 4, entry.length, name))
        stores.globals.getTemplateNames().setTextBytes (entry, name.data(), (int)name.size());
}

namespace UnitEventCommands
{
namespace
{
SysEx::Bytes twoValues (int a, int b)
{
    SysEx::Bytes payload;
    SysEx::appendU16 (payload, a);
    SysEx::appendU16 (payload, b);
    return payload;
}

SysEx::Bytes oneValue (int a)
{
    SysEx::Bytes payload;
    SysEx::appendU16 (payload, a);
    return payload;
}
} // namespace

// Sent without a payload.
Request queryCurrentPatch() { return Request::raw (CMD_QUERY_CURRENT_PATCH); }

Request savePatch (int target) { return Request::nibble (CMD_SAVE_PATCH, oneValue (target)); }

Request movePatch (int from, int to) { return Request::nibble (CMD_PATCH_MOVE, twoValues (from, to)); }

Request swapPatches (int a, int b) { return Request::nibble (CMD_PATCH_SWAP, twoValues (a, b)); }

// Sends the template index under the reload-current-patch command code.
Request loadTemplate (int index) { return Request::nibble (CMD_RELOAD_CURRENT_PATCH, oneValue (index)); }

// Sends the value that the CMD_DSP_OVERLOAD handler maps to false.
Request acknowledgeOverload() { return Request::nibble (CMD_DSP_OVERLOAD, oneValue (2)); }

// Sent raw and, unlike the read-out asks, not marked for resending.
Request askDspUsage (int position) { return Request::raw (CMD_DSP_USAGE, SysEx::idx4 (position)); }
} // namespace UnitEventCommands
