#pragma once

#include "effects/model/AlgorithmModel.h"

// One module category of the effect catalogue with its algorithms in file
// order. A plain data holder.
class EffectModel
{
public:
    // The browser's placeholder: "None", index 1, no algorithms.
    EffectModel();
    // Reads a category element of "algorithm.xml" (which must outlive it).
    explicit EffectModel (const juce::XmlElement& categoryElement);
    ~EffectModel();

    // The first algorithm whose name equals `algorithmName` ignoring case, or
    // whose code equals `algorithmCode`. A miss returns an empty algorithm
    // (no element, no widgets) that this model keeps, so callers never test
    // for null and never delete the result.
    AlgorithmModel* getAlgorithm (const juce::String& algorithmName);
    AlgorithmModel* getAlgorithm (int algorithmCode);

    juce::String name{"None"};
    juce::String catelogImage;
    int index = 1; // MODULE_TYPE + 1 by the data file's convention
    juce::OwnedArray<AlgorithmModel> algorithms;
    // "All" and then each distinct "classify" text in first-seen order.
    juce::StringArray classifyNames;
    const juce::XmlElement* element = nullptr;
    // Set on a browser copy whose algorithms belong to a catalogue model.
    bool sharesAlgorithms = false;
    bool unavailable = true;

private:
    AlgorithmModel* missed();
    std::unique_ptr<AlgorithmModel> missedAlgorithm;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectModel)
};
