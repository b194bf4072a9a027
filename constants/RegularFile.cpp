#include "constants/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool isRegularFile (const juce::File& file)
{
    struct stat info;
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

FileRead readRegularFileStart (const juce::File& file, juce::int64 count, juce::MemoryBlock& bytes)
{
    bytes.reset();
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? FileRead::missing : FileRead::refused;

    struct stat info;
    FileRead result = FileRead::refused;
    if (::fstat (fd, &info) == 0 && S_ISREG (info.st_mode))
    {
        const auto limit = juce::jmax ((juce::int64)0, count);
        bytes.setSize ((size_t)juce::jmin (limit, (juce::int64)info.st_size));
        juce::int64 done = 0;
        result = FileRead::read;
        while (done < limit)
        {
            // The size fstat gave is no promise: a file may have grown since,
            // and some give their bytes under a size of 0.
            if (done == (juce::int64)bytes.getSize())
                bytes.setSize ((size_t)juce::jmin (limit, juce::jmax (2 * done, done + 4096)));
            const auto n = ::read (fd, static_cast<char*> (bytes.getData()) + done, bytes.getSize() - (size_t)done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
            {
                result = n == 0 ? FileRead::read : FileRead::refused;
                break;
            }
            done += n;
        }
        bytes.setSize ((size_t)done);
    }
    ::close (fd);
    if (result != FileRead::read)
        bytes.reset();
    return result;
}

FileRead readRegularFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& bytes)
{
    bytes.reset();
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? FileRead::missing : FileRead::refused;

    struct stat info;
    FileRead result = FileRead::refused;
    if (::fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && info.st_size <= maxBytes)
    {
        // Read up to one byte past the limit: a file that grew since fstat
        // is refused, not cut short.
        juce::MemoryOutputStream out (bytes, false);
        char buffer[16384];
        juce::int64 total = 0;
        for (;;)
        {
            const auto n = ::read (fd, buffer, sizeof (buffer));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
            {
                result = n == 0 ? FileRead::read : FileRead::refused;
                break;
            }
            total += n;
            if (total > maxBytes)
                break;
            out.write (buffer, (size_t)n);
        }
    }
    ::close (fd);
    if (result != FileRead::read)
        bytes.reset();
    return result;
}

namespace
{
class OpenedRegularFileStream : public juce::InputStream
{
public:
    explicit OpenedRegularFileStream (std::shared_ptr<const OpenedRegularFile> f) : file (std::move (f)) {}

    juce::int64 getTotalLength() override { return file->getSize(); }
    bool isExhausted() override { return position >= file->getSize(); }
    juce::int64 getPosition() override { return position; }
    bool setPosition (juce::int64 newPosition) override
    {
        position = juce::jlimit ((juce::int64)0, file->getSize(), newPosition);
        return true;
    }
    int read (void* destination, int bytes) override
    {
        const auto got = file->readAt (position, destination, bytes);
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

OpenedRegularFile::OpenedRegularFile (int descriptor, juce::int64 fileSize) : fd (descriptor), size (fileSize) {}

OpenedRegularFile::~OpenedRegularFile() { ::close (fd); }

std::shared_ptr<const OpenedRegularFile> OpenedRegularFile::open (const juce::File& file)
{
    // Opened without waiting for a writer, then checked: a pipe is refused
    // without blocking.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info;
    if (::fstat (fd, &info) != 0 || !S_ISREG (info.st_mode))
    {
        ::close (fd);
        return nullptr;
    }
    return std::shared_ptr<const OpenedRegularFile> (new OpenedRegularFile (fd, (juce::int64)info.st_size));
}

int OpenedRegularFile::readAt (juce::int64 offset, void* destination, int bytes) const
{
    if (offset < 0 || bytes <= 0 || offset >= size)
        return 0;
    auto* out = static_cast<char*> (destination);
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
    return std::make_unique<OpenedRegularFileStream> (shared_from_this());
}
