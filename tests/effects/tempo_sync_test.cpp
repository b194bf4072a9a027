// The tempo-sync tables checked against the shipped catalogue.
#include "effects/model/CatalogueXml.h"
#include "effects/model/DataManager.h"
#include "effects/model/EffectModel.h"
#include "effects/model/TempoSync.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

// TempoSync::table accepts a category name in any case, as "freq", "Mod" and the upper-case loop
// show, and an unknown category such as "RVB" gives an empty table; every row's switch and knob
// ids must be parameters of its algorithm.
TEST (TempoSync, EveryRowNamesASwitchAndAKnobOfItsAlgorithm)
{
    const testsupport::ScopedSourceResources resources;
    DataManager catalogue{catalogue::dataFile ("algorithm.xml")};
    // The match is exact, and a missing category throws its own name, so the test fails with that
    // name instead of dereferencing nothing.
    const auto category = [&] (const char* name) -> EffectModel&
    {
        for (auto* c : catalogue.effectModels)
            if (c->name == name)
                return *c;
        throw std::runtime_error (name);
    };
    EXPECT_EQ (TempoSync::table ("freq").size(), 7u);
    EXPECT_EQ (TempoSync::table ("DLY").size(), 36u);
    EXPECT_EQ (TempoSync::table ("Mod").size(), 26u);
    EXPECT_TRUE (TempoSync::table ("RVB").empty());
    for (const char* categoryName : {"FREQ", "DLY", "MOD"})
        for (const auto& row : TempoSync::table (categoryName))
        {
            SCOPED_TRACE (juce::String (categoryName) + " " + row.algorithm);
            auto* algorithm = category (categoryName).getAlgorithm (juce::String (row.algorithm));
            ASSERT_NE (algorithm->element, nullptr);
            bool hasSwitch = false, hasKnob = false;
            // A match needs both the kind and the id, so a knob carrying the switch's id does not
            // count as the switch.
            for (const auto& spec : algorithm->widgetSpecs)
            {
                hasSwitch =
                    hasSwitch || (spec.kind == catalogue::WidgetKind::switchButton && spec.paramId == row.switchId);
                hasKnob = hasKnob || (spec.kind == catalogue::WidgetKind::knob && spec.paramId == row.knobId);
            }
            EXPECT_TRUE (hasSwitch) << "switch " << row.switchId;
            EXPECT_TRUE (hasKnob) << "knob " << row.knobId;
        }
    // rules narrows a table to one algorithm, here named in lower case, plus a third number; "dual
    // delay" with 11 leaves one rule, and "Analog Delay M" with 4 leaves none.
    const auto dual = TempoSync::rules ("dly", "dual delay", 11);
    ASSERT_EQ (dual.size(), 1u);
    EXPECT_EQ (dual[0].knobId, 4);
    EXPECT_TRUE (TempoSync::rules ("MOD", "Analog Delay M", 4).empty());
}
