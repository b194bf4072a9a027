/*
 * Fills an AlgorithmModel from one algorithm element: its attributes, child count and widget
 * specs, with paramNames kept one to one with widgetSpecs.
 */
#include "effects/model/AlgorithmModel.h"

AlgorithmModel::AlgorithmModel() = default;

AlgorithmModel::AlgorithmModel (const juce::XmlElement* algorithmElement)
{
    // Kept even when null; loadFromXml then leaves every field at its default.
    element = algorithmElement;
    loadFromXml (algorithmElement);
}

AlgorithmModel::~AlgorithmModel() = default;

void AlgorithmModel::loadFromXml (const juce::XmlElement* e)
{
    if (e == nullptr)
        return;
    module = e->getStringAttribute ("Module");
    name = e->getStringAttribute ("Name");
    classify = e->getStringAttribute ("classify");
    code = catalogue::intAttribute (*e, "Code");
    // Counts every child element, widget or not.
    widgetCount = e->getNumChildElements();

    widgetSpecs = catalogue::readWidgetSpecs (*e);
    paramNames.clear();
    for (const auto& spec : widgetSpecs)
        paramNames.add (spec.name);
}
