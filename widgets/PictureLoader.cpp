#include "widgets/PictureLoader.h"

#include "constants/ResourceFolder.h"

namespace
{
struct MissList
{
    juce::CriticalSection lock;
    juce::StringArray names;
};

MissList& misses()
{
    static MissList list;
    return list;
}
} // namespace

juce::Image loadPicture (const juce::String& name)
{
    const juce::File file (getResourceFolder() + name);
    // ImageFileFormat picks the decoder from the file's first bytes, so an
    // extension is not needed.
    auto image = juce::ImageCache::getFromFile (file);
    if (image.isNull())
    {
        auto& list = misses();
        const juce::ScopedLock sl (list.lock);
        list.names.addIfNotAlreadyThere (name);
    }
    return image;
}

juce::StringArray missingPictures()
{
    auto& list = misses();
    const juce::ScopedLock sl (list.lock);
    return list.names;
}

void clearMissingPictures()
{
    auto& list = misses();
    const juce::ScopedLock sl (list.lock);
    list.names.clear();
}

juce::Image loadButtonImageNormal (const juce::String& base) { return loadPicture ("ButtonImage/" + base + ".png"); }

juce::Image loadButtonImageHovering (const juce::String& base)
{
    return loadPicture ("ButtonImage/" + base + "_hovering.png");
}

juce::Image loadButtonImageClick (const juce::String& base)
{
    return loadPicture ("ButtonImage/" + base + "_click.png");
}

void setButtonImages (juce::ImageButton& button, const juce::String& base)
{
    const auto none = juce::Colours::transparentBlack;
    button.setImages (true, true, true, loadButtonImageNormal (base), 1.0f, none, loadButtonImageHovering (base), 1.0f,
                      none, loadButtonImageClick (base), 1.0f, none, 0.0f);
}
