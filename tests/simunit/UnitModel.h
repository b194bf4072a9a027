#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The simulated unit's own picture of its data, written from the protocol
// tables and independent of the program's record classes, so that a layout
// fault on the program's side shows when the two are compared.
namespace simunit
{
using Text = std::vector<std::uint8_t>;

// One patch as the unit reports it, field by field. 32-bit values are kept
// as their bit patterns.
struct UnitPatch
{
    Text name = Text (16);
    std::int16_t volume = 0, tempo = 0;
    std::array<std::int16_t, 3> assignModule{}, assignModuleType{}, assignParam{}, assignSwitch{};
    std::array<std::uint32_t, 3> assignAlgorithm{};
    std::array<std::int16_t, 12> chainOrder{}, moduleType{}, moduleOn{};
    std::array<std::uint32_t, 12> algorithm{};
    std::array<std::array<std::uint32_t, 25>, 12> moduleParams{};
    std::array<std::uint32_t, 2> inputSource{}, outputTarget{};
    std::array<std::array<std::array<std::uint32_t, 25>, 7>, 2> inputParams{};
    std::array<std::array<std::array<std::uint32_t, 25>, 3>, 2> outputParams{};
    std::int16_t splitPosition = 0, mixerPosition = 0, splitMode = 0;
    std::array<std::uint32_t, 25> splitParams{}, mixerParams{};
    std::int16_t value3C00 = 0, value2900 = 0, value2B00 = 0;
    std::array<std::int16_t, 4> expModule{}, expModuleType{}, expParam{};
    std::array<std::uint32_t, 4> expAlgorithm{}, expMin{}, expMax{}, expCurve{};
    std::array<std::int16_t, 12> switchTargets{};
    Text author = Text (20);
    std::int16_t style = 0;
    Text note = Text (50);
};

// One report as the unit would send it: the command code and the payload's
// decoded bytes (16- and 32-bit values most significant byte first). The
// frame encoder turns the bytes into nibbles.
struct Report
{
    std::uint32_t code = 0;
    std::vector<std::uint8_t> payload;
};

struct UnitModel
{
    static constexpr int numPatches = 300, numStyles = 60, numTemplates = 10, numIRs = 50, firstIRSlot = 30;

    std::vector<UnitPatch> patches = std::vector<UnitPatch> (numPatches);
    UnitPatch editBuffer;
    // The host changed the current patch in the edit buffer (tempo, a
    // template): until it is saved or another patch is selected, downloads
    // of the current patch serve the edit buffer.
    bool editBufferEdited = false;
    std::array<Text, numTemplates> templateNames;
    // The effect chain each template holds (only its chain fields count).
    std::array<UnitPatch, numTemplates> templateChains;
    std::array<Text, numStyles> styleNames;
    std::array<Text, numIRs> irNames;
    // The samples of the IRs the host uploaded, by slot entry (empty: none).
    std::array<std::vector<std::int32_t>, numIRs> irSamples;
    int currentPatch = 0;
    // What the unit reports as its free DSP resources at any chain position,
    // unless the position has its own value.
    int dspUsage = 60;
    std::map<int, int> dspUsageAt;
    int dspUsageOf (int position) const
    {
        const auto it = dspUsageAt.find (position);
        return it != dspUsageAt.end() ? it->second : dspUsage;
    }

    // Global settings: the single 16-bit values by command code, the indexed
    // tables by command code, the EQ words, the snapshot tail and the
    // device information bytes.
    std::map<std::uint32_t, std::int16_t> globalValues;
    std::map<std::uint32_t, std::vector<std::int16_t>> globalTables;
    std::array<std::uint32_t, 31> eqWords{};
    std::array<std::uint32_t, 4> blockTail{};
    Text deviceInfo = Text (12);

    UnitModel();

    // The unit's own EQ, which a reset brings back: the cut bands off at
    // their range ends, the four peaking bands on and flat, the shelves off,
    // level 80, the master switch off.
    static std::array<std::uint32_t, 31> defaultEQWords();
    static constexpr std::int16_t defaultEQSwitch = 0;
    void resetEQ();

    // Varied, recognisable content everywhere (no field left at zero by
    // accident): names "Tpl n", "Sty n", "Patch n", "Cab n"; patch fields
    // derived from the patch number; the names of the last entries fill
    // their fields without a terminator; every module holds an algorithm
    // of the unit's catalogue, varied by patch and module.
    void fillVaried (std::uint32_t seed = 1);
    // The varied patches with the state a unit in use would have, for
    // trying the editor by hand: every global setting one of its options,
    // the EQ bands spread over the spectrum with modest gains, each patch's
    // control assignments and CTRL/EXP targets on effect modules of its own
    // chain, and firmware version `believableFirmware`.
    void fillBelievable();
    static constexpr const char* believableFirmware = "1.2.0";
    // Algorithm n (counted round) of the catalogue's module type, as a
    // patch stores it; 0xFFFFFFFF for a type the catalogue does not have.
    static std::uint32_t catalogueAlgorithm (int moduleType, int n);

    // Every 16-bit global code and the codes of the indexed tables.
    static const std::vector<std::uint32_t>& singleGlobalCodes();
    static const std::vector<std::pair<std::uint32_t, int>>& globalTableCodes();

    // The patch as a download serves it: the edited current patch from the
    // edit buffer, every other from its place.
    const UnitPatch& servedPatch (int patch) const;
    // The host's template load: the template's chain replaces the edit
    // buffer's; its name, sound settings and everything else stay.
    void loadTemplate (int index);
    // The host's template save: the edit buffer's chain becomes the
    // template's, under the name.
    void saveTemplate (int index, const Text& name);

    // The host cleared a place: an empty patch named "Empty", style 0.
    void clearPatch (int patch);

    // The reports that carry one patch's data, in the order a download
    // replays them (the patch name excepted: it travels with its index).
    std::vector<Report> patchReports (const UnitPatch& patch) const;
    // The unit's answers to the read-out requests.
    Report templateNameReply (int index) const;
    Report styleNameReply (int index) const;
    Report patchStyleReply (int patch) const;
    Report irNameReply (int slot) const;
    Report patchNameReply (std::uint32_t code, int patch) const;
};

// Payload builders, most significant byte first.
void putU16 (std::vector<std::uint8_t>& out, int value);
void putU32 (std::vector<std::uint8_t>& out, std::uint32_t value);
void putText (std::vector<std::uint8_t>& out, const Text& text);
Text makeText (const std::string& s, int width);
std::uint32_t floatBits (float f);
} // namespace simunit
