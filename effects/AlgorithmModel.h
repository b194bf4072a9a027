#pragma once

#include "effects/model/CatalogueXml.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

// One algorithm of the effect catalogue: its attributes and the parameter
// widgets its module panel shows. Never shown itself; views that need live
// widgets build their own copy from `element`.
class AlgorithmModel : public juce::Component
{
public:
    // The empty algorithm a lookup miss returns: no element, no widgets.
    AlgorithmModel();
    // Reads an algorithm element of "algorithm.xml" (which must outlive it).
    explicit AlgorithmModel (const juce::XmlElement* algorithmElement);
    ~AlgorithmModel() override;

    // Reads the element's attributes and widget elements; null changes nothing.
    void loadFromXml (const juce::XmlElement* algorithmElement);

    juce::String name;
    // Written by the unit's algorithm-state reports on the MIDI thread while
    // the effect browser reads it on the message thread.
    std::atomic<int> state{0};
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
