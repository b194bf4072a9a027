#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <optional>

// True only for a regular file (or a link to one). Files the program reads on
// the user's say-so or from its resource folder must be regular: opening a
// named pipe or a device blocks the reading thread until a writer comes.
bool isRegularFile (const juce::File& file);

// Where a file's bytes stand on disk: its device, inode, size and change
// times. Any write, truncation, rename over it or removal gives another
// identity, without the file being read again.
struct FileIdentity
{
    std::uint64_t device = 0, inode = 0;
    juce::int64 size = 0;
    juce::int64 modifiedNs = 0, changedNs = 0;

    bool operator== (const FileIdentity& other) const noexcept;
    bool operator!= (const FileIdentity& other) const noexcept { return !(*this == other); }
};

// The identity of the regular file at `file` now (through links); nothing
// when there is none.
std::optional<FileIdentity> identityOf (const juce::File& file);

enum class FileRead
{
    read,    // a regular file of at most the given size, read whole
    missing, // nothing of that name (or a link to nothing)
    refused  // a pipe, device or folder, larger than allowed, or unreadable
};

// Reads the first `count` bytes of a regular file into `bytes` (all of a
// shorter one) from the one handle, checked as readRegularFile checks it; a
// longer file is not refused. For a header, or a text read no further than
// its bound; one byte asked past a size bound tells a file over it.
FileRead readRegularFileStart (const juce::File& file, juce::int64 count, juce::MemoryBlock& bytes);

// Reads a whole file into `bytes` when it is a regular file of at most
// `maxBytes`. The file is checked after it is opened, without waiting for a
// writer, so a pipe swapped in between is refused too.
FileRead readRegularFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& bytes);

// A regular file opened for reading once and checked on the opened handle,
// so a pipe or device put in its place after a check by path is refused.
// Its streams share the handle (closed with the last of them), each with a
// position of its own, so readers on several threads may read it at once;
// none reads past the size the file had when it was opened.
class OpenedRegularFile : public std::enable_shared_from_this<OpenedRegularFile>
{
public:
    // Null unless the file is a regular file (or a link to one) that opens.
    static std::shared_ptr<const OpenedRegularFile> open (const juce::File& file);
    ~OpenedRegularFile();

    juce::int64 getSize() const noexcept { return size; }
    // The identity of the file as it was opened, and now (nothing when it
    // cannot be asked).
    const FileIdentity& identityWhenOpened() const noexcept { return opened; }
    std::optional<FileIdentity> identity() const;
    // Up to `bytes` bytes from `offset`, fewer at the end; -1 on a read error.
    int readAt (juce::int64 offset, void* destination, int bytes) const;
    std::unique_ptr<juce::InputStream> createInputStream() const;

private:
    OpenedRegularFile (int descriptor, const FileIdentity& identity);

    const int fd;
    const juce::int64 size;
    const FileIdentity opened;

    JUCE_DECLARE_NON_COPYABLE (OpenedRegularFile)
};
