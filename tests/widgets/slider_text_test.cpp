// The value box text of the EQ and IR preview sliders.
#include "widgets/model/SliderText.h"

#include <gtest/gtest.h>

TEST (SliderText, PadsToTheStepAndCarriesTheUnit)
{
    struct Case
    {
        double value, step;
        // In these cases kind picks the unit: 0, 3 and 21 give Hz, 2 and 5 give dB, and the others
        // give no unit.
        int kind;
        const char* text;
    };
    // The step sets the decimals: 0.01 gives two places and 0.001 gives three. The value 2.345
    // keeps its three places, and 1e6 prints in exponent form.
    const Case cases[] = {{0.7, 0.01, 1, "0.70"},    {1, 0.01, 4, "1.00"},     {0.1, 0.01, 22, "0.10"},
                          {1000, 1, 0, "1000 Hz"},   {20, 1, 21, "20 Hz"},     {19999, 1, 3, "19999 Hz"},
                          {-3, 1, 2, "-3 dB"},       {0, 1, 5, "0 dB"},        {50, 1, 301, "50"},
                          {2.345, 0.01, 7, "2.345"}, {0.5, 0.001, 1, "0.500"}, {1e6, 1, 0, "1e+06 Hz"}};
    for (const auto& c : cases)
        EXPECT_EQ (sliderText (c.value, c.step, c.kind), c.text);
}
