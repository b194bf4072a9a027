#pragma once

#include "SkinManifest.h"

#include <juce_graphics/juce_graphics.h>

// The drawings behind the manifest's "source" cells. Everything is drawn in
// design units with JUCE's software renderer, so the same input gives the
// same pixels on every run.
namespace skin
{
struct ArtContext
{
    juce::Typeface::Ptr face; // the interface's SC face; null draws no words
    juce::File svgFolder;     // resources/art/svg
};

// The picture of one manifest file, at its pixel size. An unknown source
// draws a red cross so that it cannot pass unnoticed on the contact sheet.
juce::Image paintPicture (const Picture& picture, const ArtContext& context);

// Every picture with its name on the dark ground, in rows.
juce::Image contactSheet (const std::vector<std::pair<juce::String, juce::Image>>& pictures, const ArtContext& context);
} // namespace skin
