/*
 * Loads skin pictures by name from the resource folder and shares them through JUCE's ImageCache,
 * keyed by the hash of the file's path. loadPicture runs the whole path on one thread: cache
 * lookup, size-bounded file read, safe PNG decode, then cache insert, and it records the names of
 * failed loads in a locked list. The same steps are exposed one by one so that reading and
 * decoding can run elsewhere. HeldPictures keeps a component's pictures referenced so the cache
 * keeps them. The button helpers load the three state pictures from a base name.
 */
#include "widgets/PictureLoader.h"

#include "constants/RegularFile.h"
#include "constants/ResourceFolder.h"
#include "widgets/SafePng.h"

namespace
{
// What the largest picture holds unpacked; the skin's files are at most
// 0.85 MB.
constexpr juce::int64 maxPictureFileBytes = maxPicturePixels * 4;

struct MissList
{
    // Every access to the names takes this lock.
    juce::CriticalSection lock;
    juce::StringArray names;
};

MissList& misses()
{
    // A function-local static, built on first use; C++ makes its construction thread-safe.
    static MissList list;
    return list;
}
} // namespace

PictureSource pictureSource (const juce::String& name)
{
    const juce::File file (getResourceFolder() + name);
    // Keyed by the path alone: the skin's files do not change under a running
    // editor, and asking the file system for a file's time at every paint
    // cost more than drawing the picture.
    return {file, file.hashCode64()};
}

juce::Image readPictureFile (const juce::File& file, const StopAsked& stopAsked)
{
    // Read by content, so an extension is not needed; a damaged or
    // oversized file costs what a missing one does.
    juce::MemoryBlock bytes;
    // Anything but a full read within the byte limit gives an invalid image. Decoding is also
    // capped at maxPicturePixels and can stop early when stopAsked says so.
    if (readRegularFile (file, maxPictureFileBytes, bytes) == FileRead::read)
        return decodePngSafely (bytes.getData(), bytes.getSize(), maxPicturePixels, stopAsked);
    return {};
}

juce::Image cachePicture (juce::int64 key, const juce::Image& image)
{
    // If the key was cached in the meantime, that copy is returned and the new image is dropped,
    // so every holder shares one image. An invalid image is returned but never cached.
    if (auto cached = juce::ImageCache::getFromHashCode (key); cached.isValid())
        return cached;
    if (image.isValid())
        juce::ImageCache::addImageToCache (image, key);
    return image;
}

juce::Image loadPicture (const juce::String& name)
{
    const auto source = pictureSource (name);
    auto image = juce::ImageCache::getFromHashCode (source.key);
    // Only a cache miss touches the file, and the read and decode then run on the calling thread.
    if (image.isNull())
        image = cachePicture (source.key, readPictureFile (source.file));
    if (image.isNull())
    {
        auto& list = misses();
        const juce::ScopedLock sl (list.lock);
        list.names.addIfNotAlreadyThere (name);
    }
    return image;
}

juce::Image HeldPictures::get (const juce::String& name)
{
    // A change of resource folder empties the map, so names are looked up again in the new folder.
    if (const auto root = getResourceFolder(); root != folder)
    {
        held.clear();
        folder = root;
    }
    if (const auto found = held.find (name); found != held.end())
        return found->second;
    auto image = loadPicture (name);
    // Only valid pictures are held, so a failed name is tried again on the next get.
    if (image.isValid())
        held.emplace (name, image);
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

void drawButtonStandIn (juce::Graphics& g, const juce::Button& button, const juce::String& text)
{
    // A hidden button gets nothing. The shape uses the button's bounds within its parent, because
    // the parent paints it.
    if (!button.isVisible())
        return;
    const auto area = button.getBounds().toFloat().reduced (0.5f);
    const bool down = button.isDown(), over = button.isOver();
    // For the fill, pressed takes precedence over hovered; the rim lights for either.
    g.setColour (juce::Colour (down ? 0xff1e1d1b : over ? 0xff42403d : 0xff292724));
    g.fillRoundedRectangle (area, 4.0f);
    g.setColour (juce::Colour (over || down ? 0xffe4b262 : 0xff554b3b));
    g.drawRoundedRectangle (area, 4.0f, 1.0f);
    g.setColour (juce::Colours::white);
    // The text is half the shape's height but never under 9, and while pressed it shifts one pixel
    // right and down.
    g.setFont (juce::Font (juce::jmax (9.0f, area.getHeight() * 0.5f)));
    g.drawText (text, area.translated (down ? 1.0f : 0.0f, down ? 1.0f : 0.0f), juce::Justification::centred, true);
}
