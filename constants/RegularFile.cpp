/*
 * Reads files only when they are regular files, checking the opened descriptor with fstat rather
 * than the path, and records a file's identity (device, inode, size and change times in
 * nanoseconds) so that a change can be told apart. openRegular is the shared gate.
 * readRegularFileStart and readRegularFile pass its descriptor to readUpTo, which closes it.
 * OpenedRegularFile instead keeps the descriptor for its lifetime and serves positioned reads
 * through pread. Streams from createInputStream co-own the file through a shared_ptr, so the
 * descriptor stays open until the last owner is gone, and each stream keeps its own position.
 */
#include "constants/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool isRegularFile (const juce::File& file)
{
    struct stat info;
    // stat follows links, so a link to a regular file counts; a stat failure, such as a missing
    // file or no permission, gives false.
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

namespace
{
FileIdentity identityOfStat (const struct stat& info)
{
    FileIdentity id;
    id.device = (std::uint64_t)info.st_dev;
    id.inode = (std::uint64_t)info.st_ino;
    id.size = (juce::int64)info.st_size;
    // Seconds and nanoseconds are folded into one count: 2 s and 500 ns give 2000000500, so two
    // changes within the same second still compare unequal.
    id.modifiedNs = (juce::int64)info.st_mtim.tv_sec * 1000000000 + info.st_mtim.tv_nsec;
    id.changedNs = (juce::int64)info.st_ctim.tv_sec * 1000000000 + info.st_ctim.tv_nsec;
    return id;
}
} // namespace

bool FileIdentity::operator== (const FileIdentity& other) const noexcept
{
    return device == other.device && inode == other.inode && size == other.size && modifiedNs == other.modifiedNs &&
           changedNs == other.changedNs;
}

std::optional<FileIdentity> identityOf (const juce::File& file)
{
    struct stat info;
    // A folder, pipe or device gives no identity, the same as a missing file.
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0 || !S_ISREG (info.st_mode))
        return std::nullopt;
    return identityOfStat (info);
}

namespace
{
// Opens without waiting for a writer, then checks the opened handle, so a
// pipe swapped in after a check by path is refused without blocking. -1
// with `failure` set when it is no regular file.
int openRegular (const juce::File& file, struct stat& info, FileRead& failure)
{
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
    {
        // Only ENOENT counts as missing; a permission error, a link loop and every other failure
        // are refused.
        failure = errno == ENOENT ? FileRead::missing : FileRead::refused;
        return -1;
    }
    // fstat asks about the very object that was opened. The descriptor is closed here because the
    // caller only receives -1.
    if (::fstat (fd, &info) != 0 || !S_ISREG (info.st_mode))
    {
        ::close (fd);
        failure = FileRead::refused;
        return -1;
    }
    return fd;
}

// Reads until the end or `limit` bytes, whichever comes first. The size
// fstat gave is only a first guess: a file may have grown since, and some
// give their bytes under a size of 0.
FileRead readUpTo (int fd, juce::int64 sizeHint, juce::int64 limit, juce::MemoryBlock& bytes)
{
    // A negative limit becomes 0, so the loop never runs and an empty block is returned as read.
    limit = juce::jmax ((juce::int64)0, limit);
    // Starts at the smaller of the limit and the fstat size. With a size hint of 0 the block
    // starts empty and grows inside the loop.
    bytes.setSize ((size_t)juce::jmin (limit, sizeHint));
    juce::int64 done = 0;
    auto result = FileRead::read;
    while (done < limit)
    {
        if (done == (juce::int64)bytes.getSize())
            bytes.setSize ((size_t)juce::jmin (limit, juce::jmax (2 * done, done + 4096)));
        const auto n = ::read (fd, static_cast<char*> (bytes.getData()) + done, bytes.getSize() - (size_t)done);
        // A read interrupted by a signal is retried, not taken as an error.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            // A count of 0 is the end of the file and a normal finish. A negative count is a read
            // error, and the bytes read so far are dropped below.
            result = n == 0 ? FileRead::read : FileRead::refused;
            break;
        }
        done += n;
    }
    // Trims the block to the bytes actually read, dropping slack left by the size hint or by
    // growth.
    bytes.setSize ((size_t)done);
    ::close (fd);
    if (result != FileRead::read)
        bytes.reset();
    return result;
}
} // namespace

FileRead readRegularFileStart (const juce::File& file, juce::int64 count, juce::MemoryBlock& bytes)
{
    // Cleared first so that every failure leaves `bytes` empty.
    bytes.reset();
    struct stat info;
    FileRead failure = FileRead::refused;
    const int fd = openRegular (file, info, failure);
    if (fd < 0)
        return failure;
    // count is the limit here, so a longer file yields its first count bytes and is still reported
    // as read.
    return readUpTo (fd, (juce::int64)info.st_size, count, bytes);
}

FileRead readRegularFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& bytes)
{
    bytes.reset();
    struct stat info;
    FileRead failure = FileRead::refused;
    const int fd = openRegular (file, info, failure);
    if (fd < 0)
        return failure;
    // The fstat size is checked before any read, so an oversize file is refused without reading
    // it.
    if (info.st_size > maxBytes)
    {
        ::close (fd);
        return FileRead::refused;
    }
    // Up to one byte past the limit: a file that grew since fstat is
    // refused, not cut short.
    const auto result = readUpTo (fd, (juce::int64)info.st_size, maxBytes + 1, bytes);
    // Receiving maxBytes + 1 bytes means the file grew past the bound after fstat.
    if (result == FileRead::read && (juce::int64)bytes.getSize() > maxBytes)
    {
        bytes.reset();
        return FileRead::refused;
    }
    return result;
}

namespace
{
// Adapts an OpenedRegularFile to juce::InputStream. Every read goes through readAt with this
// stream's own position, so streams never disturb each other's offset.
class OpenedRegularFileStream : public juce::InputStream
{
public:
    explicit OpenedRegularFileStream (std::shared_ptr<const OpenedRegularFile> f) : file (std::move (f)) {}

    juce::int64 getTotalLength() override { return file->getSize(); }
    // The size is the one fixed at open, so a file that grows later reads as exhausted at its old
    // end.
    bool isExhausted() override { return position >= file->getSize(); }
    juce::int64 getPosition() override { return position; }
    bool setPosition (juce::int64 newPosition) override
    {
        // Clamped into 0..size, so seeking past the end lands on the end and still reports
        // success.
        position = juce::jlimit ((juce::int64)0, file->getSize(), newPosition);
        return true;
    }
    int read (void* destination, int bytes) override
    {
        const auto got = file->readAt (position, destination, bytes);
        // A read error (-1) and the end of the file both come out as 0 bytes.
        if (got <= 0)
            return 0;
        position += got;
        return got;
    }

private:
    std::shared_ptr<const OpenedRegularFile> file;
    juce::int64 position = 0;
};
} // namespace

// The size is frozen from the identity at open, and readAt never reads past it.
OpenedRegularFile::OpenedRegularFile (int descriptor, const FileIdentity& identity)
    : fd (descriptor), size (identity.size), opened (identity)
{
}

// Closes the descriptor that open handed over. Copying is disabled, so it is closed only once.
OpenedRegularFile::~OpenedRegularFile() { ::close (fd); }

std::shared_ptr<const OpenedRegularFile> OpenedRegularFile::open (const juce::File& file)
{
    struct stat info;
    FileRead failure = FileRead::refused;
    const int fd = openRegular (file, info, failure);
    if (fd < 0)
        return nullptr;
    // Built with new because the constructor is private. The shared_ptr is what lets
    // createInputStream call shared_from_this.
    return std::shared_ptr<const OpenedRegularFile> (new OpenedRegularFile (fd, identityOfStat (info)));
}

std::optional<FileIdentity> OpenedRegularFile::identity() const
{
    struct stat info;
    // Asks the open descriptor, so renaming or removing the path does not change the answer, while
    // a write to the opened file does.
    if (::fstat (fd, &info) != 0)
        return std::nullopt;
    return identityOfStat (info);
}

int OpenedRegularFile::readAt (juce::int64 offset, void* destination, int bytes) const
{
    // An out-of-range or empty request gives 0, not an error.
    if (offset < 0 || bytes <= 0 || offset >= size)
        return 0;
    auto* out = static_cast<char*> (destination);
    // Capped at the size from open: with size 100, offset 90 and 50 bytes asked, 10 bytes are
    // read.
    const auto wanted = (int)juce::jmin ((juce::int64)bytes, size - offset);
    int done = 0;
    while (done < wanted)
    {
        const auto n = ::pread (fd, out + done, (size_t)(wanted - done), (off_t)(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return done > 0 ? done : -1;
        if (n == 0)
            break;
        done += (int)n;
    }
    return done;
}

std::unique_ptr<juce::InputStream> OpenedRegularFile::createInputStream() const
{
    // The stream receives a co-owner, so the file stays open while the stream lives, even after
    // the caller drops its own pointer.
    return std::make_unique<OpenedRegularFileStream> (shared_from_this());
}
