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

// A settings page's row title in its picture, English and Chinese (UTF-8),
// at the row of the page's control it names.
struct RowTitle
{
    float y;
    const char* en;
    const char* cn;
};

// The General page's row titles, top to bottom.
const std::vector<RowTitle>& generalPageRows();

// The picture of one manifest file, at its pixel size. An unknown source
// draws a red cross so that it cannot pass unnoticed on the contact sheet.
juce::Image paintPicture (const Picture& picture, const ArtContext& context);

// Every picture with its name on the dark ground, in rows.
juce::Image contactSheet (const std::vector<std::pair<juce::String, juce::Image>>& pictures, const ArtContext& context);
} // namespace skin
