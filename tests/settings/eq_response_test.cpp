/*
 * Checks the EQ plot's model code against independent expectations. It covers the log frequency
 * grid, each band type's curve against a complex evaluation of the same biquad, and the textbook
 * corner levels. It also covers the plot geometry's pixel mappings at scale one, the values a
 * handle drag yields, finite output for non-finite or extreme inputs, and the table that maps
 * record indices to band, kind and slider cell. The unnamed-namespace helpers supply a reference
 * level, one band's curve and the grid index of a frequency.
 */
#include "settings/model/EQResponse.h"
#include "settings/model/GlobalEQEdits.h"
#include "settings/model/GlobalEQParams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

namespace
{
// The same cookbook filter, evaluated as a complex transfer function in
// double precision with 2 pi in full.
double referenceLevel (int type, double gain, double f0, double q, double hz)
{
    // The sample rate is fixed at 44100 Hz. A is the cookbook amplitude 10^(gain/40); for example,
    // 6 dB gives A ≈ 1.413. Alpha is sin(w0)/(2Q), and s is the shelf term 2·sqrt(A)·alpha.
    const double pi2 = 2.0 * 3.14159265358979323846;
    const double A = std::pow (10.0, gain / 40.0), w0 = pi2 * f0 / 44100.0;
    const double alpha = std::sin (w0) / (2.0 * q), c = std::cos (w0), s = 2.0 * std::sqrt (A) * alpha;
    double b[3], a[3];
    // The type numbers map as follows: 0 is high-pass, 7 is low-pass, 1 is low shelf and 6 is high
    // shelf. Every other value, including 2 to 5, takes the peaking branch.
    switch (type)
    {
    case 0:
        b[0] = (1 + c) / 2, b[1] = -(1 + c), b[2] = (1 + c) / 2, a[0] = 1 + alpha, a[1] = -2 * c, a[2] = 1 - alpha;
        break;
    case 7:
        b[0] = (1 - c) / 2, b[1] = 1 - c, b[2] = (1 - c) / 2, a[0] = 1 + alpha, a[1] = -2 * c, a[2] = 1 - alpha;
        break;
    case 1:
        b[0] = A * ((A + 1) - (A - 1) * c + s), b[1] = 2 * A * ((A - 1) - (A + 1) * c),
        b[2] = A * ((A + 1) - (A - 1) * c - s), a[0] = (A + 1) + (A - 1) * c + s, a[1] = -2 * ((A - 1) + (A + 1) * c),
        a[2] = (A + 1) + (A - 1) * c - s;
        break;
    case 6:
        b[0] = A * ((A + 1) + (A - 1) * c + s), b[1] = -2 * A * ((A - 1) + (A + 1) * c),
        b[2] = A * ((A + 1) + (A - 1) * c - s), a[0] = (A + 1) - (A - 1) * c + s, a[1] = 2 * ((A - 1) - (A + 1) * c),
        a[2] = (A + 1) - (A - 1) * c - s;
        break;
    default:
        b[0] = 1 + alpha * A, b[1] = -2 * c, b[2] = 1 - alpha * A, a[0] = 1 + alpha / A, a[1] = -2 * c,
        a[2] = 1 - alpha / A;
    }
    // z1 is e^(-jw) at the grid frequency. The level is then 20·log10|H| of the numerator over the
    // denominator, so the coefficients need no division by a0.
    const auto z1 = std::polar (1.0, -pi2 * hz / 44100.0);
    const auto h = (b[0] + b[1] * z1 + b[2] * z1 * z1) / (a[0] + a[1] * z1 + a[2] * z1 * z1);
    return 20.0 * std::log10 (std::abs (h));
}

// Fills a fresh curve through data(), with the type narrowed to the byte the library takes.
EQBandCurve curveOf (int type, float gain, float freq, float q)
{
    EQBandCurve curve;
    EQResponse::computeBandCurve ((std::uint8_t)type, gain, freq, q, curve.data());
    return curve;
}

// Returns -1 for a frequency off the grid. Callers cast the result to size_t, so they must pass
// grid frequencies; for example, 5000 Hz is index 170 + 40 = 210.
int pointOf (int hz)
{
    for (int i = 0; i < EQ_CURVE_POINTS; ++i)
        if (EQResponse::pointFrequency (i) == hz)
            return i;
    return -1;
}
} // namespace

// The grid steps by 1 Hz from 20 to 99 (indices 0–79), by 10 up to 990, by 100 up to 9900, and by
// 1000 from 10000 to 20000. Each point's x is log10(f/20), which runs from 0 to 3.
TEST (EQResponse, TheGridRunsFrom20HzTo20kHzIn271Points)
{
    EXPECT_EQ (EQResponse::pointFrequency (0), 20);
    EXPECT_EQ (EQResponse::pointFrequency (79), 99);
    EXPECT_EQ (EQResponse::pointFrequency (80), 100);
    EXPECT_EQ (EQResponse::pointFrequency (169), 990);
    EXPECT_EQ (EQResponse::pointFrequency (170), 1000);
    EXPECT_EQ (EQResponse::pointFrequency (259), 9900);
    EXPECT_EQ (EQResponse::pointFrequency (260), 10000);
    EXPECT_EQ (EQResponse::pointFrequency (270), 20000);
    const auto curve = curveOf (2, 0, 1000, 1);
    for (int i = 0; i < EQ_CURVE_POINTS; ++i)
        EXPECT_NEAR (curve[(size_t)i].x, std::log10 (EQResponse::pointFrequency (i) / 20.0), 1e-6) << i;
    EXPECT_NEAR (curve[0].x, 0.0f, 1e-6);
    EXPECT_NEAR (curve[270].x, 3.0f, 1e-6);
}

// The type loop runs to EQ_NUM_BANDS because a band's index is also its type. ASSERT_NEAR stops at
// the first point off by more than 0.01 dB, and the message names the failing case.
TEST (EQResponse, EveryBandTypeMatchesTheComplexReferenceWithinAHundredthOfADecibel)
{
    const float freqs[] = {20, 35, 100, 440, 1000, 3150, 10000, 19000, 20000};
    const float qs[] = {0.1f, 0.5f, 0.7071f, 2.0f, 10.0f};
    const float gains[] = {-20, -6, 0, 3, 20};
    for (int type = 0; type < EQ_NUM_BANDS; ++type)
        for (auto f0 : freqs)
            for (auto q : qs)
                for (auto gain : gains)
                {
                    const auto curve = curveOf (type, gain, f0, q);
                    for (int i = 0; i < EQ_CURVE_POINTS; ++i)
                    {
                        const auto hz = EQResponse::pointFrequency (i);
                        ASSERT_NEAR (curve[(size_t)i].level, referenceLevel (type, gain, f0, q, hz), 0.01)
                            << "type " << type << " f0 " << f0 << " Q " << q << " gain " << gain << " at " << hz;
                    }
                }
}

// At f0 with Q 0.7071, a cut filter's magnitude is 1/√2, which is -3.01 dB. A peak reaches its
// full gain at its centre, and a shelf reaches half its gain in dB.
TEST (EQResponse, CornerLevelsAreTheTextbookOnes)
{
    for (int f0 : {100, 1000, 5000})
    {
        const auto at = (size_t)pointOf (f0);
        EXPECT_NEAR (curveOf (0, 0, (float)f0, 0.7071f)[at].level, -3.01, 0.01) << "high-pass " << f0;
        EXPECT_NEAR (curveOf (7, 0, (float)f0, 0.7071f)[at].level, -3.01, 0.01) << "low-pass " << f0;
        for (float gain : {-12.0f, 6.0f, 20.0f})
        {
            for (int peak = 2; peak <= 5; ++peak)
                EXPECT_NEAR (curveOf (peak, gain, (float)f0, 1.5f)[at].level, gain, 0.01);
            EXPECT_NEAR (curveOf (1, gain, (float)f0, 0.7071f)[at].level, gain / 2, 0.01) << "low shelf";
            EXPECT_NEAR (curveOf (6, gain, (float)f0, 0.7071f)[at].level, gain / 2, 0.01) << "high shelf";
        }
    }
    // A cut band ignores the gain it is given; a flat peak is 0 dB everywhere.
    EXPECT_EQ (curveOf (0, 20, 500, 1)[100].level, curveOf (0, 0, 500, 1)[100].level);
    for (const auto& p : curveOf (3, 0, 2000, 4))
        EXPECT_NEAR (p.level, 0.0, 1e-4);
}

// At scale one the handle travels 490 px across three decades. For example, 1000 Hz gives
// 490·log10(50)/3 ≈ 277.5, which lands on 277; mapping 277 back gives about 993 Hz. xOf(3) = 502
// is 490 plus half of the 24 px handle.
TEST (EQPlotGeometry, MappingsAtScaleOne)
{
    const EQPlotGeometry g (1.0f);
    EXPECT_EQ (g.handleLeft (1000), 277);
    EXPECT_NEAR (g.frequencyAt (277), 20.0 * std::pow (10.0, 3.0 * 277 / 490), 0.01);
    EXPECT_EQ ((int)std::lround (g.frequencyAt (277)), 993);
    EXPECT_EQ (g.handleLeft (20), 0);
    EXPECT_EQ (g.handleLeft (20000), 490);
    EXPECT_EQ (g.frequencyAt (0), 20.0f);

    // Areas: peaking 7/176, shelves 45/100, cut bands 83/24; handles of 24.
    const int tops[] = {83, 45, 7, 7, 7, 7, 45, 83}, heights[] = {24, 100, 176, 176, 176, 176, 100, 24};
    for (int band = 0; band < EQ_NUM_BANDS; ++band)
    {
        EXPECT_EQ (g.areaTop (band), tops[band]);
        EXPECT_EQ (g.areaHeight (band), heights[band]);
    }
    EXPECT_EQ (g.handleSide(), 24);

    // Handle centres: a peak at its gain, a shelf at half its gain, a cut on
    // the 0 dB row.
    EXPECT_EQ (g.handleTop (2, 0) + g.areaTop (2) + 12, 95);
    EXPECT_EQ (g.handleTop (1, 0) + g.areaTop (1) + 12, 95);
    EXPECT_EQ (g.handleTop (6, 20) + g.areaTop (6) + 12, (int)g.yOf (10));
    EXPECT_EQ (g.handleTop (0, 20) + g.areaTop (0) + 12, 95);
    EXPECT_EQ (g.handleTop (4, 20), 0);
    EXPECT_EQ (g.handleTop (4, -20), 152);
    EXPECT_FLOAT_EQ (g.yOf (0), 95.0f);
    EXPECT_FLOAT_EQ (g.xOf (3), 502.0f);
}

// H is the peak's 152 px travel. A shelf's 100 px area leaves 76 px, mapped to ±20 dB, so y = 38
// is 0 dB and y = 76 is -20 dB. For a peak, y = 30.4 gives (76 - 30.4)/3.8 = 12 dB.
TEST (EQPlotGeometry, HandleDragsGiveTheValuesThePageSends)
{
    const EQPlotGeometry g (1.0f);
    const float H = 152;
    struct Case
    {
        int band;
        float y;
        float gain;
    };
    const Case cases[] = {{1, H / 4, 0}, {1, H / 2, -20}, {6, 0, 20},    {2, 0, 20},
                          {2, H, -20},   {5, H / 2, 0},   {3, 30.4f, 12}};
    for (const auto& c : cases)
    {
        const auto d = GlobalEQEdits::dragOf (c.band, 277, c.y, g);
        EXPECT_TRUE (d.hasGain);
        EXPECT_NEAR (d.gain, c.gain, 1e-5) << c.band << " at " << c.y;
        EXPECT_EQ (d.freq, d.sentFreq);
    }
    // Band 0 is a cut band, so its drag carries no gain.
    EXPECT_FALSE (GlobalEQEdits::dragOf (0, 100, 0, g).hasGain);

    // At the right end the frequency sent is exactly 20 kHz, at every scale.
    for (float rate : {1.0f, 1.2f, 1.5f, 2.0f})
    {
        const EQPlotGeometry at (rate);
        const float right = (float)(at.plotWidth() - at.handleSide());
        EXPECT_EQ (GlobalEQEdits::dragOf (7, right, 0, at).sentFreq, 20000.0f) << rate;
        EXPECT_EQ (GlobalEQEdits::dragOf (7, right + 40, 0, at).sentFreq, 20000.0f) << rate;
        EXPECT_EQ (at.handleLeft (20000), at.plotWidth() - at.handleSide()) << rate;
    }
}

// Every combination of out-of-range inputs must give finite curve points, and handles that stay
// inside the plot and inside their band's area. The clamps the test expects: a NaN frequency plots
// at 20 Hz, a huge one at 20 kHz, Q 0 at 0.1, a NaN gain at 0 and -inf at -20.
TEST (EQPlotGeometry, ValuesOutsideTheRangesGiveFiniteCurvesAndHandlesInsideTheirAreas)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float freqs[] = {0, -5, nan, 1e30f, inf, -inf, 1e-30f, 20, 20000};
    const float qs[] = {0, -1, nan, 1e30f, inf, 0.1f};
    const float gains[] = {nan, 1e30f, -1e30f, inf, -inf, 0};
    for (float rate : {1.0f, 1.5f})
    {
        const EQPlotGeometry g (rate);
        for (int band = 0; band < EQ_NUM_BANDS; ++band)
            for (auto f : freqs)
                for (auto q : qs)
                    for (auto gain : gains)
                    {
                        const auto curve = curveOf (band, gain, f, q);
                        for (const auto& p : curve)
                            ASSERT_TRUE (std::isfinite (p.level) && std::isfinite (p.x))
                                << band << " " << f << " " << q << " " << gain;
                        const int left = g.handleLeft (f), top = g.handleTop (band, gain);
                        ASSERT_GE (left, 0);
                        ASSERT_LE (left + g.handleSide(), g.plotWidth());
                        ASSERT_GE (top, 0);
                        ASSERT_LE (top + g.handleSide(), g.areaHeight (band));
                    }
    }
    EXPECT_EQ (EQResponse::plottedFrequency (nan), 20.0f);
    EXPECT_EQ (EQResponse::plottedFrequency (1e30f), 20000.0f);
    EXPECT_EQ (EQResponse::plottedQ (0), 0.1f);
    EXPECT_EQ (EQResponse::plottedGain (nan), 0.0f);
    EXPECT_EQ (EQResponse::plottedGain (-inf), -20.0f);
}

// The record's 31 EQ floats are laid out per band as on, frequency, Q, then gain. The cut bands 0
// and 7 have no gain, and p 30 is the level. A cell is 3 × band + row, so cells 2 and 23 (the cut
// bands' gain) and any p outside 0–30 map to -1.
TEST (GlobalEQParams, TheParameterTableNamesBandKindAndCell)
{
    using K = GlobalEQParams::Kind;
    struct Row
    {
        int p, band;
        K kind;
        int cell;
    };
    const Row rows[] = {
        {0, 0, K::on, -1},         {1, 0, K::frequency, 0}, {2, 0, K::q, 1},        {3, 1, K::on, -1},
        {4, 1, K::frequency, 3},   {5, 1, K::q, 4},         {6, 1, K::gain, 5},     {7, 2, K::on, -1},
        {8, 2, K::frequency, 6},   {9, 2, K::q, 7},         {10, 2, K::gain, 8},    {11, 3, K::on, -1},
        {12, 3, K::frequency, 9},  {13, 3, K::q, 10},       {14, 3, K::gain, 11},   {15, 4, K::on, -1},
        {16, 4, K::frequency, 12}, {17, 4, K::q, 13},       {18, 4, K::gain, 14},   {19, 5, K::on, -1},
        {20, 5, K::frequency, 15}, {21, 5, K::q, 16},       {22, 5, K::gain, 17},   {23, 6, K::on, -1},
        {24, 6, K::frequency, 18}, {25, 6, K::q, 19},       {26, 6, K::gain, 20},   {27, 7, K::on, -1},
        {28, 7, K::frequency, 21}, {29, 7, K::q, 22},       {30, -1, K::level, -1},
    };
    for (const auto& row : rows)
    {
        const auto p = GlobalEQParams::param (row.p);
        EXPECT_EQ (p.band, row.band) << row.p;
        EXPECT_EQ (p.kind, row.kind) << row.p;
        EXPECT_EQ (p.cell, row.cell) << row.p;
        if (row.cell >= 0)
        {
            EXPECT_EQ (GlobalEQParams::paramOfCell (row.cell), row.p);
        }
    }
    EXPECT_EQ (GlobalEQParams::paramOfCell (2), -1);
    EXPECT_EQ (GlobalEQParams::paramOfCell (23), -1);
    EXPECT_EQ (GlobalEQParams::param (31).band, -1);
    EXPECT_EQ (GlobalEQParams::param (-1).band, -1);
}

// In an all-zero record every band is off, with frequency 0 plotted at 20 Hz and Q 0 plotted at
// 0.1. The hostile record cycles 0, NaN, 1e30 and -1e30 by p % 4. Even so, each band keeps the
// type of its index, and its curve and handles stay drawable.
TEST (GlobalEQParams, ZeroAndHostileRecordsGiveBandsThePlotCanDraw)
{
    GlobalRecord zero;
    for (const auto& band : GlobalEQParams::bandStates (zero))
    {
        EXPECT_EQ (band.enabled, 0);
        EXPECT_EQ (band.freq, 0.0f);
        EXPECT_EQ (EQResponse::plottedFrequency (band.freq), 20.0f);
        EXPECT_EQ (EQResponse::plottedQ (band.q), 0.1f);
        EXPECT_EQ (band.gain, 0.0f);
    }

    GlobalRecord hostile;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {0, nan, 1e30f, -1e30f};
    for (int p = 0; p < 31; ++p)
        hostile.setFloat (GlobalRecord::globalEQParam.at (p), values[p % 4]);
    const auto bands = GlobalEQParams::bandStates (hostile);
    const EQPlotGeometry g (1.0f);
    for (int b = 0; b < EQ_NUM_BANDS; ++b)
    {
        EXPECT_EQ (bands[(size_t)b].type, b);
        EQBandCurve curve;
        EQResponse::computeBandCurve (bands[(size_t)b].type, bands[(size_t)b].gain, bands[(size_t)b].freq,
                                      bands[(size_t)b].q, curve.data());
        for (const auto& p : curve)
            EXPECT_TRUE (std::isfinite (p.level));
        EXPECT_LE (g.handleLeft (bands[(size_t)b].freq) + g.handleSide(), g.plotWidth());
        EXPECT_LE (g.handleTop (b, bands[(size_t)b].gain) + g.handleSide(), g.areaHeight (b));
    }
    EXPECT_EQ (GlobalEQParams::sliderValue (GlobalEQParams::Kind::frequency, nan), 20.0);
    // The slider value clamps a NaN frequency to 20 Hz but passes a huge gain through unchanged.
    EXPECT_EQ (GlobalEQParams::sliderValue (GlobalEQParams::Kind::gain, 1e30f), (double)1e30f);
}
