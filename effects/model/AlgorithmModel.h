#pragma once

#include "effects/model/CatalogueXml.h"

#include <juce_core/juce_core.h>

// One algorithm of the effect catalogue: its attributes and the descriptions of the
// parameter widgets its module panel shows. Plain data: a view that shows the
// algorithm has the widget loader build live widgets from `widgetSpecs`.
class AlgorithmModel
{
public:
    // The empty algorithm a lookup miss returns: no element, no widgets.
    AlgorithmModel();
    // Reads an algorithm element of "algorithm.xml" (which must outlive it).
    explicit AlgorithmModel (const juce::XmlElement* algorithmElement);
    ~AlgorithmModel();

    // Reads the element's attributes and widget elements; null changes nothing.
    void loadFromXml (const juce::XmlElement* algorithmElement);

    juce::String name;
    // The unit's last reported state; written and read on the message thread
    // only, like all device state (reports reach it posted there).
    int state = 0;
    int widgetCount = 0;
    juce::String module;
    juce::String classify;
    int code = 0;
    bool unavailable = false;
    // One entry per child element, widget or not, in file order.
    std::vector<catalogue::WidgetSpec> widgetSpecs;
    juce::StringArray paramNames;
    const juce::XmlElement* element = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AlgorithmModel)
};
