#pragma once

#include "SkinArt.h"

// Stages the resource tree: the data files copied from the repository's
// resources/ folder, every picture of the manifest drawn into it.
namespace skin
{
struct GeneratorResult
{
    juce::StringArray errors;
    int pictures = 0;
    std::vector<std::pair<juce::String, juce::Image>> drawn; // for the contact sheet
};

// sourceRoot: the repository's resources/ (File/, art/). outputRoot receives
// the tree the editor reads; builtinRoot the pictures compiled into the
// program. outputRoot is emptied first.
GeneratorResult generate (const juce::File& sourceRoot, const juce::File& outputRoot, const juce::File& builtinRoot,
                          const ArtContext& context, bool keepImages);

// The interface face for words in pictures (null when not installed).
juce::Typeface::Ptr interfaceTypeface();
} // namespace skin
