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
