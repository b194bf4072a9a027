#pragma once

#include <juce_core/juce_core.h>

// A folder of this program's own under the temporary folder, readable and
// writable by the user alone (mode 0700) and made under a fresh random name,
// so no other user can plant a file or link where a converted IR is
// written. Made when first asked for; removed with everything in it when
// this object goes.
class IRScratchFolder
{
public:
    // parent: where the folder is made (the system's temporary folder by default).
    explicit IRScratchFolder (juce::File parent = juce::File::getSpecialLocation (juce::File::tempDirectory));
    ~IRScratchFolder();

    // The folder, made on the first call; an empty File when it cannot be made.
    juce::File get();
    // The converted IR's file inside it ("Temporary.wav"); empty File as above.
    juce::File convertedFile();

private:
    juce::File parent, folder;

    JUCE_DECLARE_NON_COPYABLE (IRScratchFolder)
};
