#pragma once

#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace apptest
{
// A folder nothing can be written into: without write permission, and for
// root (whom permissions do not stop) also marked immutable. `writable`
// tells whether the system still let a file in.
struct ReadOnlyFolder
{
    explicit ReadOnlyFolder (const juce::File& f) : folder (f)
    {
        folder.createDirectory();
        folder.setReadOnly (true);
        if (!canWrite())
            return;
        setImmutable (true);
        writable = canWrite();
    }
    ~ReadOnlyFolder()
    {
        if (immutable)
            setImmutable (false);
        folder.setReadOnly (false);
    }
    bool canWrite() const
    {
        const auto probe = folder.getChildFile ("probe");
        if (probe.create().failed())
            return false;
        probe.deleteFile();
        return true;
    }
    void setImmutable (bool on)
    {
        const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return;
        int flags = 0;
        if (::ioctl (fd, FS_IOC_GETFLAGS, &flags) == 0)
        {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            if (::ioctl (fd, FS_IOC_SETFLAGS, &flags) == 0)
                immutable = on;
        }
        ::close (fd);
    }

    juce::File folder;
    bool immutable = false;
    bool writable = false;
};
} // namespace apptest
