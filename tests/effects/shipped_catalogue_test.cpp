// The shipped catalogue and descriptions as the effect browser and the chain
// editor reach them: by category slot, by code, by name and by category number.
#include "effects/model/CatalogueXml.h"
#include "effects/model/DataManager.h"
#include "effects/model/DescriptionModel.h"
#include "simunit/UnitModel.h"
#include "support/TestSupport.h"

#include <set>

TEST (ShippedCatalogueInTheProgram, EveryAlgorithmIsFoundByCodeNameAndDescription)
{
    const testsupport::ScopedSourceResources resources;
    DataManager data (catalogue::dataFile ("algorithm.xml"));
    DescriptionModel descriptions (catalogue::dataFile ("description.xml"));

    // The browser and the chain view take row t of effectModels as MODULE_TYPE t.
    ASSERT_EQ (data.effectModels.size(), moduleTypeCount);
    for (int type = 0; type < moduleTypeCount; ++type)
    {
        auto* model = data.getModel (type);
        ASSERT_NE (model, nullptr) << type;
        EXPECT_EQ (data.effectModels[type], model) << type;
        EXPECT_EQ (model->classifyNames[0], "All");
        for (auto* algorithm : model->algorithms)
        {
            SCOPED_TRACE ((model->name + " / " + algorithm->name).toStdString());
            EXPECT_EQ (model->getAlgorithm (algorithm->code), algorithm);
            EXPECT_EQ (model->getAlgorithm (algorithm->name.toUpperCase()), algorithm);
            EXPECT_EQ ((int)algorithm->widgetSpecs.size(), algorithm->widgetCount);
            auto* item = descriptions.getItem (model->index, algorithm->name);
            ASSERT_NE (item, nullptr);
            EXPECT_EQ (item->category, model->name);
            EXPECT_EQ (item->code, algorithm->code);
            EXPECT_TRUE (item->description.isNotEmpty());
        }
    }
    EXPECT_EQ (data.irModel->classifyNames, juce::StringArray ("All", "Acoustic IR", "User IR"));
}

// The simulated unit's patches are made of this catalogue, so the chain shows
// names and the panel knobs; between them they use every algorithm of it
// (the user IRs aside).
TEST (ShippedCatalogueInTheProgram, TheSimulatedUnitsPatchesUseEveryAlgorithmOfIt)
{
    const testsupport::ScopedSourceResources resources;
    DataManager data (catalogue::dataFile ("algorithm.xml"));
    simunit::UnitModel model;
    model.fillVaried();

    std::set<std::pair<int, int>> used;
    for (std::size_t p = 0; p < model.patches.size(); ++p)
        for (std::size_t m = 0; m < 12; ++m)
        {
            const auto& patch = model.patches[p];
            auto* category = data.getModel (patch.moduleType[m]);
            ASSERT_NE (category, nullptr) << p << " " << m;
            EXPECT_NE (category->getAlgorithm ((int)patch.algorithm[m]), nullptr)
                << "patch " << p << " module " << m << " code " << patch.algorithm[m];
            used.insert ({patch.moduleType[m], (int)patch.algorithm[m]});
        }
    std::size_t all = 0;
    for (int type = 0; type < moduleTypeCount; ++type)
        for (auto* algorithm : data.getModel (type)->algorithms)
            if (algorithm->code >> 16 == type + 1)
                ++all;
    EXPECT_EQ (used.size(), all);
}
