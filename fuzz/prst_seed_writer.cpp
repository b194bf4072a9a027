// Writes the seed corpus of the ".prst" reader's fuzz target into the folder
// given as the only argument: files made by the writer, then broken copies.
#include "SeedFiles.h"

#include "patches/model/PresetFile.h"

#include <cstdio>
#include <functional>
#include <vector>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// Builds a patch with every module on, module m at chain position m with type m + 1, and parameter
// p of each module set to p / 4, so parameter 3 holds 0.75.
PatchRecord samplePatch()
{
    using R = PatchRecord;
    PatchRecord patch;
    patch.setText (R::name, "Seed Lead");
    patch.setText (R::author, "Lumora");
    patch.setText (R::note, "Fuzz seed");
    patch.set (R::volume, 80);
    patch.set (R::tempo, 120);
    patch.set (R::style, 3);
    for (int m = 0; m < R::numModules; ++m)
    {
        patch.set (R::chainOrder.at (m), m);
        patch.set (R::moduleType.at (m), m + 1);
        // Module 6 alone gets its own algorithm code; the others count up from 0x01000000 by
        // index, so module 2 gets 0x01000002.
        patch.set (R::algorithmCode.at (m), m == 6 ? 0x0A100002 : 0x01000000 + m);
        patch.set (R::moduleOn.at (m), 1);
        for (int p = 0; p < R::numParams; ++p)
            patch.setFloat (R::moduleParams.at (m, p), (float)p / 4.0f);
    }
    // Only slot 1 of the input and output lists is set; the rest keep what a new PatchRecord
    // holds.
    patch.set (R::inputSource.at (1), 3);
    patch.set (R::outputTarget.at (1), 2);
    return patch;
}

Bytes bytesOf (const PresetFile& file)
{
    // The writer's memory block is copied into a vector so that each seed can be edited byte by
    // byte.
    const auto block = file.getBytes();
    const auto* p = static_cast<const std::uint8_t*> (block.getData());
    return Bytes (p, p + block.getSize());
}

void fixChecksum (Bytes& b)
{
    // The sum covers the body only, everything after the header, and wraps at 256. It is stored
    // high nibble first in bytes 15 and 16, so a sum of 0xA7 gives 0x0A then 0x07. The vector must
    // be longer than 16 bytes.
    std::uint8_t sum = 0;
    for (std::size_t i = PresetFileHeader::size; i < b.size(); ++i)
        sum = (std::uint8_t) (sum + b[i]);
    b[15] = sum >> 4;
    b[16] = sum & 0x0F;
}
} // namespace

int main (int argc, char** argv)
{
    const auto folder = SeedFiles::folderFromArguments (argc, argv);
    // An empty File means the argument gave no folder; exit code 2 keeps this apart from a failed
    // write, which returns 1.
    if (folder == juce::File())
        return 2;

    // Three valid files: a default patch in slot 0, the sample in slot 42, and the sample with
    // module 6's type changed to 7 in slot 299.
    const auto plain = bytesOf (PresetFile::fromPatch (PatchRecord(), 0));
    auto withIR = samplePatch();
    withIR.set (PatchRecord::moduleType.at (6), 7);
    const auto userIR = bytesOf (PresetFile::fromPatch (withIR, 299));
    const auto sample = bytesOf (PresetFile::fromPatch (samplePatch(), 42));

    // Each maker captures the valid files by reference and runs once in the loop below, while they
    // are still in scope.
    const std::vector<std::pair<const char*, std::function<Bytes()>>> seeds = {
        {"valid-empty-patch0.prst", [&] { return plain; }},
        {"valid-sample-patch42.prst", [&] { return sample; }},
        {"valid-user-ir-patch299.prst", [&] { return userIR; }},
        {"short.prst", [&] { return Bytes (sample.begin(), sample.begin() + 16); }},
        {"header-only.prst",
         [&]
         {
             Bytes b (sample.begin(), sample.begin() + PresetFileHeader::size);
             // Zero in both nibbles is what fixChecksum writes for an empty body, so only the
             // missing body is wrong.
             b[15] = b[16] = 0;
             return b;
         }},
        {"wrong-magic.prst",
         [&]
         {
             auto b = sample;
             b[0] = 'P';
             return b;
         }},
        {"wrong-version.prst",
         [&]
         {
             auto b = sample;
             // The checksum still matches, since it covers only the body and not the header.
             b[14] = 2;
             return b;
         }},
        {"wrong-checksum.prst",
         [&]
         {
             auto b = sample;
             // One body bit flips and the sum is left as it was; this needs a sample over 200
             // bytes long, as the 1500-byte cut below does too.
             b[200] ^= 0x40;
             return b;
         }},
        {"bad-framing.prst",
         [&]
         {
             auto b = sample;
             // The sum is remade after the edit, so the framing is the only fault.
             b[PresetFileHeader::size + 1] = 0x02;
             fixChecksum (b);
             return b;
         }},
        {"cut-short.prst",
         [&]
         {
             // The file stops partway through the body but its sum matches what remains.
             Bytes b (sample.begin(), sample.begin() + 1500);
             fixChecksum (b);
             return b;
         }},
        {"style-record-only.prst",
         [&]
         {
             Bytes b (sample.begin(), sample.begin() + PresetFileHeader::size);
             // A short hand-built body takes the place of the sample's body, and the sum is remade
             // over it.
             const Bytes body{0x00, 0x08, 0x00, 0x00, 0x37, 0x00, 0x00, 0x2A, 0x00, 0x03, 0, 0, 0, 0};
             b.insert (b.end(), body.begin(), body.end());
             fixChecksum (b);
             return b;
         }},
    };
    std::vector<std::pair<juce::String, SeedFiles::Bytes>> files;
    for (const auto& [name, make] : seeds)
        files.push_back ({name, make()});
    return SeedFiles::write (folder, files) ? 0 : 1;
}
