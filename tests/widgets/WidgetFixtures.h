#pragma once

#include "constants/ConstVar.h"
#include "support/TestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace widgetstest
{
// A temporary resource folder holding pictures the test makes, used as the
// program's resource folder for the lifetime of the object. Pictures are
// flat colours, so a pixel tells which one was drawn.
struct ScopedPictureFolder
{
    ScopedPictureFolder() { root.createDirectory(); }
    ~ScopedPictureFolder()
    {
        juce::ImageCache::releaseUnusedImages();
        root.deleteRecursively();
    }

    // Writes the image as PNG under the relative name.
    void write (const juce::String& name, const juce::Image& image) const
    {
        auto file = root.getChildFile (name);
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    void writeFlat (const juce::String& name, juce::Colour colour, int w = 8, int h = 8) const
    {
        juce::Image image (juce::Image::ARGB, w, h, false);
        image.clear (image.getBounds(), colour);
        write (name, image);
    }

    // "Knob/knob.png": a vertical strip of square frames, frame i in the
    // colour frameColour (i).
    void writeFilmstrip (int frames = 101, int side = 4) const
    {
        juce::Image strip (juce::Image::ARGB, side, side * frames, false);
        for (int i = 0; i < frames; ++i)
            strip.clear ({0, i * side, side, side}, frameColour (i));
        write ("Knob/knob.png", strip);
    }
    static juce::Colour frameColour (int frame) { return juce::Colour ((juce::uint8)frame, 200, 40); }

    static constexpr juce::uint32 darkLamp = 0xff204080, brightLamp = 0xff40c0f0;
    void writeLamps() const
    {
        writeFlat ("Background/dark_lamp.png", juce::Colour (darkLamp), 16, 16);
        writeFlat ("Background/bright_lamp.png", juce::Colour (brightLamp), 16, 16);
    }

    const juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("lumora-pictures-" + juce::Uuid().toString());

private:
    const testsupport::ScopedResourceRoot resourceRoot{root};
};

// Sets the UI scale for the lifetime of the object.
struct ScopedScale
{
    explicit ScopedScale (float rate) { ConstVar::getInstance()->rate = rate; }
    ~ScopedScale() { ConstVar::getInstance()->rate = 1.0f; }
};

// The component painted alone into an ARGB image of its size, on black.
inline juce::Image paintAlone (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        c.paintEntireComponent (g, true);
    }
    return image;
}
} // namespace widgetstest
