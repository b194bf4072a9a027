// Writes the seed corpus of the firmware file reader's fuzz target into the
// folder given as the only argument: good files, then broken copies.
#include "SeedFiles.h"

#include "update/model/FirmwareFixtures.h"

// Exits with 2 on a usage error, 0 when every seed is written and 1 when any write fails.
int main (int argc, char** argv)
{
    const auto folder = SeedFiles::folderFromArguments (argc, argv);
    // folderFromArguments returns juce::File() after printing the usage, so an equal folder means
    // the argument count was wrong.
    if (folder == juce::File())
        return 2;

    using firmwaretest::Bytes;
    using firmwaretest::makeFirmwareFile;
    using firmwaretest::sectionBytes;
    // One fixture file whose broken copies below each start from it, so a broken seed differs from
    // a valid file only where its lambda writes.
    const auto small = makeFirmwareFile (
        {{0, sectionBytes (40, 1)}, {1, sectionBytes (9, 2)}, {2, sectionBytes (17, 3)}, {16, sectionBytes (3, 4)}});
    // Copies `small` before applying the change, so each spoiled seed leaves `small` itself intact
    // for the next one.
    auto spoiled = [&] (std::function<void (Bytes&)> spoil)
    {
        auto b = small;
        spoil (b);
        return b;
    };
    // Seeds run from whole files to cut ones: "header-only.bin" keeps 80 bytes and "short.bin" one
    // fewer.
    return SeedFiles::write (folder,
                             {
                                 {"valid-four-sections.bin", small},
                                 {"valid-two-sections.bin",
                                  makeFirmwareFile ({{1, sectionBytes (30, 5)}, {16, sectionBytes (2, 6)}})},
                                 {"valid-no-data.bin", makeFirmwareFile ({})},
                                 {"header-only.bin", Bytes (small.begin(), small.begin() + 80)},
                                 {"short.bin", Bytes (small.begin(), small.begin() + 79)},
                                 {"wrong-magic.bin", spoiled ([] (Bytes& b) { b[0] = 'X'; })},
                                 {"wrong-model.bin", spoiled ([] (Bytes& b) { b[25] = 1; })},
                                 {"wrong-checksum.bin", spoiled ([] (Bytes& b) { b[14] ^= 0xFF; })},
                                 {"checked-past-end.bin", spoiled ([] (Bytes& b) { b[7] = 0x7F; })},
                                 {"section-past-end.bin", spoiled ([] (Bytes& b) { b[79] = 0x40; })},
                             })
               ? 0
               : 1;
}
