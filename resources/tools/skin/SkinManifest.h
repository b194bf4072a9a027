#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The picture manifest (resources/art/manifest.txt) and its expansion into
// the files the editor loads. Run-time names are expanded from the shipped
// data through the program's own catalogue reader, so a new algorithm or
// option label gets its picture without an edit here.
namespace skin
{
enum class Kind
{
    single,
    trio,       // N.png, N_hovering.png, N_click.png
    hoverClick, // N_hovering.png, N_click.png
    filmstrip   // frames stacked downwards
};

struct ManifestRow
{
    int line = 0;
    juce::String name; // may hold {category}, {algorithm}, {label}, {n:a-b}, {onoff}
    Kind kind = Kind::single;
    int frames = 1;
    int width = 0, height = 0; // design size (one frame for a filmstrip)
    int scale = 1;             // 1 or 2
    juce::String source;
    juce::String twin; // the Chinese twin's name, or empty
};

struct Manifest
{
    std::vector<ManifestRow> rows;
    juce::StringArray errors; // "line N: ..." for every row that could not be read
};

Manifest parseManifest (const juce::String& text);

// What the shipped data name: read from a resource folder's "File/".
struct CatalogueNames
{
    juce::StringArray categories; // category names of "algorithm.xml", file order, known names only
    struct Item
    {
        juce::String category, algorithm;
    };
    std::vector<Item> descriptionItems; // every item of "description.xml"
    juce::StringArray comboboxLabels;   // every label of every "Combobox", without repeats
    std::vector<int> knobFrameCounts;   // "Frames" of every "Knob"
};

CatalogueNames readCatalogueNames (const juce::File& resourceRoot);

// One file to draw.
struct Picture
{
    juce::String path; // relative to the output root
    const ManifestRow* row = nullptr;
    int pixelWidth = 0, pixelHeight = 0; // the file's size
    juce::String state;                  // "", "hovering", "click", "on", "off"
    bool chinese = false;                // a twin: words in Chinese
    juce::StringPairArray vars;          // category, algorithm, label, n
};

// Every file of every row (twins included), in manifest order. Rows whose
// placeholders the data leave empty give no files.
std::vector<Picture> expand (const Manifest& manifest, const CatalogueNames& names);

// The file names a base name of a trio or hover/click row gives.
juce::StringArray filesOfRow (const juce::String& name, Kind kind);
} // namespace skin
