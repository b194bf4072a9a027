#pragma once

#include "effects/model/ModuleType.h"

#include <juce_events/juce_events.h>

// One described algorithm of "description.xml". Its "ID" is kept in the
// PARAM_ID property, where widgets keep theirs.
class DescriptionItem
{
public:
    // The shipped descriptions run to 181 characters and their words to 17.
    // The pane's text editor lays a word too long for its line out again
    // for every line it fills: 40,000 characters without a blank froze the
    // screen for 100 s at each display. A longer text, or one with a longer
    // run without white space, is no description (none is shown).
    static constexpr int maxDescriptionLength = 1000;
    static constexpr int maxWordLength = 40;

    explicit DescriptionItem (const juce::XmlElement& itemElement);
    ~DescriptionItem();

    juce::NamedValueSet& getProperties() noexcept { return properties; }
    const juce::NamedValueSet& getProperties() const noexcept { return properties; }

    juce::String name;
    juce::String description;
    juce::String category; // the holding category's name, set by DescriptionModel
    int code = 0;

private:
    juce::NamedValueSet properties;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DescriptionItem)
};

// The algorithm descriptions the effect browser shows, one list per module
// category, read once from "File/description.xml".
class DescriptionModel : public juce::DeletedAtShutdown
{
public:
    static DescriptionModel* getInstance();

    // Descriptions read from the given file. A missing, empty or malformed
    // file, or one without "Modules", gives empty lists.
    explicit DescriptionModel (const juce::File& descriptionFile);
    ~DescriptionModel() override;

    // Category number 1..16 (MODULE_TYPE + 1) and algorithm name (letter case
    // ignored): the first matching item, or null. The item stays owned here.
    DescriptionItem* getItem (int category, const juce::String& algorithmName) const;

    std::unique_ptr<juce::XmlElement> document;
    juce::XmlElement* modulesElement = nullptr;
    juce::OwnedArray<DescriptionItem> items[moduleTypeCount]; // by MODULE_TYPE

private:
    static DescriptionModel* instance;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DescriptionModel)
};
