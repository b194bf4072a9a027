#pragma once

#include "widgets/SafePng.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

// Every picture of the skin is loaded here: a name relative to the resource
// folder, read through JUCE's image cache, so widgets showing the same
// picture share one copy. A name without an extension is read by content
// (the skin's PNGs). A picture that cannot be read gives an invalid image,
// which draws nothing; users see nothing of it, but its name is kept so that
// tests and the skin's checks can list what is missing.
juce::Image loadPicture (const juce::String& name);

// loadPicture in its parts, for a picture read on another thread: where the
// name points and the image cache's key for it (message thread), the file
// read and decoded (any thread; an invalid image when it cannot be, or when
// `stopAsked` says the picture is no longer wanted), and the
// picture put in the cache unless one is there already (message thread;
// returns the cached one).
struct PictureSource
{
    juce::File file;
    juce::int64 key = 0;
};
PictureSource pictureSource (const juce::String& name);
juce::Image readPictureFile (const juce::File& file, const StopAsked& stopAsked = {});
juce::Image cachePicture (juce::int64 key, const juce::Image& image);

// The names loadPicture could not read since the last clear, each once, in
// the order first missed.
juce::StringArray missingPictures();
void clearMissingPictures();

// The three state pictures of an image button with base name N:
// "ButtonImage/N.png", "ButtonImage/N_hovering.png", "ButtonImage/N_click.png".
juce::Image loadButtonImageNormal (const juce::String& base);
juce::Image loadButtonImageHovering (const juce::String& base);
juce::Image loadButtonImageClick (const juce::String& base);

// The usual set-up of an image button from base name N: the button takes the
// picture's size now and rescales the pictures with itself, proportions
// kept, no overlay, clicks anywhere in its bounds.
void setButtonImages (juce::ImageButton& button, const juce::String& base);

// What an image button whose pictures cannot be read shows, painted by the
// component under it (the button itself draws nothing then but still takes
// clicks): the skin's button shape, panel tone with a lighter rim, the rim
// gold while hovered, darker while pressed, with the text in the middle.
void drawButtonStandIn (juce::Graphics& g, const juce::Button& button, const juce::String& text);

// The pictures one component draws on every paint, held while it lives. The
// image cache lets go of a picture no one holds a few seconds after its last
// use, and the next paint (a patch switch after a pause) would read and
// decode it again. A picture that could not be read is asked for again at
// each use; another resource folder starts afresh.
class HeldPictures
{
public:
    juce::Image get (const juce::String& name);

private:
    juce::String folder;
    std::map<juce::String, juce::Image> held;
};
