/*
 * Reads the effect catalogue's XML. It locates data files under the resource folder, parses them
 * within a byte bound and turns each child of an algorithm element into a WidgetSpec. The
 * attribute readers clamp numbers so ranges, steps and frame counts stay finite. readWidgetSpecs
 * walks the children in file order, numbering each, and passes down whether the algorithm starts
 * off. readWidgetSpec first classifies the tag, then reads only the attributes that kind uses.
 */
#include "effects/model/CatalogueXml.h"

#include "constants/ResourceFolder.h"
#include "constants/XmlReader.h"
#include "effects/model/ValueText.h"

#include <cmath>

namespace catalogue
{
namespace
{
// Numbers a widget can show: far beyond any parameter of the unit, small
// enough that a range's width, its steps and its knob frames stay finite.
// A number beyond is clamped to the nearest end; one that is no number
// reads as the attribute's default.
constexpr double maxShownMagnitude = 1.0e6;
constexpr double minStep = 1.0e-4;
constexpr int maxKnobFrames = 10000;

double realAttribute (const juce::XmlElement& e, const char* name, double fallback)
{
    // For example, 5e7 reads as 1e6, -5e7 as -1e6, and a NaN as the fallback.
    const double value = e.getDoubleAttribute (name, fallback);
    return std::isnan (value) ? fallback : juce::jlimit (-maxShownMagnitude, maxShownMagnitude, value);
}

// A step JUCE and the value texts can use: a positive one, else 1.
double stepAttribute (const juce::XmlElement& e)
{
    // For example, Step 0 or -2 gives 1, and Step 0.00001 is raised to 1e-4.
    const double step = realAttribute (e, "Step", 1);
    return step > 0 ? juce::jmax (step, minStep) : 1.0;
}

// A knob position is a share of its picture strip.
double shareAttribute (const juce::XmlElement& e, const char* name, double fallback)
{
    return juce::jlimit (0.0, 1.0, realAttribute (e, name, fallback));
}

// Knob positions keep the order juce::Range keeps: setting the start lifts
// the end to it, setting the end lowers the start to it.
void setOrdered (double& start, double& end, double newStart, double newEnd)
{
    // With newStart 0.8 and newEnd 0.2, start becomes 0.8, end is first lifted to 0.8 and then set
    // to 0.2, and start is lowered to 0.2, so both end at 0.2.
    start = newStart;
    end = juce::jmax (end, start);
    end = newEnd;
    start = juce::jmin (start, end);
}

int switchSubType (const juce::String& text)
{
    // Any other text, the empty one included, gives 1.
    if (text.equalsIgnoreCase ("Param"))
        return 2;
    if (text.equalsIgnoreCase ("Channel"))
        return 3;
    if (text.equalsIgnoreCase ("ChannelIndicator"))
        return 4;
    return 1;
}

void readRanges (WidgetSpec& spec, const juce::XmlElement& e, double displayMaxDefault)
{
    // DisplayMax is read first because Max falls back to it, just as Min falls back to DisplayMin.
    spec.displayMax = realAttribute (e, "DisplayMax", displayMaxDefault);
    spec.displayMin = realAttribute (e, "DisplayMin", 0);
    spec.maxValue = realAttribute (e, "Max", spec.displayMax);
    spec.minValue = realAttribute (e, "Min", spec.displayMin);
}
} // namespace

juce::File dataFile (const juce::String& fileName) { return juce::File (getResourceFolder() + "File/" + fileName); }

std::unique_ptr<juce::XmlElement> parseDataFile (const juce::File& file)
{
    // The file is parsed with the maxDataFileBytes bound.
    return xmlreader::parseFile (file, maxDataFileBytes);
}

juce::XmlElement* findModulesElement (const juce::XmlElement* root)
{
    if (root == nullptr)
        return nullptr;
    // Only direct children are searched; the first one tagged Modules, case aside, is returned.
    for (auto* child : root->getChildIterator())
        if (child->getTagName().equalsIgnoreCase ("Modules"))
            return child;
    return nullptr;
}

int intAttribute (const juce::XmlElement& element, const juce::Identifier& name)
{
    return leadingInt (element.getStringAttribute (name));
}

WidgetKind widgetKindOfTag (const juce::String& tag)
{
    static const std::pair<const char*, WidgetKind> tags[] = {
        {"Knob", WidgetKind::knob},     {"Switch", WidgetKind::switchButton},   {"Slider", WidgetKind::slider},
        {"Combox", WidgetKind::combox}, {"TextEditor", WidgetKind::textEditor}, {"Combobox", WidgetKind::combobox},
    };
    // Tags match case aside. "Combox" and "Combobox" map to different kinds.
    for (const auto& [text, kind] : tags)
        if (tag.equalsIgnoreCase (text))
            return kind;
    return WidgetKind::other;
}

bool WidgetSpec::isVolumeSlider() const
{
    // True only for a slider named Volume or Level, case aside.
    return kind == WidgetKind::slider && (name.equalsIgnoreCase ("Volume") || name.equalsIgnoreCase ("Level"));
}

WidgetSpec readWidgetSpec (const juce::XmlElement& e, int index, bool algorithmStartsOff)
{
    WidgetSpec spec;
    spec.tag = e.getTagName();
    spec.kind = widgetKindOfTag (spec.tag);
    spec.index = index;
    spec.name = e.getStringAttribute ("Name");
    // A non-widget child keeps only its tag, kind, index and name, so the spec still holds its
    // place in the list.
    if (spec.kind == WidgetKind::other)
        return spec;

    spec.paramId = intAttribute (e, "ID");
    spec.defaultValue = realAttribute (e, "DefaultValue", 0);
    // Sliders and text editors never read the "Codeing" attribute.
    if (spec.kind != WidgetKind::slider && spec.kind != WidgetKind::textEditor)
        spec.valueCode = e.getStringAttribute ("Codeing");

    switch (spec.kind)
    {
    case WidgetKind::knob:
        readRanges (spec, e, 100);
        spec.step = stepAttribute (e);
        spec.imageName = e.getStringAttribute ("Image");
        // Frames is clamped to 1 through maxKnobFrames + 1, then lowered by one. Frames="64" gives
        // 63, Frames="0" gives 0, and no attribute gives 100.
        spec.frameCount =
            e.hasAttribute ("Frames") ? juce::jlimit (1, maxKnobFrames + 1, intAttribute (e, "Frames")) - 1 : 100;
        spec.type = intAttribute (e, "Type");
        setOrdered (spec.minPos, spec.maxPos, shareAttribute (e, "MinPos", 0), shareAttribute (e, "MaxPos", 1));
        setOrdered (spec.minDisplay, spec.maxDisplay, realAttribute (e, "MinDisplay", 0),
                    realAttribute (e, "MaxDisplay", 1));
        break;
    case WidgetKind::slider:
        readRanges (spec, e, 0);
        spec.step = stepAttribute (e);
        break;
    case WidgetKind::combobox:
        readRanges (spec, e, 100);
        spec.step = stepAttribute (e);
        break;
    case WidgetKind::textEditor:
        readRanges (spec, e, 0);
        spec.centerX = intAttribute (e, "CenterX");
        spec.centerY = intAttribute (e, "CenterY");
        spec.sizeW = intAttribute (e, "SizeW");
        spec.sizeH = intAttribute (e, "SizeH");
        break;
    case WidgetKind::switchButton:
        spec.subTypeText = e.getStringAttribute ("SubType");
        spec.subType = switchSubType (spec.subTypeText);
        spec.onValue = (float)realAttribute (e, "OnValue", -1);
        spec.offValue = (float)realAttribute (e, "OffValue", -1);
        spec.onChannel = intAttribute (e, "OnChannel");
        // Without an OffChannel attribute, offChannel is -1.
        spec.offChannel = e.hasAttribute ("OffChannel") ? intAttribute (e, "OffChannel") : -1;
        spec.channel = intAttribute (e, "Channel");
        // On only when DefaultValue is nonzero and the algorithm's InitState is not "Off".
        spec.startsOn = spec.defaultValue != 0 && !algorithmStartsOff;
        break;
    case WidgetKind::combox:
    {
        for (auto* option : e.getChildIterator())
            spec.options.push_back ({option->getStringAttribute ("Name"), option->getStringAttribute ("Image")});
        const auto count = (int)spec.options.size();
        // The range follows the option count. Three options give a max of 2 with step 1, one
        // option gives 0 with step 0, and no options give -1 with step 1.
        spec.displayMax = spec.maxValue = count - 1;
        spec.step = count == 1 ? 0 : 1;
        break;
    }
    case WidgetKind::other:
        break;
    }
    return spec;
}

std::vector<WidgetSpec> readWidgetSpecs (const juce::XmlElement& algorithm)
{
    const bool startsOff = algorithm.getStringAttribute ("InitState").equalsIgnoreCase ("Off");
    std::vector<WidgetSpec> specs;
    int index = 0;
    // The index counts every child element, so a widget's index is its position among all of them,
    // non-widgets included.
    for (auto* child : algorithm.getChildIterator())
        specs.push_back (readWidgetSpec (*child, index++, startsOff));
    return specs;
}
} // namespace catalogue
