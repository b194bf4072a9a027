/*
 * Reads "description.xml" into one list of DescriptionItem per MODULE_TYPE. Every child of each
 * known category under "Modules" becomes an item tagged with that category's name. A text that
 * fails fitsTheDescriptionPane is dropped when its item is built. getItem maps a 1-based category
 * number to its list and searches that list by name.
 */
#include "effects/model/DescriptionModel.h"

#include "constants/AppConstants.h"
#include "effects/model/CatalogueXml.h"

namespace
{
bool fitsTheDescriptionPane (const juce::String& text)
{
    // A text over 1000 characters fails before any scan.
    if (text.length() > DescriptionItem::maxDescriptionLength)
        return false;
    int word = 0;
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    {
        // word counts the current run of non-blank characters and white space resets it, so a
        // 41-character run fails at its 41st character.
        word = juce::CharacterFunctions::isWhitespace (*p) ? 0 : word + 1;
        if (word > DescriptionItem::maxWordLength)
            return false;
    }
    return true;
}
} // namespace

DescriptionItem::DescriptionItem (const juce::XmlElement& itemElement)
{
    // An unfit text leaves description empty, while name, code and ID are still read.
    if (const auto text = itemElement.getStringAttribute ("description"); fitsTheDescriptionPane (text))
        description = text;
    name = itemElement.getStringAttribute ("Name");
    code = catalogue::intAttribute (itemElement, "Code");
    getProperties().set (AppConstants::PARAM_ID, catalogue::intAttribute (itemElement, "ID"));
}

DescriptionItem::~DescriptionItem() = default;

DescriptionModel* DescriptionModel::instance = nullptr;

DescriptionModel* DescriptionModel::getInstance()
{
    if (instance == nullptr)
        instance = new DescriptionModel (catalogue::dataFile ("description.xml"));
    return instance;
}

DescriptionModel::DescriptionModel (const juce::File& descriptionFile)
{
    document = catalogue::parseDataFile (descriptionFile);
    modulesElement = catalogue::findModulesElement (document.get());
    if (modulesElement == nullptr)
        return;

    for (auto* categoryElement : modulesElement->getChildIterator())
    {
        const auto categoryName = categoryElement->getStringAttribute ("Name");
        const auto moduleType = moduleTypeFromName (categoryName);
        if (moduleType < 0)
            continue;
        // Items of a repeated category name join the same list.
        for (auto* itemElement : categoryElement->getChildIterator())
            items[moduleType].add (new DescriptionItem (*itemElement))->category = categoryName;
    }
}

DescriptionModel::~DescriptionModel()
{
    if (instance == this)
        instance = nullptr;
    for (auto& list : items)
        list.clear();
    document.reset();
}

DescriptionItem* DescriptionModel::getItem (int category, const juce::String& algorithmName) const
{
    const auto moduleType = moduleTypeFromCategory (category);
    if (moduleType < 0)
        return nullptr;
    // The first match wins; a later item with the same name is never returned.
    for (auto* item : items[moduleType])
        if (item->name.equalsIgnoreCase (algorithmName))
            return item;
    return nullptr;
}
