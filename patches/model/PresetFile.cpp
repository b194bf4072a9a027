/*
 * Converts one patch between its in-memory record and the bytes of a ".prst" file: a 17-byte
 * header followed by the patch record stream. Writing goes fromPatch, then getBytes, writeTo or
 * save. Reading goes load, then parse, which tests size, magic, format version, checksum and
 * framing in that order and fills result only when all of them pass. The header stores the body's
 * 8-bit sum as two nibbles, so setChecksum and checksumMatches must split it the same way.
 * makeUploadBody copies a tested body and points it at the slot it is sent to.
 */
#include "patches/model/PresetFile.h"

#include "constants/RegularFile.h"
#include "device/transfers/PatchRecordStream.h"

#include <cstring>

const char* const PresetFile::wrongFileTitle = "WARNING";
const char* const PresetFile::wrongFileMessage =
    "Wrong patch file. Please check the patch file type or make sure this file is compatible with your device.";

// Fields sit at fixed offsets: magic 0 to 3, reserved 4 to 7 little-endian, flag at 8, model id 9
// to 12, version 13 to 14 little-endian, checksum nibbles 15 and 16. The caller must supply at
// least size bytes.
PresetFileHeader PresetFileHeader::read (const std::uint8_t* bytes)
{
    PresetFileHeader h;
    std::memcpy (h.magic.data(), bytes, 4);
    h.reserved = juce::ByteOrder::littleEndianInt (bytes + 4);
    h.thirdPartyIRFlag = bytes[thirdPartyIRFlagOffset];
    std::memcpy (h.modelId.data(), bytes + 9, 4);
    h.formatVersion = juce::ByteOrder::littleEndianShort (bytes + 13);
    h.checksum = {{bytes[checksumOffset], bytes[checksumOffset + 1]}};
    return h;
}

// Mirrors read with the same offsets; reserved and formatVersion go low byte first, so read
// returns them unchanged.
void PresetFileHeader::write (std::uint8_t* bytes) const
{
    std::memcpy (bytes, magic.data(), 4);
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = (std::uint8_t) (reserved >> (8 * i));
    bytes[thirdPartyIRFlagOffset] = thirdPartyIRFlag;
    std::memcpy (bytes + 9, modelId.data(), 4);
    bytes[13] = (std::uint8_t) (formatVersion & 0xFF);
    bytes[14] = (std::uint8_t) (formatVersion >> 8);
    bytes[checksumOffset] = checksum[0];
    bytes[checksumOffset + 1] = checksum[1];
}

// The expected bytes exist only as the default member initializer, so a default-constructed header
// serves as the reference.
bool PresetFileHeader::hasMagic() const { return magic == PresetFileHeader().magic; }

// The cast wraps the sum modulo 256 at each step: bytes 0xFF and 0x02 sum to 0x01.
std::uint8_t PresetFileHeader::checksumOf (const std::uint8_t* body, std::size_t size)
{
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < size; ++i)
        sum = (std::uint8_t) (sum + body[i]);
    return sum;
}

// High nibble first: a sum of 0xA7 is stored as {0x0A, 0x07}, so each stored byte is at most 15.
void PresetFileHeader::setChecksum (std::uint8_t sum)
{
    checksum = {{(std::uint8_t) (sum >> 4), (std::uint8_t) (sum & 0x0F)}};
}

bool PresetFileHeader::checksumMatches (std::uint8_t sum) const
{
    // A stored byte above 15 can never match, since each compared half of the sum is at most 15.
    return checksum[0] == (sum >> 4) && checksum[1] == (sum & 0x0F);
}

// The checksum is taken over the finished body, so the body must be built before setChecksum. All
// other header fields keep their defaults.
PresetFile PresetFile::fromPatch (const PatchRecord& patch, int patchIndex)
{
    PresetFile file;
    file.body = PatchRecordStream::writePatch (patch, patchIndex);
    file.header.thirdPartyIRFlag = PatchRecordStream::holdsUserIR (patch) ? 1 : 0;
    file.header.setChecksum (
        PresetFileHeader::checksumOf (static_cast<const std::uint8_t*> (file.body.getData()), file.body.getSize()));
    return file;
}

PresetFile::Problem PresetFile::parse (const void* data, std::size_t size, PresetFile& result)
{
    const auto* bytes = static_cast<const std::uint8_t*> (data);
    // Tested before read, which reads all 17 header bytes.
    if (size < (std::size_t)PresetFileHeader::size)
        return Problem::tooShort;
    if (size > (std::size_t)maxFileSize)
        return Problem::tooLarge;

    const auto header = PresetFileHeader::read (bytes);
    if (!header.hasMagic())
        return Problem::wrongMagic;
    // Only the version a default header carries is accepted.
    if (header.formatVersion != PresetFileHeader().formatVersion)
        return Problem::wrongVersion;

    const auto* body = bytes + PresetFileHeader::size;
    const auto bodySize = size - (std::size_t)PresetFileHeader::size;
    // The sum covers every byte after the header, the same span fromPatch summed when the file was
    // built.
    if (!header.checksumMatches (PresetFileHeader::checksumOf (body, bodySize)))
        return Problem::wrongChecksum;

    // The upload rewrites the patch index of the last record: the records
    // must fill the body up to the CRC and end with the style record.
    if (!PatchRecordStream::isPatchStream (body, bodySize))
        return Problem::badFraming;

    // Every earlier return leaves result as it was.
    result.header = header;
    result.body.replaceAll (body, bodySize);
    return Problem::none;
}

PresetFile::Problem PresetFile::load (const juce::File& file, PresetFile& result)
{
    // One byte past the limit tells a file too large.
    juce::MemoryBlock bytes;
    // Any outcome other than FileRead::read is reported as unreadable before a byte is parsed.
    if (readRegularFileStart (file, maxFileSize + 1, bytes) != FileRead::read)
        return Problem::unreadable;
    return parse (bytes.getData(), bytes.getSize(), result);
}

juce::MemoryBlock PresetFile::getBytes() const
{
    // Sized for header plus body: the header fills bytes 0 to 16 and the body is copied from
    // offset 17.
    juce::MemoryBlock bytes ((size_t)PresetFileHeader::size + body.getSize());
    header.write (static_cast<std::uint8_t*> (bytes.getData()));
    bytes.copyFrom (body.getData(), PresetFileHeader::size, body.getSize());
    return bytes;
}

juce::MemoryBlock PresetFile::makeUploadBody (int targetPatch) const
{
    jassert (targetPatch >= 0 && targetPatch < 300);
    // Works on a copy, so the stored body keeps its own patch index and can be sent again to
    // another slot.
    auto upload = body;
    // A file that was never parsed or built has no body to send.
    if (!PatchRecordStream::isPatchStream (upload.getData(), upload.getSize()))
        return {};
    PatchRecordStream::retarget (upload.getData(), upload.getSize(), targetPatch);
    return upload;
}

bool PresetFile::writeTo (juce::OutputStream& out) const
{
    // The whole file is built in memory and handed over in one write.
    const auto bytes = getBytes();
    if (!out.write (bytes.getData(), bytes.getSize()))
        return false;
    // Flushed before the status check so that buffered bytes that fail to reach the file show in
    // the stream's status.
    out.flush();
    // Only a file stream is asked for its status; any other stream counts as written once write
    // returned true.
    if (auto* fileStream = dynamic_cast<juce::FileOutputStream*> (&out))
        return fileStream->getStatus().wasOk();
    return true;
}

juce::Result PresetFile::save (const juce::File& target) const
{
    // The stream lives in the inner block so the temporary file is closed before it replaces the
    // target.
    juce::TemporaryFile temp (target);
    {
        juce::FileOutputStream out (temp.getFile());
        if (!out.openedOk())
            return juce::Result::fail ("Cannot create " + target.getFullPathName() + ": " +
                                       out.getStatus().getErrorMessage());
        if (!writeTo (out))
            return juce::Result::fail ("Cannot write " + target.getFullPathName() + ": " +
                                       out.getStatus().getErrorMessage());
    }
    // The target is replaced only after every byte was written and the stream closed; the
    // TemporaryFile deletes its own file when it goes out of scope.
    if (!temp.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("Cannot replace " + target.getFullPathName());
    return juce::Result::ok();
}
