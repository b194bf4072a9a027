#pragma once

// Helpers for tests that open real windows or keep pictures of them.
#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
inline juce::JUCEApplicationBase* noApplication() { return nullptr; }

// JUCE installs its forgiving X error handlers only in a standalone app;
// without them the missing window-manager atoms of a bare Xvfb end the process.
struct StandaloneForX
{
    StandaloneForX() { juce::JUCEApplicationBase::createInstance = &noApplication; }
    ~StandaloneForX() { juce::JUCEApplicationBase::createInstance = nullptr; }
};

// Writes the picture as a PNG file, replacing an older one.
inline void savePng (const juce::Image& image, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace testsupport
