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
