/*
 * Checks firmwareVersionToInt's three-part rule, and that the shared VersionsManager instance
 * answers latestFirmwareFor from a product's first record only.
 */
#include "update/model/VersionsManager.h"

#include <gtest/gtest.h>

TEST (FirmwareVersion, ThreePartsOrNothing)
{
    struct Case
    {
        const char* text;
        int value;
    };
    const Case cases[] = {
        {"1.2.3", 1002003}, {"1.0.0", 1000000}, {"0.0.7", 7}, {"12.345.678", 12345678},
        {"1.2", 0},         {"1.2.3.4", 0},     {"", 0},      {"v1.2.3", 2003} /* a part that is no number counts 0 */};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (firmwareVersionToInt (c.text), c.value);
    }
}

TEST (FirmwareVersion, TheFirstRecordOfTheProductCounts)
{
    auto& versions = *VersionsManager::getInstance();
    // Product 6's first record has no firmware, so the later "1.2.3" is not consulted. The list is
    // cleared afterwards because the instance outlives the test.
    versions.products = {{3, juce::String ("9.9.9")}, {6, std::nullopt}, {6, juce::String ("1.2.3")}};
    EXPECT_FALSE (versions.latestFirmwareFor (6).has_value());
    EXPECT_EQ (versions.latestFirmwareFor (3), juce::String ("9.9.9"));
    EXPECT_FALSE (versions.latestFirmwareFor (7).has_value());
    versions.products.clear();
}
