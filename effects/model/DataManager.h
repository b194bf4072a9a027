#pragma once

#include "effects/model/EffectModel.h"
#include "effects/model/ModuleType.h"

#include <juce_events/juce_events.h>

// Owner of the effect catalogue and the one place the interface language is
// chosen. The first getInstance() installs the language, then reads
// "File/algorithm.xml" from the resource folder.
class DataManager : public juce::DeletedAtShutdown
{
public:
    static DataManager* getInstance();
    static DataManager* getInstanceWithoutCreating() noexcept { return instance; }

    // A catalogue read from the given file, leaving the language alone. A
    // missing, empty or malformed file, or one without "Modules", gives an
    // empty catalogue.
    explicit DataManager (const juce::File& algorithmFile);
    ~DataManager() override;

    // Category number 1..16 (MODULE_TYPE + 1): sets `state` on every
    // algorithm of that category with the code. Other numbers, or a category
    // the file lacks, change nothing. Message thread only.
    void setAlgorithmState (int category, int code, int value);

    // The category's model by MODULE_TYPE, or null when the file lacks it or
    // the number is outside 0..15.
    EffectModel* getModel (int moduleType) const;

    std::unique_ptr<juce::XmlElement> algorithmDocument;
    juce::XmlElement* modulesElement = nullptr;
    int isEnglish = 1;
    juce::OwnedArray<EffectModel> effectModels; // every recognised category, in file order

    EffectModel* dynModel = nullptr;
    EffectModel* freqModel = nullptr;
    EffectModel* drvModel = nullptr;
    EffectModel* fxSndModel = nullptr;
    EffectModel* fxRtnModel = nullptr;
    EffectModel* fxLoopModel = nullptr;
    EffectModel* wahModel = nullptr;
    EffectModel* ampModel = nullptr;
    EffectModel* preAmpModel = nullptr;
    EffectModel* cabModel = nullptr;
    EffectModel* irModel = nullptr;
    EffectModel* eqModel = nullptr;
    EffectModel* modModel = nullptr;
    EffectModel* dlyModel = nullptr;
    EffectModel* rvbModel = nullptr;
    EffectModel* volModel = nullptr;

private:
    DataManager();
    void loadCatalogue (const juce::File& algorithmFile);
    EffectModel*& slot (int moduleType);

    static DataManager* instance;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DataManager)
};
