/*
 * Drives the unit's read-out as a chain of the five steps in the steps table; each step has a
 * command, an index range and its ask function. The constructor registers one handler per step.
 * Each reply is stored, but only a reply that answers the outstanding request of its step stops
 * the resend timer and asks for the next index. At the step's last index, finishStep moves on to
 * the next step or ends the read. ReadOutCommands builds the ask requests, which are resent until
 * answered, along with the style and rename requests.
 */
#include "device/reports/ReadOutReports.h"

#include "device/transfers/TransferCommands.h"

// The table gives each step its command and the index range in which a reply may move the chain
// on; finishStep fixes the order from one step to the next.
const ReadOutReports::Step ReadOutReports::steps[5] = {
    {CMD_TEMPLATE_NAMES, 0, TemplateNameTable::numTemplates - 1, ReadOutCommands::askTemplateName},
    {CMD_STYLE_NAME, 0, PresetManager::numStyles - 1, ReadOutCommands::askStyleName},
    {CMD_PATCH_STYLE, 0, PresetManager::numPatches - 1, ReadOutCommands::askPatchStyle},
    {CMD_IR_NAME, ZDIRManager::firstUserSlot, ZDIRManager::lastUserSlot, ReadOutCommands::askIRName},
    {CMD_PATCH_NAME_SEQ, 0, PresetManager::numPatches - 1, ReadOutCommands::askPatchNameInOrder},
};

ReadOutReports::ReadOutReports (MIDIMSGProcess& e, DeviceStores& s, PartialNameRead& p)
    : ReportGroup (e), stores (s), partialRead (p)
{
    // The handler captures a reference into the static table, so it stays valid for as long as the
    // handler lives.
    for (const auto& step : steps)
        handle ({step.command}, MIDIMSGProcess::HandlerGate::always,
                [this, &step] (const SysEx::FrameView& f) { handleReply (step, f); });
}

void ReadOutReports::reload()
{
    engine.setDeviceLocked (LockState::unlocked);
    start();
    engine.raise<&MIDIListener::presetEdited> (true);
}

void ReadOutReports::start()
{
    engine.setDeviceScreenLocked (1, true);
    engine.send (ReadOutCommands::askTemplateName (0));
}

void ReadOutReports::startIRNamesOnly()
{
    // Set before the first ask, so that finishStep at the last IR slot ends the read instead of
    // going on to the patch names.
    irNamesOnly = true;
    engine.setDeviceScreenLocked (1, true);
    engine.send (ReadOutCommands::askIRName (ZDIRManager::firstUserSlot));
}

void ReadOutReports::handleReply (const Step& step, const SysEx::FrameView& f)
{
    // The first 4 nibbles carry the entry index; a shorter reply is ignored.
    if (!ReportPayload::has (f, 4))
        return;
    // Template indexes are read unsigned and the others signed, so a negative index fails the
    // range check below.
    const int index = step.command == CMD_TEMPLATE_NAMES ? f.u16At (0) : f.s16At (0);
    // Patch numbers are clamped into the list as it stores them; only a reply
    // inside the chain to the request still outstanding moves the chain on.
    if (!store (step, index, f) || index < step.first || index > step.last || !isOutstanding (step.command, index))
        return;

    // Stopping the resend timer ends the repeating of the answered ask before the next ask is
    // sent.
    engine.stopTimer (MIDIMSGProcess::TIMER_REQUEST_RESEND);
    // For example, the patch-style step at index numPatches - 1 finishes the step instead of
    // asking for index numPatches.
    if (index == step.last)
    {
        finishStep (step);
        return;
    }
    engine.send (step.ask (index + 1));
    // Progress reports the index just stored against the step's last index, and only for three
    // steps; template and style names report no progress.
    if (step.command == CMD_PATCH_STYLE)
        postProgress (TRANSMISSION_PATCH_TYPES, index, step.last);
    else if (step.command == CMD_IR_NAME)
        postProgress (TRANSMISSION_PATCH_IR_SETTINGS, index, step.last);
    else if (step.command == CMD_PATCH_NAME_SEQ)
        postProgress (TRANSMISSION_PATCH_NAMES, index, step.last);
}

bool ReadOutReports::store (const Step& step, int index, const SysEx::FrameView& f)
{
    std::vector<std::uint8_t> text;
    switch (step.command)
    {
    case CMD_TEMPLATE_NAMES:
    {
        const auto entry = TemplateNameTable::names.at (index);
        return ReportPayload::readTerminatedText (f, 4, entry.length, text) &&
               stores.globals.getTemplateNames().setTextBytes (entry, text.data(), (int)text.size());
    }
    case CMD_STYLE_NAME:
    {
        // All ten bytes as they come, zeros included.
        auto* style = stores.presets.findStyle (index);
        // The bytes are read first, then the style is checked for null before its text is set.
        return ReportPayload::readBytes (f, 4, StyleNameRecord::text.length, text) && style != nullptr &&
               style->setTextBytes (StyleNameRecord::text, text.data(), (int)text.size());
    }
    case CMD_PATCH_STYLE:
        // The style is the 16-bit value after the index, so the reply needs 8 nibbles in all.
        return ReportPayload::has (f, 8) && stores.presets.getPatch (index).set (PatchRecord::style, f.u16At (4));
    case CMD_IR_NAME:
    {
        auto* entry = stores.irs.findSlot (index);
        return ReportPayload::readTerminatedText (f, 4, IRNameRecord::text.length, text) && entry != nullptr &&
               entry->setTextBytes (IRNameRecord::text, text.data(), (int)text.size());
    }
    case CMD_PATCH_NAME_SEQ:
        return ReportPayload::readTerminatedText (f, 4, PatchRecord::name.length, text) &&
               stores.presets.getPatch (index).setTextBytes (PatchRecord::name, text.data(), (int)text.size());
    default:
        return false;
    }
}

void ReadOutReports::finishStep (const Step& step)
{
    switch (step.command)
    {
    case CMD_TEMPLATE_NAMES:
        engine.send (ReadOutCommands::askStyleName (0));
        break;
    case CMD_STYLE_NAME:
        engine.send (ReadOutCommands::askPatchStyle (0));
        break;
    case CMD_PATCH_STYLE:
        // With no partial name read pending, the chain goes on to the IR names. Otherwise it stops
        // after the patch styles, and a posted call announces the end, frees the screen, clears
        // the pending read and sets the state to idle.
        if (partialRead.isEmpty())
        {
            engine.send (ReadOutCommands::askIRName (ZDIRManager::firstUserSlot));
            break;
        }
        post (
            [this]
            {
                engine.raise<&MIDIListener::transferFinished>();
                engine.setDeviceScreenLocked (0, true);
                partialRead.clear();
                engine.setTransmissionStateValue (TRANSMISSION_IDLE);
            });
        break;
    case CMD_IR_NAME:
        // A full read goes on to the patch names. An IR-names-only read clears its flag and ends
        // here.
        if (!irNamesOnly)
        {
            engine.send (ReadOutCommands::askPatchNameInOrder (0));
            break;
        }
        irNamesOnly = false;
        post (
            [this]
            {
                engine.setTransmissionStateValue (TRANSMISSION_IDLE);
                engine.raise<&MIDIListener::irNamesUpdated> (0, true);
                engine.raise<&MIDIListener::transferFinished>();
                engine.setDeviceScreenLocked (0, true);
            });
        break;
    case CMD_PATCH_NAME_SEQ:
        // The last step hands over to the DSP resources request, which none of the steps in the
        // table handles.
        engine.setTransmissionState (TRANSMISSION_RECEIVING, TRANSMISSION_PATCH_DSP_RESOURCES, true);
        engine.send (TransferCommands::askDspResources());
        break;
    default:
        break;
    }
}

// The state is set at once: set by a later task, it could overwrite the state
// of the step after the last one.
void ReadOutReports::postProgress (TRANSMISSION_TYPE type, int index, int total)
{
    // Set immediately; only the listener call is posted, with index and total captured by value.
    engine.setTransmissionState (TRANSMISSION_RECEIVING, type, true);
    engine.post ([=] { engine.raise<&MIDIListener::transferProgress> ((short)index, (short)total); });
}

namespace ReadOutCommands
{
namespace
{
Request ask (CommandCode command, int index)
{
    // Sends the index as four nibbles and marks the request to be resent until answered;
    // isOutstanding compares the same idx4 encoding.
    return Request::raw (command, SysEx::idx4 (index)).resentUntilAnswered();
}

SysEx::Bytes withIndex (int index, const std::vector<std::uint8_t>& bytes)
{
    SysEx::Bytes payload;
    // The index as a 16-bit value comes first, then the stored bytes unchanged.
    SysEx::appendU16 (payload, index);
    for (auto b : bytes)
        payload.add (b);
    return payload;
}
} // namespace

Request askTemplateName (int index) { return ask (CMD_TEMPLATE_NAMES, index); }
Request askStyleName (int style) { return ask (CMD_STYLE_NAME, style); }
Request askPatchStyle (int patch) { return ask (CMD_PATCH_STYLE, patch); }
Request askIRName (int slot) { return ask (CMD_IR_NAME, slot); }
Request askPatchNameInOrder (int patch) { return ask (CMD_PATCH_NAME_SEQ, patch); }

Request patchStyle (int patch, int style)
{
    SysEx::Bytes payload;
    SysEx::appendU16 (payload, patch);
    SysEx::appendU16 (payload, style);
    // Patch and style go as two 16-bit values in nibble form.
    return Request::nibble (CMD_PATCH_STYLE, payload);
}

Request styleName (int style, const std::vector<std::uint8_t>& stored)
{
    return Request::nibble (CMD_STYLE_NAME, withIndex (style, stored));
}

Request irName (int slot, const juce::String& name)
{
    SysEx::Bytes payload;
    SysEx::appendU16 (payload, slot);
    // The name is written at IRNameRecord's text length after the 16-bit slot.
    SysEx::appendText (payload, name, IRNameRecord::text.length);
    return Request::nibble (CMD_IR_NAME, payload);
}
} // namespace ReadOutCommands
