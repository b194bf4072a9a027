/*
 * Collects every 32-bit command code of the unit's SysEx protocol as a named constant, used both
 * for building frames and for matching received ones. buildFrame writes a code into the frame and
 * commandOf reads it back with the same byte order, so each constant is exactly the value
 * commandOf returns for a frame carrying it. For example, CMD_HANDSHAKE goes out as the four bytes
 * 00 00 38 00. The groups below are sorted by use rather than by value. The widths at the end fix
 * how many bytes appendText writes for each text field.
 */
#pragma once

#include <cstdint>

// Every command code of the unit's SysEx protocol, sent big-endian in frame
// bytes 9..12. Codes whose meaning only the unit knows carry their digits.
using CommandCode = std::uint32_t;

// Connection, read-out and unit events.
constexpr CommandCode CMD_QUERY_CURRENT_PATCH = 0x00000001;
// A code is matched as one whole 32-bit value: this code and CMD_QUERY_READY below differ only in
// their third byte, 38 against 39.
constexpr CommandCode CMD_HANDSHAKE = 0x00003800;
constexpr CommandCode CMD_QUERY_READY = 0x00003900;
constexpr CommandCode CMD_ENTER_UPDATE_MODE = 0x00003A00;
constexpr CommandCode CMD_SAVE_PATCH = 0x00004400;
constexpr CommandCode CMD_DEVICE_LOCKED = 0x00004500;
constexpr CommandCode CMD_SCREEN_LOCK = 0x00004800;
constexpr CommandCode CMD_FACTORY_RESET = 0x00004E00;
constexpr CommandCode CMD_DSP_OVERLOAD = 0x00005300;
constexpr CommandCode CMD_PATCH_2F00 = 0x00002F00;
constexpr CommandCode CMD_PATCH_3000 = 0x00003000;
constexpr CommandCode CMD_DEVICE_TEXT = 0x00020620;
constexpr CommandCode CMD_DEVICE_STATUS = 0x00020700;
constexpr CommandCode CMD_RELOAD_CURRENT_PATCH = 0x01002000;
constexpr CommandCode CMD_DSP_USAGE = 0x01002200;
constexpr CommandCode CMD_ALGORITHM_STATE = 0x01002500;

// Read-out of names.
constexpr CommandCode CMD_TEMPLATE_NAMES = 0x02001400;
// Only the last byte separates this code from CMD_TEMPLATE_NAMES (0x02001400), so a comparison
// must take all four bytes, or one would be taken for the other.
constexpr CommandCode CMD_TEMPLATE_NAMES_ONE = 0x02001401;
constexpr CommandCode CMD_TEMPLATE_NAME = 0x02001600;
constexpr CommandCode CMD_STYLE_NAME = 0x02001500;
// Unlike the name codes around it, its top byte is 00, not 02. CMD_PATCH_3701 further down is this
// same value with a last byte of 01, and it is a different code.
constexpr CommandCode CMD_PATCH_STYLE = 0x00003700;
constexpr CommandCode CMD_IR_NAME = 0x02001700;
constexpr CommandCode CMD_PATCH_NAME_SEQ = 0x02000401;

// Patch list.
constexpr CommandCode CMD_CURRENT_PATCH = 0x00000000;
// This code, CMD_CURRENT_PATCH (0) and CMD_QUERY_CURRENT_PATCH (1) differ only in the last byte.
// Since commandOf also returns 0 for a frame shorter than 13 bytes, a frame's size has to be
// checked before a 0 is taken as CMD_CURRENT_PATCH. Request's default command is 0 as well.
constexpr CommandCode CMD_UPLOAD_TARGET_PATCH = 0x00000002;
constexpr CommandCode CMD_PATCH_NAME = 0x02000400;
constexpr CommandCode CMD_PATCH_MOVE = 0x00004A00;
constexpr CommandCode CMD_PATCH_SWAP = 0x00004B00;
constexpr CommandCode CMD_PATCH_COPY = 0x00004C00;
constexpr CommandCode CMD_PATCH_CLEAR = 0x00004D00;
constexpr CommandCode CMD_IR_DELETE = 0x00004900;

// Data requests and upload announcements.
constexpr CommandCode CMD_PATCH_DATA = 0x03000300;
constexpr CommandCode CMD_GLOBAL_DATA = 0x03000400;
constexpr CommandCode CMD_IR_DATA = 0x03000700;
constexpr CommandCode CMD_PATCH_SETTINGS_DATA = 0x03000800;
constexpr CommandCode CMD_DSP_RESOURCES_DATA = 0x03000900;
constexpr CommandCode CMD_GLOBAL_BLOCK = 0x02000200;

// Bulk transfer.
constexpr CommandCode CMD_BULK_BEGIN = 0x04000000;
// The five bulk-transfer codes share the top bytes 04 00 and step the third byte from 00 to 04,
// from CMD_BULK_BEGIN to CMD_BULK_END.
constexpr CommandCode CMD_BULK_READY = 0x04000100;
constexpr CommandCode CMD_BULK_PACKET_HOST = 0x04000200;
constexpr CommandCode CMD_BULK_PACKET_UNIT = 0x04000300;
constexpr CommandCode CMD_BULK_END = 0x04000400;

// Records of the patch record stream only; the dispatcher has no case for them.
constexpr CommandCode CMD_PATCH_CONTROL_ASSIGN = 0x03000000;
constexpr CommandCode CMD_PATCH_MODULE = 0x03000100;
constexpr CommandCode CMD_PATCH_CTRL_EXP_TARGET = 0x03000200;
constexpr CommandCode CMD_PATCH_MODULE_PARAMS = 0x02000800;

// Global settings.
constexpr CommandCode CMD_GLOBAL_INPUT_A_TYPE = 0x00000100;
// Several global codes step only in the last byte. The input pair is 0x0100 and 0x0101, and levels
// 1 to 4 are 0x0800 to 0x0803. Level 5 moves to 0x0900 with a last byte of 00.
constexpr CommandCode CMD_GLOBAL_INPUT_B_TYPE = 0x00000101;
constexpr CommandCode CMD_GLOBAL_OUTPUT_LEVEL = 0x00000200;
constexpr CommandCode CMD_GLOBAL_OUT1_MODE = 0x00000500;
constexpr CommandCode CMD_GLOBAL_OUT2_MODE = 0x00000600;
constexpr CommandCode CMD_GLOBAL_BYPASS_MODE = 0x00000700;
constexpr CommandCode CMD_GLOBAL_LEVEL_1 = 0x00000800;
constexpr CommandCode CMD_GLOBAL_LEVEL_2 = 0x00000801;
constexpr CommandCode CMD_GLOBAL_LEVEL_3 = 0x00000802;
constexpr CommandCode CMD_GLOBAL_LEVEL_4 = 0x00000803;
constexpr CommandCode CMD_GLOBAL_LEVEL_5 = 0x00000900;
constexpr CommandCode CMD_GLOBAL_USB_OUT_1 = 0x00000A00;
constexpr CommandCode CMD_GLOBAL_USB_OUT_2 = 0x00000B00;
constexpr CommandCode CMD_GLOBAL_PLAY_MODE = 0x00000C00;
constexpr CommandCode CMD_GLOBAL_CTRL_JACK_MODE = 0x00000D00;
constexpr CommandCode CMD_GLOBAL_0F00 = 0x00000F00;
constexpr CommandCode CMD_GLOBAL_1100 = 0x00001100;
constexpr CommandCode CMD_GLOBAL_1200 = 0x00001200;
constexpr CommandCode CMD_GLOBAL_INITIAL_WAIT = 0x00001300;
constexpr CommandCode CMD_MIDI_SYNC_SOURCE = 0x00001600;
constexpr CommandCode CMD_GLOBAL_EQ_SWITCH = 0x00001700;
constexpr CommandCode CMD_GLOBAL_1800 = 0x00001800;
constexpr CommandCode CMD_GLOBAL_1900 = 0x00001900;
constexpr CommandCode CMD_GLOBAL_1A00 = 0x00001A00;
constexpr CommandCode CMD_GLOBAL_1B00 = 0x00001B00;
constexpr CommandCode CMD_GLOBAL_1C00 = 0x00001C00;
constexpr CommandCode CMD_GLOBAL_1D00 = 0x00001D00;
constexpr CommandCode CMD_GLOBAL_1E00 = 0x00001E00;
constexpr CommandCode CMD_GLOBAL_1F00 = 0x00001F00;
constexpr CommandCode CMD_GLOBAL_2000 = 0x00002000;
constexpr CommandCode CMD_GLOBAL_2100 = 0x00002100;
constexpr CommandCode CMD_GLOBAL_2200 = 0x00002200;
constexpr CommandCode CMD_MIDI_IN_SOURCE = 0x00003D00;
constexpr CommandCode CMD_MIDI_CHANNEL_1 = 0x00003E00;
constexpr CommandCode CMD_MIDI_CHANNEL_2 = 0x00003F00;
constexpr CommandCode CMD_MIDI_CHANNEL_3 = 0x00004000;
constexpr CommandCode CMD_MIDI_CHANNEL_4 = 0x00004100;
constexpr CommandCode CMD_MIDI_SWITCH_1 = 0x00004200;
constexpr CommandCode CMD_MIDI_SWITCH_2 = 0x00004300;
constexpr CommandCode CMD_GLOBAL_EQ_RESET = 0x00004600;
constexpr CommandCode CMD_GLOBAL_5700 = 0x00005700;
// This is the first global code with top byte 01. CMD_GLOBAL_TABLE_1A00 to 1F00 below repeat the
// low 16 bits of CMD_GLOBAL_1A00 to 1F00 above with 01 in front. The two sets share digits but are
// distinct values.
constexpr CommandCode CMD_GLOBAL_EQ_VALUE = 0x01000000;
constexpr CommandCode CMD_GLOBAL_TABLE_1A00 = 0x01001A00;
constexpr CommandCode CMD_GLOBAL_TABLE_1B00 = 0x01001B00;
constexpr CommandCode CMD_GLOBAL_TABLE_1C00 = 0x01001C00;
constexpr CommandCode CMD_GLOBAL_TABLE_1D00 = 0x01001D00;
constexpr CommandCode CMD_GLOBAL_TABLE_1E00 = 0x01001E00;
constexpr CommandCode CMD_GLOBAL_TABLE_1F00 = 0x01001F00;
constexpr CommandCode CMD_GLOBAL_FS1_FUNCTION = 0x01002300;
constexpr CommandCode CMD_GLOBAL_FS2_FUNCTION = 0x01002400;
constexpr CommandCode CMD_DEVICE_INFO_TEXT = 0x02000001;

// Edits of the current patch.
constexpr CommandCode CMD_PATCH_VOLUME = 0x00002500;
constexpr CommandCode CMD_PATCH_TEMPO = 0x00002600;
constexpr CommandCode CMD_CHAIN_SPLIT_POSITION = 0x00002700;
constexpr CommandCode CMD_CHAIN_MIXER_POSITION = 0x00002800;
constexpr CommandCode CMD_PATCH_2900 = 0x00002900;
constexpr CommandCode CMD_PATCH_2A00 = 0x00002A00;
constexpr CommandCode CMD_PATCH_2B00 = 0x00002B00;
constexpr CommandCode CMD_PATCH_3701 = 0x00003701;
constexpr CommandCode CMD_PATCH_3C00 = 0x00003C00;
constexpr CommandCode CMD_SPLIT_RESET = 0x00004F00;
constexpr CommandCode CMD_MIXER_RESET = 0x00005000;
constexpr CommandCode CMD_SPLIT_MODE = 0x00005100;
constexpr CommandCode CMD_SLOT_COPY = 0x00005400;
constexpr CommandCode CMD_SLOT_PASTE = 0x00005500;
constexpr CommandCode CMD_SLOT_CLEAR = 0x00005600;
constexpr CommandCode CMD_CONTROL_ASSIGN_MODULE = 0x01000200;
constexpr CommandCode CMD_CONTROL_ASSIGN_MODULE_TYPE = 0x01000300;
constexpr CommandCode CMD_CONTROL_ASSIGN_ALGORITHM = 0x01000400;
constexpr CommandCode CMD_CONTROL_ASSIGN_PARAM = 0x01000500;
constexpr CommandCode CMD_CONTROL_ASSIGN_SWITCH = 0x01000600;
constexpr CommandCode CMD_01000700 = 0x01000700;
constexpr CommandCode CMD_01000800 = 0x01000800;
constexpr CommandCode CMD_MODULE_SELECT = 0x01000900;
constexpr CommandCode CMD_MODULE_ALGORITHM = 0x01000A00;
constexpr CommandCode CMD_MODULE_PARAMETER = 0x01000B00;
constexpr CommandCode CMD_MODULE_SWITCH = 0x01000C00;
constexpr CommandCode CMD_CHAIN_IO_0D00 = 0x01000D00;
constexpr CommandCode CMD_CHAIN_IO_0E00 = 0x01000E00;
constexpr CommandCode CMD_CHAIN_IO_0F00 = 0x01000F00;
// This code and 0x01000F00 above are one apart in the last byte, while every other code in this
// run ends in 00.
constexpr CommandCode CMD_CHAIN_IO_0F01 = 0x01000F01;
constexpr CommandCode CMD_CHAIN_IO_1000 = 0x01001000;
constexpr CommandCode CMD_SPLIT_PARAMETER = 0x01001100;
constexpr CommandCode CMD_MIXER_PARAMETER = 0x01001200;
constexpr CommandCode CMD_CTRL_EXP_TARGET_MODULE = 0x01001300;
constexpr CommandCode CMD_CTRL_EXP_TARGET_MODULE_TYPE = 0x01001400;
constexpr CommandCode CMD_CTRL_EXP_TARGET_ALGORITHM = 0x01001500;
constexpr CommandCode CMD_CTRL_EXP_TARGET_PARAM = 0x01001600;
constexpr CommandCode CMD_CTRL_EXP_TARGET_MIN = 0x01001700;
constexpr CommandCode CMD_CTRL_EXP_TARGET_MAX = 0x01001800;
constexpr CommandCode CMD_CTRL_EXP_TARGET_CURVE = 0x01001900;
constexpr CommandCode CMD_CTRL_SWITCH_TARGETS = 0x02000500;
constexpr CommandCode CMD_PATCH_INPUT_PARAMS = 0x02000A00;
constexpr CommandCode CMD_PATCH_OUTPUT_PARAMS = 0x02000B00;
constexpr CommandCode CMD_PATCH_SPLIT_PARAMS = 0x02000C00;
constexpr CommandCode CMD_PATCH_MIXER_PARAMS = 0x02000D00;
constexpr CommandCode CMD_CHAIN_ORDER = 0x02000F00;
constexpr CommandCode CMD_PATCH_AUTHOR = 0x02001000;
constexpr CommandCode CMD_PATCH_NOTE = 0x02001100;

// Field widths of the texts the host sends.
constexpr int textWidthTemplateName = 12;
constexpr int textWidthStyleName = 10;
constexpr int textWidthIRName = 32;
// appendText writes exactly the width given, one byte per character (the character's low 8 bits).
// It cuts a longer text at the width and fills a shorter one with zero bytes, so a field's size
// never depends on its text. For example, a patch name "Lead" at width 16 gives 4 character bytes
// then 12 zeros, which become 32 wire bytes in a NIBBLE frame.
constexpr int textWidthPatchName = 16;
constexpr int textWidthPatchAuthor = 20;
// This is the widest field, at 50 payload bytes. Sent in a NIBBLE frame, those become 100 wire
// bytes plus 16 bytes of frame, which FrameBuffer's 512 stack bytes still hold.
constexpr int textWidthPatchNote = 50;
