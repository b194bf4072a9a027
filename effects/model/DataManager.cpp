/*
 * Builds the catalogue once. The private constructor installs the interface language and then
 * reads "algorithm.xml", while the file constructor only reads the given file. loadCatalogue keeps
 * the parsed document as a member and makes an EffectModel for each "Modules" child with a known
 * category name. It then points that category's field at the model through the member-pointer
 * table.
 */
#include "effects/model/DataManager.h"

#include "effects/model/CatalogueXml.h"
#include "effects/model/InterfaceLanguage.h"

DataManager* DataManager::instance = nullptr;

namespace
{
// The category pointers in MODULE_TYPE order.
EffectModel* DataManager::*const slotsByModuleType[moduleTypeCount] = {
    &DataManager::dynModel,   &DataManager::freqModel,   &DataManager::wahModel,    &DataManager::drvModel,
    &DataManager::ampModel,   &DataManager::preAmpModel, &DataManager::cabModel,    &DataManager::irModel,
    &DataManager::eqModel,    &DataManager::modModel,    &DataManager::dlyModel,    &DataManager::rvbModel,
    &DataManager::fxSndModel, &DataManager::fxRtnModel,  &DataManager::fxLoopModel, &DataManager::volModel,
};
} // namespace

DataManager* DataManager::getInstance()
{
    if (instance == nullptr)
        instance = new DataManager();
    return instance;
}

DataManager::DataManager()
{
    // The language is installed before the catalogue is read; isEnglish keeps chooseAndInstall's 1
    // for English or 0 for Chinese.
    isEnglish = InterfaceLanguage::chooseAndInstall();
    loadCatalogue (catalogue::dataFile ("algorithm.xml"));
}

DataManager::DataManager (const juce::File& algorithmFile) { loadCatalogue (algorithmFile); }

DataManager::~DataManager()
{
    // Only the registered singleton resets the static pointer, so deleting a file-built
    // DataManager leaves getInstance's object in place.
    if (instance == this)
        instance = nullptr;
    // The models go first because each one holds a pointer to its category element inside the
    // document.
    effectModels.clear();
    algorithmDocument.reset();
}

void DataManager::loadCatalogue (const juce::File& algorithmFile)
{
    algorithmDocument = catalogue::parseDataFile (algorithmFile);
    modulesElement = catalogue::findModulesElement (algorithmDocument.get());
    if (modulesElement == nullptr)
        return;

    for (auto* child : modulesElement->getChildIterator())
    {
        // Names must match exactly: "PRE AMP" gives 5, while "Pre Amp" is skipped.
        const auto moduleType = moduleTypeFromName (child->getStringAttribute ("Name"));
        if (moduleType < 0)
            continue;
        // A repeated category gets a model of its own; the pointer ends on the later one.
        slot (moduleType) = effectModels.add (new EffectModel (*child));
    }
}

EffectModel*& DataManager::slot (int moduleType) { return this->*slotsByModuleType[moduleType]; }

EffectModel* DataManager::getModel (int moduleType) const
{
    if (moduleType < 0 || moduleType >= moduleTypeCount)
        return nullptr;
    return this->*slotsByModuleType[moduleType];
}

void DataManager::setAlgorithmState (int category, int code, int value)
{
    // Category 11 becomes MODULE_DLY (10) and so dlyModel; 0 or 17 become -1, for which getModel
    // returns null. Every algorithm with the code is set, not just the first.
    if (auto* model = getModel (moduleTypeFromCategory (category)))
        for (auto* algorithm : model->algorithms)
            if (algorithm->code == code)
                algorithm->state = value;
}
