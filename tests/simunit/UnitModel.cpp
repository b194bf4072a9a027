/*
 * Builds the simulated unit's state and turns it into Report values whose payloads are big-endian
 * bytes. The constructor sizes the name texts and creates one globalValues entry per
 * singleGlobalCodes code and one globalTables vector per globalTableCodes pair. fillVaried then
 * sets every field from a fixed-seed generator and the patch numbers, and fillBelievable runs
 * fillVaried before overwriting settings with plausible ones. patchReports and the reply methods
 * read patches and names through withIndex and the put helpers. servedPatch, clearPatch and the
 * template methods keep editBuffer, editBufferEdited and currentPatch in step.
 */
#include "simunit/UnitModel.h"
#include "simunit/UnitCodes.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace simunit
{
namespace
{
// Copies only the chain fields: order, module types, switches, algorithms, parameters, and the
// split and mixer positions, mode and parameters. Name, volume, tempo, style, assignments,
// expression targets, inputs, outputs, author and note stay as they are in `to`, which is what
// template load and save rely on.
void copyChain (const UnitPatch& from, UnitPatch& to)
{
    to.chainOrder = from.chainOrder;
    to.moduleType = from.moduleType;
    to.moduleOn = from.moduleOn;
    to.algorithm = from.algorithm;
    to.moduleParams = from.moduleParams;
    to.splitPosition = from.splitPosition;
    to.mixerPosition = from.mixerPosition;
    to.splitMode = from.splitMode;
    to.splitParams = from.splitParams;
    to.mixerParams = from.mixerParams;
}

// Starts a report whose payload opens with the index as 16 bits, e.g. index 299 gives bytes 01 2B;
// only the index's low 16 bits survive putU16.
Report withIndex (std::uint32_t code, int index)
{
    Report r{code, {}};
    putU16 (r.payload, index);
    return r;
}

// One report per array element, each holding index i and then the value as 16 bits, so a 3-entry
// array yields three reports of 4 payload bytes; -1 goes out as FF FF.
template <typename Array>
void putIndexed16 (std::vector<Report>& out, std::uint32_t code, const Array& values)
{
    for (int i = 0; i < (int)values.size(); ++i)
    {
        auto r = withIndex (code, i);
        putU16 (r.payload, values[(size_t)i]);
        out.push_back (r);
    }
}

// Same as putIndexed16 but with the value as 32 bits, so each payload is 6 bytes: 2 for the index
// and 4 for the word.
template <typename Array>
void putIndexed32 (std::vector<Report>& out, std::uint32_t code, const Array& values)
{
    for (int i = 0; i < (int)values.size(); ++i)
    {
        auto r = withIndex (code, i);
        putU32 (r.payload, values[(size_t)i]);
        out.push_back (r);
    }
}

// Appends the 25 words in array order, 100 bytes in all, with no count or index of their own.
void putBlock (std::vector<std::uint8_t>& out, const std::array<std::uint32_t, 25>& block)
{
    for (auto v : block)
        putU32 (out, v);
}
} // namespace

// Keeps only the low 16 bits, high byte first: 300 gives 01 2C, and -1 gives FF FF.
void putU16 (std::vector<std::uint8_t>& out, int value)
{
    out.push_back ((std::uint8_t) ((value >> 8) & 0xff));
    out.push_back ((std::uint8_t) (value & 0xff));
}

// Shifts 24, 16, 8, 0 in turn, so 0x01000400 is written as 01 00 04 00.
void putU32 (std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back ((std::uint8_t) ((value >> shift) & 0xff));
}

// Appends the bytes exactly as held, adding no terminator or padding; the field's width is
// whatever the Text's size already is.
void putText (std::vector<std::uint8_t>& out, const Text& text) { out.insert (out.end(), text.begin(), text.end()); }

// Fills `width` zero bytes and copies at most `width` bytes of s over them. "Patch 5" at width 16
// leaves nine zeros after it, a longer string is cut, and a string exactly `width` long has no
// zero after it.
Text makeText (const std::string& s, int width)
{
    Text t ((size_t)width, 0);
    std::memcpy (t.data(), s.data(), std::min ((size_t)width, s.size()));
    return t;
}

// memcpy carries the float's bit pattern into the integer without type punning; the model stores
// every float field as such bits.
std::uint32_t floatBits (float f)
{
    std::uint32_t bits;
    std::memcpy (&bits, &f, 4);
    return bits;
}

// Gives the name texts their fixed widths of 12, 10 and 32 zero bytes. It then creates exactly the
// global keys the two code lists name, which the range loops in fillVaried and fillBelievable
// later walk.
UnitModel::UnitModel()
{
    for (auto& t : templateNames)
        t = Text (12);
    for (auto& s : styleNames)
        s = Text (10);
    for (auto& n : irNames)
        n = Text (32);
    for (auto code : singleGlobalCodes())
        globalValues[code] = 0;
    for (const auto& [code, count] : globalTableCodes())
        globalTables[code] = std::vector<std::int16_t> ((size_t)count);
}

// Builds the reset EQ as 31 bit patterns in the order of the table below: three words per cut
// band, four per band between, and the level last.
std::array<std::uint32_t, 31> UnitModel::defaultEQWords()
{
    // {on, frequency, Q} for the cut bands, {on, frequency, Q, gain} between.
    const float values[31] = {0,    20,   0.71f, 0, 100,  0.71f, 0, 1, 250,   1.0f,  0, 1, 800,   1.0f,  0, 1,
                              2500, 1.0f, 0,     1, 6000, 1.0f,  0, 0, 10000, 0.71f, 0, 0, 20000, 0.71f, 80};
    std::array<std::uint32_t, 31> words{};
    for (std::size_t p = 0; p < words.size(); ++p)
        words[p] = floatBits (values[p]);
    return words;
}

// Restores only the EQ words and the eqSwitch entry (to 0); every other global value and table is
// left untouched.
void UnitModel::resetEQ()
{
    eqWords = defaultEQWords();
    globalValues[code::eqSwitch] = defaultEQSwitch;
}

// Built once as a function-local static. Its order does not matter to the model, since
// globalValues is a std::map and iterates by ascending code.
const std::vector<std::uint32_t>& UnitModel::singleGlobalCodes()
{
    static const std::vector<std::uint32_t> codes{
        0x00000100, 0x00000101, 0x00000200, 0x00000500, 0x00000600, 0x00000700, 0x00000800, 0x00000801,
        0x00000802, 0x00000803, 0x00000900, 0x00000A00, 0x00000B00, 0x00000C00, 0x00000D00, 0x00001300,
        0x00005700, 0x00001600, 0x00003D00, 0x00003E00, 0x00003F00, 0x00004000, 0x00004100, 0x00004200,
        0x00004300, 0x00001700, 0x00000F00, 0x00001100, 0x00001200, 0x00001800, 0x00001900, 0x00001A00,
        0x00001B00, 0x00001C00, 0x00001D00, 0x00001E00, 0x00001F00, 0x00002000, 0x00002100, 0x00002200,
    };
    return codes;
}

// Pairs of table code and entry count; the constructor sizes each globalTables vector to that
// count, e.g. 34 entries for 0x01001F00.
const std::vector<std::pair<std::uint32_t, int>>& UnitModel::globalTableCodes()
{
    static const std::vector<std::pair<std::uint32_t, int>> codes{
        {0x01002300, 2}, {0x01002400, 2}, {0x01001A00, 3}, {0x01001B00, 3},
        {0x01001C00, 2}, {0x01001D00, 3}, {0x01001E00, 3}, {0x01001F00, 34},
    };
    return codes;
}

// The double modulo keeps the number in 1..count for negative n as well. Type 3 with n = 20 gives
// 20 % 16 = 4, so algorithm 5 and 0x00040005; type 0 with n = -1 gives ((-1 % 9) + 9) % 9 = 8, so
// algorithm 9.
std::uint32_t UnitModel::catalogueAlgorithm (int moduleType, int n)
{
    // How many algorithms the unit's catalogue has of each module type; they
    // are numbered from 1 under the type's code (type + 1) << 16.
    static constexpr std::array<int, 16> counts{9, 10, 6, 16, 14, 8, 11, 30, 10, 30, 28, 10, 2, 2, 2, 4};
    // A type outside 0..15 has no count to wrap by and yields the all-ones marker.
    if (moduleType < 0 || moduleType >= (int)counts.size())
        return 0xFFFFFFFFu;
    const int count = counts[(size_t)moduleType];
    return ((std::uint32_t) (moduleType + 1) << 16) | (std::uint32_t) (1 + ((n % count) + count) % count);
}

// std::mt19937's sequence is fixed by the standard, but the distributions' algorithms are
// implementation-defined, so a seed repeats its content only within one standard library. The
// random draws follow the fixed order of the loops below, so reordering any loop changes every
// later value.
void UnitModel::fillVaried (std::uint32_t seed)
{
    std::mt19937 rng (seed);
    // Builds a fresh distribution per call, with both bounds inclusive.
    auto any16 = [&] (int lo, int hi) { return (std::int16_t)std::uniform_int_distribution<int> (lo, hi) (rng); };
    auto anyFloat = [&] (float lo, float hi)
    { return floatBits (std::uniform_real_distribution<float> (lo, hi) (rng)); };

    // The last entry's name is exactly 12 characters, like "Style59xyz" (10), the cabinet name
    // (32) and "Last Patch 299 X" (16), so each last entry fills its field with no zero byte after
    // it.
    for (int i = 0; i < numTemplates; ++i)
        templateNames[(size_t)i] = makeText (i == numTemplates - 1 ? "TemplateNine" : "Tpl " + std::to_string (i), 12);
    for (int i = 0; i < numStyles; ++i)
        styleNames[(size_t)i] = makeText (i == numStyles - 1 ? "Style59xyz" : "Sty " + std::to_string (i), 10);
    for (int e = 0; e < numIRs; ++e)
        irNames[(size_t)e] =
            makeText (e == numIRs - 1 ? "Cabinet 49 with a full-width nm!" : "Cab " + std::to_string (e), 32);

    for (int p = 0; p < numPatches; ++p)
    {
        auto& patch = patches[(size_t)p];
        patch.name = makeText (p == numPatches - 1 ? "Last Patch 299 X" : "Patch " + std::to_string (p), 16);
        // Spreads styles over all 60: patch 1 gets (7 + 3) % 60 = 10.
        patch.style = (std::int16_t) ((p * 7 + 3) % numStyles);
        // Volume cycles through 0..100 and tempo through 40..300.
        patch.volume = (std::int16_t) (p % 101);
        patch.tempo = (std::int16_t) (40 + p % 261);
        for (int i = 0; i < 3; ++i)
        {
            patch.assignModule[(size_t)i] = any16 (0, 11);
            patch.assignModuleType[(size_t)i] = any16 (0, 15);
            // Not a catalogue value, but unique per patch and slot: patch 2, slot 1 gives
            // 0x01000021.
            patch.assignAlgorithm[(size_t)i] = (std::uint32_t) (0x01000000 + p * 16 + i);
            patch.assignParam[(size_t)i] = any16 (0, 24);
            // The third control always stays unassigned at -1.
            patch.assignSwitch[(size_t)i] = i == 2 ? -1 : any16 (0, 11);
        }
        for (int k = 0; k < 12; ++k)
        {
            // Rotates 0..11 by the patch number, so each order is a permutation; patch 3 gives 3,
            // 4, ..., 11, 0, 1, 2.
            patch.chainOrder[(size_t)k] = (std::int16_t) ((k + p) % 12);
            const int type = (k + p) % 16;
            patch.moduleType[(size_t)k] = (std::int16_t)type;
            patch.moduleOn[(size_t)k] = (std::int16_t) ((k + p) % 2);
            // Patch 20, module 2: the type is 22 % 16 = 6 and n = 1 * 3 + 14 = 17; 11 algorithms
            // wrap 17 to 6, so the result is 0x00070007.
            patch.algorithm[(size_t)k] = catalogueAlgorithm (type, p / 16 * 3 + k * 7);
            for (auto& v : patch.moduleParams[(size_t)k])
                v = anyFloat (-20.0f, 100.0f);
            patch.switchTargets[(size_t)k] = (std::int16_t) ((k * 3 + p) % 2);
        }
        for (int c = 0; c < 2; ++c)
        {
            // Source 0..6 and target 0..2 stay inside the 7 and 3 parameter blocks per channel
            // that patchReports picks with % 7 and % 3.
            patch.inputSource[(size_t)c] = (std::uint32_t) ((p + c) % 7);
            patch.outputTarget[(size_t)c] = (std::uint32_t) ((p + 2 * c) % 3);
            for (auto& block : patch.inputParams[(size_t)c])
                for (auto& v : block)
                    v = anyFloat (0.0f, 10.0f);
            for (auto& block : patch.outputParams[(size_t)c])
                for (auto& v : block)
                    v = anyFloat (0.0f, 10.0f);
        }
        patch.splitPosition = (std::int16_t) (p % 6);
        patch.mixerPosition = (std::int16_t) (6 + p % 6);
        patch.splitMode = (std::int16_t) (p % 2);
        for (auto& v : patch.splitParams)
            v = anyFloat (-1.0f, 1.0f);
        for (auto& v : patch.mixerParams)
            v = anyFloat (-1.0f, 1.0f);
        patch.value3C00 = any16 (-300, 300);
        patch.value2900 = any16 (-300, 300);
        patch.value2B00 = any16 (-300, 300);
        for (int j = 0; j < 4; ++j)
        {
            patch.expModule[(size_t)j] = any16 (0, 11);
            patch.expModuleType[(size_t)j] = any16 (0, 15);
            patch.expParam[(size_t)j] = any16 (0, 24);
            // Distinct per patch and slot (patch 1, slot 3 gives 0x0200000B), and not taken from
            // the catalogue.
            patch.expAlgorithm[(size_t)j] = (std::uint32_t) (0x02000000 + p * 8 + j);
            patch.expMin[(size_t)j] = anyFloat (0.0f, 0.5f);
            patch.expMax[(size_t)j] = anyFloat (0.5f, 1.0f);
            // Curves 1.0, 1.5, 2.0, 2.5 for the four slots.
            patch.expCurve[(size_t)j] = floatBits (1.0f + 0.5f * (float)j);
        }
        // The even patches have short names padded with zeros, and the odd ones fill all 20 bytes.
        // The note reaches at most 48 bytes (patches 100 and up), so it always ends in zeros.
        patch.author = makeText (p % 2 == 0 ? "Author " + std::to_string (p) : "A full twenty chars!", 20);
        patch.note = makeText ("Note of patch " + std::to_string (p) + ", kept in fifty bytes of text..", 50);
    }
    // editBufferEdited is not touched here, so a model that was already edited keeps serving its
    // edit buffer for patch 0.
    editBuffer = patches[0];
    currentPatch = 0;
    // Each template's chain is a patch's far from the start.
    for (int t = 0; t < numTemplates; ++t)
        copyChain (patches[(size_t)(100 + 17 * t)], templateChains[(size_t)t]);

    // Distinct and non-zero, from each setting's place and each entry's
    // index, so a missing handler or two swapped offsets show.
    std::int16_t next = 10;
    // Map order is ascending code, so 0x00000100 gets 10 and the 40 codes get 10..49 before the
    // four overrides below.
    for (auto& [code, value] : globalValues)
        value = next++;
    globalValues[0x00000800] = -12;
    globalValues[0x00000802] = -61;
    globalValues[0x00000900] = 6;
    globalValues[0x00001B00] = 7;
    // Tables are numbered in ascending code order. Table t's entry i is 1 + i + 3t, negated at odd
    // i, so the first table reads 1, -2, 3 and the third reads 7, -8.
    int tableNumber = 0;
    for (auto& [code, table] : globalTables)
    {
        for (int i = 0; i < (int)table.size(); ++i)
            table[(size_t)i] = (std::int16_t) (i % 2 == 0 ? 1 + i + 3 * tableNumber : -(1 + i + 3 * tableNumber));
        ++tableNumber;
    }
    for (auto& w : eqWords)
        w = anyFloat (-20.0f, 20.0f);
    // Raw generator words, drawn after the EQ so the earlier values keep their sequence.
    for (auto& w : blockTail)
        w = (std::uint32_t)rng();
    deviceInfo = Text{0x07, '2', '.', '1', '.', '7', 0, 0, 0, 0, 0, 0};
}

// Runs fillVaried with seed 1 first, so names, chains, module parameters and I/O blocks are the
// varied ones, and only the parts below are replaced.
void UnitModel::fillBelievable()
{
    fillVaried();

    // By code: inputs E.GT and Line, OUTInst, outputs Normal, True Bypass,
    // levels 0 dB but one, USB Out 1/2 and 3/4, Patch Mode, Dual FS,
    // Initial, the general switch on; MIDI: Mixed in, channels 1, 2, OMNI
    // and 4, switch 1 on, internal sync; the EQ on. The values the editor
    // does not read stay 0.
    for (auto& [code, value] : globalValues)
        value = 0;
    const std::map<std::uint32_t, std::int16_t> chosen{
        {0x00000100, 0}, {0x00000101, 2},    {0x00000200, 0},  {0x00000500, 0}, {0x00000600, 0}, {0x00000700, 0},
        {0x00000800, 0}, {0x00000801, 0},    {0x00000802, -6}, {0x00000803, 0}, {0x00000900, 0}, {0x00000A00, 1},
        {0x00000B00, 2}, {0x00000C00, 0},    {0x00000D00, 2},  {0x00001300, 0}, {0x00005700, 1}, {0x00003D00, 2},
        {0x00003E00, 0}, {0x00003F00, 1},    {0x00004000, 16}, {0x00004100, 3}, {0x00004200, 1}, {0x00004300, 0},
        {0x00001600, 0}, {code::eqSwitch, 1}};
    for (const auto& [code, value] : chosen)
        globalValues[code] = value;
    // Zeroes every table and then replaces two of them. Both new lists have two entries, matching
    // the counts globalTableCodes gives those codes.
    for (auto& [code, table] : globalTables)
        std::fill (table.begin(), table.end(), (std::int16_t)0);
    // Footswitch functions: 1 single and dual, 2 dual (numbers 0..27).
    globalTables[0x01002300] = {3, 5};
    globalTables[0x01002400] = {0, 6};

    // {on, frequency, Q} for the cuts, {on, frequency, Q, gain} between, level.
    const float eq[31] = {1,    80,   0.71f, 1, 160,  0.71f, 2,  1, 400,  1.2f,  -3, 1, 1000,  1.0f,  1, 1,
                          2500, 1.4f, 3,     1, 5000, 1.0f,  -1, 1, 8000, 0.71f, -2, 1, 12000, 0.71f, 80};
    for (std::size_t p = 0; p < eqWords.size(); ++p)
        eqWords[p] = floatBits (eq[p]);
    // Resets the snapshot tail to zeros, replacing fillVaried's random words.
    blockTail = {};
    // A zero byte, then the version text, then zeros up to 12 bytes.
    deviceInfo = makeText (std::string (1, '\0') + believableFirmware, 12);

    // Module types with parameters worth a control: not the cabinet, IR or
    // the FX send, return, loop and volume blocks.
    auto controllable = [] (int type) { return type >= 0 && type <= 11 && type != 6 && type != 7; };
    for (auto& patch : patches)
    {
        std::vector<int> positions;
        // Collects, in chain order, each position whose module (chainOrder's entry) is of a
        // controllable type. For patch 0, where chainOrder[k] = k and moduleType[k] = k, these are
        // positions 0..5 and 8..11.
        for (int position = 0; position < 12; ++position)
        {
            const int m = patch.chainOrder[(size_t)position];
            if (m >= 0 && m < 12 && controllable (patch.moduleType[(size_t)m]))
                positions.push_back (position);
        }
        // Aims target n at the n-th controllable position; the module field stores the chain
        // position, not the module number. With fewer than n + 1 positions only the module becomes
        // -1, and type, algorithm and parameter keep their varied values.
        auto aim =
            [&] (std::size_t n, std::int16_t& module, std::int16_t& type, std::uint32_t& algorithm, std::int16_t& param)
        {
            if (n >= positions.size())
            {
                module = -1;
                return;
            }
            const auto m = (size_t)patch.chainOrder[(size_t)positions[n]];
            module = (std::int16_t)positions[n];
            type = patch.moduleType[m];
            algorithm = patch.algorithm[m];
            // Parameters 0, 1, 2 for the first three targets.
            param = (std::int16_t) (n % 3);
        };
        for (std::size_t i = 0; i < 3; ++i)
            aim (i, patch.assignModule[i], patch.assignModuleType[i], patch.assignAlgorithm[i], patch.assignParam[i]);
        // Footswitch 1, tap tempo, none.
        patch.assignSwitch = {0, 13, -1};
        // Only expression slots 0..2 are aimed at chain modules; slot 3 is set apart below.
        for (std::size_t j = 0; j < 3; ++j)
        {
            aim (j, patch.expModule[j], patch.expModuleType[j], patch.expAlgorithm[j], patch.expParam[j]);
            patch.expMin[j] = floatBits (0.0f);
            // The first target ranges 0..100 and the others 0..10, with curves 0, 1 and 2.
            patch.expMax[j] = floatBits (j == 0 ? 100.0f : 10.0f);
            patch.expCurve[j] = floatBits ((float)j);
        }
        // The last target is the patch volume, 20 to 100.
        patch.expModule[3] = 12;
        patch.expModuleType[3] = -1;
        patch.expAlgorithm[3] = 0xFFFFFFFFu;
        patch.expParam[3] = 0;
        patch.expMin[3] = floatBits (20.0f);
        patch.expMax[3] = floatBits (100.0f);
        patch.expCurve[3] = floatBits (0.0f);
    }
    // Copies the chosen patch so the edit buffer matches the rewritten patches rather than the
    // fillVaried copy made earlier.
    editBuffer = patches[(size_t)currentPatch];
}

// Emits the reports in a fixed order. Nine single values come first, with the style last among
// them under patch3701 and no index. Then follow the assignments, the module types, algorithms,
// switches and parameter blocks, then per channel the source, input block, target and output
// block, then split, mixer, the expression targets, switch targets, chain order, author and note.
std::vector<Report> UnitModel::patchReports (const UnitPatch& patch) const
{
    std::vector<Report> out;
    auto single = [&out] (std::uint32_t code, int value)
    {
        Report r{code, {}};
        putU16 (r.payload, value);
        out.push_back (r);
    };
    single (code::patchVolume, patch.volume);
    single (code::patchTempo, patch.tempo);
    single (code::splitPos, patch.splitPosition);
    single (code::mixerPos, patch.mixerPosition);
    single (code::patch2900, patch.value2900);
    single (code::patch2B00, patch.value2B00);
    single (code::patch3C00, patch.value3C00);
    single (code::splitMode, patch.splitMode);
    single (code::patch3701, patch.style);

    putIndexed16 (out, code::assignModule, patch.assignModule);
    putIndexed16 (out, code::assignModuleType, patch.assignModuleType);
    putIndexed32 (out, code::assignAlgorithm, patch.assignAlgorithm);
    putIndexed16 (out, code::assignParam, patch.assignParam);
    putIndexed16 (out, code::assignSwitch, patch.assignSwitch);

    putIndexed16 (out, code::moduleSelect, patch.moduleType);
    putIndexed32 (out, code::moduleAlgorithm, patch.algorithm);
    putIndexed16 (out, code::moduleSwitch, patch.moduleOn);
    // Each module report is its index plus 100 bytes of parameters, 102 bytes in all.
    for (int m = 0; m < 12; ++m)
    {
        auto r = withIndex (code::moduleParameter, m);
        putBlock (r.payload, patch.moduleParams[(size_t)m]);
        out.push_back (r);
    }

    for (int c = 0; c < 2; ++c)
    {
        auto source = withIndex (code::chainIO0D00, c);
        putU32 (source.payload, patch.inputSource[(size_t)c]);
        out.push_back (source);
        auto inputs = withIndex (code::inputParamsBlock, c);
        // Sends only the block of the selected source; the other six blocks of that channel never
        // leave the model.
        putBlock (inputs.payload, patch.inputParams[(size_t)c][patch.inputSource[(size_t)c] % 7]);
        out.push_back (inputs);

        auto target = withIndex (code::chainIO0F01, c);
        putU32 (target.payload, patch.outputTarget[(size_t)c]);
        out.push_back (target);
        auto outputs = withIndex (code::outputParamsBlock, c);
        putBlock (outputs.payload, patch.outputParams[(size_t)c][patch.outputTarget[(size_t)c] % 3]);
        out.push_back (outputs);
    }
    Report split{code::splitParamsBlock, {}}, mixer{code::mixerParamsBlock, {}};
    putBlock (split.payload, patch.splitParams);
    putBlock (mixer.payload, patch.mixerParams);
    out.push_back (split);
    out.push_back (mixer);

    putIndexed16 (out, code::expModule, patch.expModule);
    putIndexed16 (out, code::expModuleType, patch.expModuleType);
    putIndexed32 (out, code::expAlgorithm, patch.expAlgorithm);
    putIndexed16 (out, code::expParam, patch.expParam);
    putIndexed32 (out, code::expMin, patch.expMin);
    putIndexed32 (out, code::expMax, patch.expMax);
    putIndexed32 (out, code::expCurve, patch.expCurve);

    Report targets{code::switchTargets, {}};
    // Opens with the count 12 before the twelve values, giving 26 bytes, while the chain order
    // below has no count and no index, giving 24 bytes.
    putU16 (targets.payload, 12);
    for (auto v : patch.switchTargets)
        putU16 (targets.payload, v);
    out.push_back (targets);
    Report order{code::chainOrder, {}};
    for (auto v : patch.chainOrder)
        putU16 (order.payload, v);
    out.push_back (order);
    Report author{code::author, {}}, note{code::note, {}};
    putText (author.payload, patch.author);
    putText (note.payload, patch.note);
    out.push_back (author);
    out.push_back (note);
    return out;
}

// at() throws std::out_of_range outside 0..299. The current patch comes from editBuffer only while
// editBufferEdited is set, even if editBuffer differs otherwise.
const UnitPatch& UnitModel::servedPatch (int patch) const
{
    return patch == currentPatch && editBufferEdited ? editBuffer : patches.at ((size_t)patch);
}

// A default UnitPatch zeroes every number and sizes its texts, leaving style 0. When the cleared
// place is current, the edit buffer follows it and is marked unedited.
void UnitModel::clearPatch (int patch)
{
    auto& place = patches.at ((size_t)patch);
    place = UnitPatch();
    place.name = makeText ("Empty", 16);
    if (patch == currentPatch)
    {
        editBuffer = place;
        editBufferEdited = false;
    }
}

// at() throws for an index of 10 or more. Setting the flag makes servedPatch hand out the edit
// buffer for the current patch.
void UnitModel::loadTemplate (int index)
{
    copyChain (templateChains.at ((size_t)index), editBuffer);
    editBufferEdited = true;
}

// Stores the name as given, with no check against the 12-byte width, and leaves editBufferEdited
// as it is.
void UnitModel::saveTemplate (int index, const Text& name)
{
    templateNames.at ((size_t)index) = name;
    copyChain (editBuffer, templateChains.at ((size_t)index));
}

// Uses unchecked [] here, so the caller must keep the index in 0..9; the same holds for the style,
// patch and IR replies below.
Report UnitModel::templateNameReply (int index) const
{
    auto r = withIndex (code::templateNames, index);
    putText (r.payload, templateNames[(size_t)index]);
    return r;
}

Report UnitModel::styleNameReply (int index) const
{
    auto r = withIndex (code::styleName, index);
    putText (r.payload, styleNames[(size_t)index]);
    return r;
}

Report UnitModel::patchStyleReply (int patch) const
{
    auto r = withIndex (code::patchStyle, patch);
    putU16 (r.payload, patches[(size_t)patch].style);
    return r;
}

// Slots start at firstIRSlot, so slot 30 reads irNames[0] and slot 79 reads irNames[49]; the
// report carries the slot number, not the entry.
Report UnitModel::irNameReply (int slot) const
{
    auto r = withIndex (code::irName, slot);
    putText (r.payload, irNames[(size_t)(slot - firstIRSlot)]);
    return r;
}

// The caller picks the code, e.g. patchName or patchNameSeq. The name comes from the stored patch,
// not from servedPatch.
Report UnitModel::patchNameReply (std::uint32_t code, int patch) const
{
    auto r = withIndex (code, patch);
    putText (r.payload, patches[(size_t)patch].name);
    return r;
}
} // namespace simunit
