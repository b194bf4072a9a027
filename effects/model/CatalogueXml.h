#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

// How the data files of the resource folder ("algorithm.xml",
// "description.xml") are read: tags "Modules" and the widget tags ignore
// letter case, attribute names never do; a missing attribute is "" or 0;
// nothing is validated or reported.
namespace catalogue
{
// getResourceFolder() + "File/" + name.
juce::File dataFile (const juce::String& fileName);

// Far above the shipped files (the catalogue is about 0.3 MB).
constexpr juce::int64 maxDataFileBytes = 8 * 1024 * 1024;

// The whole document's root element; null when the file is missing, is not
// a regular file of at most maxDataFileBytes, is refused by the XML reader
// (xmlreader::parse) or is not well-formed.
std::unique_ptr<juce::XmlElement> parseDataFile (const juce::File& file);

// The first child of the root tagged "Modules" (any letter case), or null.
juce::XmlElement* findModulesElement (const juce::XmlElement* root);

// An attribute as an integer the way C atoi reads it (0 when absent).
int intAttribute (const juce::XmlElement& element, const juce::Identifier& name);

enum class WidgetKind
{
    other, // any other tag: no widget, but a parameter name and a panel place
    knob,
    switchButton,
    slider,
    combox,
    textEditor,
    combobox
};

// Tags compared ignoring letter case, in the order Knob, Switch, Slider,
// Combox, TextEditor, Combobox.
WidgetKind widgetKindOfTag (const juce::String& tag);

struct ComboxOption
{
    juce::String label;     // "Name"
    juce::String imageName; // "Image"
};

// One widget element of an algorithm, with the defaults of its kind applied.
// The widgets are built from this; fields a kind does not read keep their
// defaults.
struct WidgetSpec
{
    WidgetKind kind = WidgetKind::other;
    juce::String tag;
    int index = 0; // position among all children of the algorithm element
    juce::String name;
    juce::String valueCode; // "Codeing" (Knob, Switch, Combox, Combobox)
    int paramId = 0;        // "ID"
    double defaultValue = 0;
    double displayMin = 0, displayMax = 0;
    double minValue = 0, maxValue = 0; // the unit's range ("Min", "Max")
    double step = 1;

    // Knob
    juce::String imageName;
    int frameCount = 100; // "Frames" - 1
    int type = 0;
    double minPos = 0, maxPos = 1, minDisplay = 0, maxDisplay = 1;

    // Switch
    juce::String subTypeText;
    int subType = 1; // Power 1, Param 2, Channel 3, ChannelIndicator 4
    float onValue = -1, offValue = -1;
    int onChannel = 0, offChannel = -1, channel = 0;
    bool startsOn = false; // DefaultValue != 0, unless the algorithm starts off

    // Combox
    std::vector<ComboxOption> options;

    // TextEditor, in design pixels
    int centerX = 0, centerY = 0, sizeW = 0, sizeH = 0;

    // A Slider named "Volume" or "Level" sits at the panel's foot.
    bool isVolumeSlider() const;
};

// Reads one child of an algorithm element. `index` is its position among the
// children; `algorithmStartsOff` is the algorithm's InitState="Off".
WidgetSpec readWidgetSpec (const juce::XmlElement& child, int index, bool algorithmStartsOff);

// Every child of an algorithm element, in file order.
std::vector<WidgetSpec> readWidgetSpecs (const juce::XmlElement& algorithm);
} // namespace catalogue
