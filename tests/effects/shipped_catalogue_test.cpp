// The shipped catalogue and descriptions as the effect browser and the chain
// editor reach them: by category slot, by code, by name and by category number.
#include "effects/model/CatalogueXml.h"
#include "effects/model/DataManager.h"
#include "effects/model/DescriptionModel.h"
#include "support/TestSupport.h"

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
        }
    }
    EXPECT_EQ (data.irModel->classifyNames, juce::StringArray ("All", "Acoustic IR", "User IR"));
}
