// The settings pages' edits and reports, row by row of the one table, against
// the simulated unit and its own decoder.
#include "settings/SettingsFixtures.h"
#include "settings/model/ReleaseNotes.h"
#include "settings/model/SettingRules.h"
#include "support/EventRecorder.h"

#include <sys/stat.h>

using settingstest::SettingsRig;
using S = GlobalSetting;

namespace
{
// One edit and where it must land: the frame text the unit receives, the code and optional table
// entry under which the unit model stores it, and the record offset that must then read back the
// value.
struct EditCase
{
    const char* what;
    S setting;
    int value;
    int controlJackMode; // held before the edit
    const char* frame;   // what the unit receives
    std::uint32_t unitCode;
    // An entry of 0 or above indexes the unit's globalTables under unitCode.
    int unitEntry; // -1: a plain setting
    // Read back as a two-byte RecordEntry at this offset.
    int recordOffset;
};

// Values travel as 16-bit big-endian two's complement, so -5 is FF FB and -61, the muted level, is
// FF C3. Footswitch frames carry an entry word before the value: a held jack mode of 1 picks entry
// 0 and record offset 644, and a mode of 2 picks entry 1 and offset 646.
const EditCase editCases[] = {
    {"input A A.GT", S::inputAType, 1, 0, "00000100: 00 01", 0x00000100, -1, 614},
    {"input B Line", S::inputBType, 2, 0, "00000101: 00 02", 0x00000101, -1, 616},
    {"level 1 at -5", S::level1, -5, 0, "00000800: FF FB", 0x00000800, -1, 626},
    {"level 4 muted", S::level4, -61, 0, "00000803: FF C3", 0x00000803, -1, 632},
    {"level 5 at its top", S::level5, 6, 0, "00000900: 00 06", 0x00000900, -1, 634},
    {"USB out 2 to 7/8", S::usbOut2, 4, 0, "00000B00: 00 04", 0x00000B00, -1, 638},
    {"control jack Dual FS", S::controlJackMode, 2, 0, "00000D00: 00 02", 0x00000D00, -1, 642},
    {"general switch on", S::generalSwitch, 1, 0, "00005700: 00 01", 0x00005700, -1, 944},
    {"FS1 Tuner in Single FS", S::fs1Function, 7, 1, "01002300: 00 00 00 07", 0x01002300, 0, 644},
    {"FS1 Tuner in Dual FS", S::fs1Function, 7, 2, "01002300: 00 01 00 07", 0x01002300, 1, 646},
    {"FS2 B6 ON/OFF", S::fs2Function, 27, 2, "01002400: 00 01 00 1B", 0x01002400, 1, 652},
    {"channel 1 OMNI", S::midiChannel1, 16, 0, "00003E00: 00 10", 0x00003E00, -1, 662},
    {"input source Mixed", S::midiInSource, 2, 0, "00003D00: 00 02", 0x00003D00, -1, 660},
    {"sync source USB", S::midiSyncSource, 2, 0, "00001600: 00 02", 0x00001600, -1, 674},
    {"MIDI switch 2 on", S::midiSwitch2, 1, 0, "00004300: 00 01", 0x00004300, -1, 672},
};
} // namespace

TEST (GlobalSettingEdits, EachEditReachesTheUnitAndTheRecord)
{
    // Each case gets a fresh rig, so no earlier edit or held mode carries over. Footswitch
    // settings go through their own setters and all others through set.
    for (const auto& c : editCases)
    {
        SCOPED_TRACE (c.what);
        SettingsRig rig;
        // The held jack mode decides which footswitch entry the edit targets.
        rig.hold (S::controlJackMode, c.controlJackMode);
        GlobalSettingEdits edits (rig.engine, rig.record());
        if (c.setting == S::fs1Function)
            edits.setFootswitch1 (c.value);
        else if (c.setting == S::fs2Function)
            edits.setFootswitch2 (c.value);
        else
            edits.set (c.setting, c.value);
        rig.deliver();

        EXPECT_EQ (rig.received(), juce::StringArray (c.frame));
        // Plain settings are looked up in globalValues and footswitch entries in globalTables at
        // their entry.
        const int unitValue = c.unitEntry < 0 ? rig.model.globalValues.at (c.unitCode)
                                              : rig.model.globalTables.at (c.unitCode).at ((size_t)c.unitEntry);
        EXPECT_EQ (unitValue, c.value);
        EXPECT_EQ ((int)rig.record().get (RecordEntry{c.recordOffset, 2}), c.value);
    }
}

// With no jack mode held, setFootswitch1 sends nothing and leaves both entries of its field at 0.
TEST (GlobalSettingEdits, FootswitchOneHasNoFunctionInExpMode)
{
    SettingsRig rig;
    GlobalSettingEdits edits (rig.engine, rig.record());
    edits.setFootswitch1 (7);
    rig.deliver();
    EXPECT_TRUE (rig.received().isEmpty());
    EXPECT_EQ (rig.field (S::fs1Function, 0), 0);
    EXPECT_EQ (rig.field (S::fs1Function, 1), 0);
}

// Reports one value per table row, cycling through 1, 2 and 3, at entry 1 for rows whose payload
// carries an entry and at 0 otherwise. Each report must set its field and raise exactly one event,
// named by the row's listener kind, with the command in hex and the value.
TEST (GlobalSettingEdits, EveryRowsReportLandsInItsFieldAndReachesItsListener)
{
    SettingsRig rig;
    testsupport::EventRecorder heard (rig.engine);
    int n = 0;
    for (const auto& row : GlobalSettingTable::rows())
    {
        SCOPED_TRACE (testsupport::hexCode (row.command).toStdString());
        const int value = (n++ % 3) + 1;
        const int entry = row.payload == GlobalSettingRow::Payload::entryAndWord ? 1 : 0;
        // Events are cleared on each row, so every comparison sees only that row's report.
        heard.events.clear();
        rig.report (row.setting, value, entry);
        EXPECT_EQ (rig.field (row.setting, entry), value);
        const auto event =
            row.listener == GlobalSettingRow::Listener::midi ? "MIDIValueChanged" : "globalGeneralSettingValueChanged";
        EXPECT_EQ (heard.events, juce::StringArray (juce::String (event) + " " + testsupport::hexCode (row.command) +
                                                    " " + juce::String (value)));
    }
    // Reports alone never send a frame to the unit.
    EXPECT_TRUE (rig.received().isEmpty());
}

TEST (SettingRules, LevelTextsAndControlJackModes)
{
    // -61 reads as Mute, one step below the -60 dB floor that is shown as a number.
    EXPECT_EQ (SettingRules::levelText (-61), "Mute");
    EXPECT_EQ (SettingRules::levelText (-60), "-60 dB");
    EXPECT_EQ (SettingRules::levelText (0), "0 dB");
    // Index 4 is level 5, whose top of 6 matches the "level 5 at its top" edit case.
    EXPECT_EQ (SettingRules::levelMaximum (4), 6);
    EXPECT_EQ (SettingRules::levelMaximum (0), 20);
    // Indexes 7 and 27 are the footswitch functions that the edit cases send.
    EXPECT_STREQ (SettingRules::FS_FUNCTION()[7], "Tuner");
    EXPECT_STREQ (SettingRules::FS_FUNCTION()[27], "B6 ON/OFF");

    // controlJackView fills the view and returns true for a known mode, while 3 and -1 are
    // rejected.
    SettingRules::ControlJackView view{};
    ASSERT_TRUE (SettingRules::controlJackView (1, view));
    EXPECT_TRUE (view.fs1Enabled);
    EXPECT_FALSE (view.fs2Enabled);
    EXPECT_EQ (view.fs1Entry, 0);
    EXPECT_FALSE (SettingRules::controlJackView (3, view));
    EXPECT_FALSE (SettingRules::controlJackView (-1, view));
}

TEST (ReleaseNotes, EveryEncodingGivesOneTextAndAMissingFileNone)
{
    // The temporary file's path serves as a folder, created here and removed at the end.
    const juce::TemporaryFile folderFile;
    const auto folder = folderFile.getFile();
    ASSERT_TRUE (folder.createDirectory());
    // The text mixes ASCII, CJK characters and an accented letter, so every decoder must handle
    // multibyte input.
    const auto text = juce::String::fromUTF8 (u8"Lumora Deck 1.0.2\n- New: 设置窗口 \u00e9\n");

    const auto write = [&] (const char* name, const void* data, size_t size)
    {
        const auto file = folder.getChildFile (name);
        file.replaceWithData (data, size);
        return file;
    };
    const auto utf8 = text.toStdString();
    const auto utf8WithMark = std::string ("\xEF\xBB\xBF") + utf8;
    std::string utf16le ("\xFF\xFE"), utf16be ("\xFE\xFF");
    // Each character becomes one 16-bit unit after its byte-order mark, which holds because every
    // character here lies in the Basic Multilingual Plane and needs no surrogate pair.
    for (auto c = text.getCharPointer(); !c.isEmpty(); ++c)
    {
        const auto unit = (std::uint16_t)*c;
        utf16le += (char)(unit & 0xff);
        utf16le += (char)(unit >> 8);
        utf16be += (char)(unit >> 8);
        utf16be += (char)(unit & 0xff);
    }
    for (const auto& [name, bytes] : {std::make_pair ("utf8.txt", utf8), std::make_pair ("mark.txt", utf8WithMark),
                                      std::make_pair ("le.txt", utf16le), std::make_pair ("be.txt", utf16be)})
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (ReleaseNotes::readText (write (name, bytes.data(), bytes.size())), text);
    }
    EXPECT_EQ (ReleaseNotes::readText (folder.getChildFile ("missing.txt")), juce::String());
    // A larger file is read no further than the bound.
    const std::string longer ((size_t)ReleaseNotes::maxBytes + 100, 'a');
    EXPECT_EQ (ReleaseNotes::readText (write ("long.txt", longer.data(), longer.size())).length(),
               (int)ReleaseNotes::maxBytes);
    // A folder or a pipe under the name is no text to read, and never blocks.
    EXPECT_EQ (ReleaseNotes::readText (folder), juce::String());
    const auto pipe = folder.getChildFile ("pipe.txt");
    // mkfifo makes a named pipe readable and writable by its owner, and opening one for reading
    // normally waits for a writer.
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_EQ (ReleaseNotes::readText (pipe), juce::String());
    folder.deleteRecursively();
}
