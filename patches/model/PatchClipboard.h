#pragma once

// The patch list's copy and paste: the patch copied, the patch it is to be
// pasted into, and whether a copy is held. The patch list view owns one; it
// is not the patch store's business. Message thread only.
class PatchClipboard
{
public:
    int copySource() const noexcept { return source; }
    int pasteTarget() const noexcept { return target; }
    bool hasCopy() const noexcept { return copied; }

    void copy (int patch) noexcept
    {
        source = patch;
        copied = true;
    }
    void setPasteTarget (int patch) noexcept { target = patch; }
    void clear() noexcept { *this = {}; }

private:
    int source = -1;
    int target = -1;
    bool copied = false;
};
