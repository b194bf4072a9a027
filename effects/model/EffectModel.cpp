/*
 * Builds one category's algorithms from its element in file order and answers lookups by name or
 * code. A miss hands back one empty AlgorithmModel, made on first use and owned by this model.
 */
#include "effects/model/EffectModel.h"

#include "effects/model/CatalogueXml.h"

EffectModel::EffectModel() = default;

EffectModel::EffectModel (const juce::XmlElement& categoryElement)
{
    element = &categoryElement;
    name = categoryElement.getStringAttribute ("Name");
    catelogImage = categoryElement.getStringAttribute ("catelogImage");
    // An absent attribute reads as 0 and replaces the default 1.
    index = catalogue::intAttribute (categoryElement, "index");

    for (auto* child : categoryElement.getChildIterator())
    {
        auto* algorithm = algorithms.add (new AlgorithmModel (child));
        classifyNames.addIfNotAlreadyThere (algorithm->classify);
    }
    // A category without children gets no "All" entry, so classifyNames stays empty.
    if (!classifyNames.isEmpty())
        classifyNames.insert (0, "All");
}

EffectModel::~EffectModel()
{
    // OwnedArray deletes from the last to the first.
    algorithms.clear (!sharesAlgorithms);
}

AlgorithmModel* EffectModel::getAlgorithm (const juce::String& algorithmName)
{
    for (auto* algorithm : algorithms)
        if (algorithm->name.equalsIgnoreCase (algorithmName))
            return algorithm;
    return missed();
}

AlgorithmModel* EffectModel::getAlgorithm (int algorithmCode)
{
    for (auto* algorithm : algorithms)
        if (algorithm->code == algorithmCode)
            return algorithm;
    return missed();
}

AlgorithmModel* EffectModel::missed()
{
    if (missedAlgorithm == nullptr)
        missedAlgorithm = std::make_unique<AlgorithmModel>();
    return missedAlgorithm.get();
}
