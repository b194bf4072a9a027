/*
 * Computes the EQ plot's band curves and maps band values to handle pixels and back.
 * computeBandCurve brings a band's values into range, builds that band's cookbook biquad and
 * evaluates its level in dB at the 271 frequencies from pointFrequency. EQPlotGeometry places each
 * handle in its band's area on the same logarithmic axis, three decades from 20 Hz over 490 r
 * pixels. frequencyAt and gainAt undo that placement for a drag.
 */
#include "settings/model/EQResponse.h"

#include <algorithm>
#include <cmath>

namespace
{
// 2 pi as the unit's firmware takes it.
constexpr double twoPi = (double)6.283185f;
constexpr double sampleRate = 44100.0;
constexpr double log10Of2 = 0.3010299956639812;

// The explicit NaN test lets each caller choose the NaN result, such as 0 dB for a gain rather
// than the low end; infinities clamp to the ends.
float limited (float v, float low, float high, float ifNaN)
{
    if (std::isnan (v))
        return ifNaN;
    return std::min (high, std::max (low, v));
}

struct Biquad
{
    double b0, b1, b2, a0, a1, a2;
};

// Cookbook coefficients with the shape chosen by type, the band index: 0 high-pass, 7 low-pass, 1
// low shelf, 6 high shelf, any other peaking. For a peaking band at 20 dB, A = 10^0.5 ≈ 3.16, and
// the centre gain A² = 10 is 20 dB.
Biquad cookbook (int type, double gain, double freq, double q)
{
    const double A = std::pow (10.0, gain / 40.0);
    const double w0 = freq * twoPi / sampleRate;
    const double alpha = std::sin (w0) / (2.0 * q);
    const double c = std::cos (w0);
    const double s = 2.0 * std::sqrt (A) * alpha;
    switch (type)
    {
    case 0:
        return {(1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha};
    case 1:
        return {A * ((A + 1) - (A - 1) * c + s), 2 * A * ((A - 1) - (A + 1) * c), A * ((A + 1) - (A - 1) * c - s),
                (A + 1) + (A - 1) * c + s,       -2 * ((A - 1) + (A + 1) * c),    (A + 1) + (A - 1) * c - s};
    case 6:
        return {A * ((A + 1) + (A - 1) * c + s), -2 * A * ((A - 1) + (A + 1) * c), A * ((A + 1) + (A - 1) * c - s),
                (A + 1) - (A - 1) * c + s,       2 * ((A - 1) - (A + 1) * c),      (A + 1) - (A - 1) * c - s};
    case 7:
        return {(1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha};
    default:
        return {1 + alpha * A, -2 * c, 1 - alpha * A, 1 + alpha / A, -2 * c, 1 - alpha / A};
    }
}
} // namespace

// Four linear runs, each with ten times the previous step: i = 79 gives 99, 80 gives 100, 170
// gives 1000 and 270 gives 20000.
int EQResponse::pointFrequency (int i)
{
    if (i < 80)
        return 20 + i;
    if (i < 170)
        return 100 + 10 * (i - 80);
    if (i < 260)
        return 1000 + 100 * (i - 170);
    return 10000 + 1000 * (i - 260);
}

float EQResponse::plottedFrequency (float freq) { return limited (freq, minFreq, maxFreq, minFreq); }
float EQResponse::plottedQ (float q) { return limited (q, minQ, maxQ, minQ); }
float EQResponse::plottedGain (float gain) { return limited (gain, minGain, maxGain, 0.0f); }

void EQResponse::computeBandCurve (std::uint8_t type, float gain, float freq, float q, EQCurvePoint* out)
{
    // Clamping first keeps q ≥ 0.1 and freq ≥ 20, so alpha never divides by zero and a record of
    // zeros still gives a finite curve.
    const auto f = cookbook (type, plottedGain (gain), plottedFrequency (freq), plottedQ (q));
    // The response through K = tan (w / 2), without complex numbers.
    const double N0 = 4 * (f.b0 - f.b1 + f.b2), N1 = 8 * (f.b2 - f.b0), N2 = 4 * (f.b0 + f.b1 + f.b2);
    const double D0 = 4 * (f.a0 - f.a1 + f.a2), D1 = 8 * (f.a2 - f.a0), D2 = 4 * (f.a0 + f.a1 + f.a2);
    for (int i = 0; i < EQ_CURVE_POINTS; ++i)
    {
        const int hz = pointFrequency (i);
        const double K = std::tan ((double)hz * twoPi / sampleRate * 0.5);
        const double L = K * K;
        const double den = D1 * D1 * L + (D2 - D0 * L) * (D2 - D0 * L);
        const double re = (D0 * N0 * L * L + (D1 * N1 - D0 * N2 - D2 * N0) * L + D2 * N2) / den;
        const double im = ((D1 * N0 - N1 * D0) * K * K * K + (D2 * N1 - N2 * D1) * K) / den;
        out[i].x = (float)((double)std::log10 ((float)hz / 10.0f) - log10Of2);
        out[i].level = (float)(10.0 * std::log10 (re * re + im * im));
    }
}

// Each area starts 12 r above its level range, so a handle's centre lands on the curve's level. At
// r = 1 a cut area's top is 76 + 19 − 12 = 83 and the handle centre is 95, the 0 dB line.
int EQPlotGeometry::areaTop (int band) const
{
    if (EQResponse::isCut (band))
        return (int)(0.5f * 152.0f * r + 19.0f * r - 12.0f * r);
    if (EQResponse::isShelf (band))
        return (int)(0.25f * 152.0f * r + 19.0f * r - 12.0f * r);
    return (int)(19.0f * r - 12.0f * r);
}

int EQPlotGeometry::areaHeight (int band) const
{
    if (EQResponse::isCut (band))
        return (int)(24.0f * r);
    if (EQResponse::isShelf (band))
        return (int)(24.0f * r + 76.0f * r);
    return (int)(24.0f * r + 152.0f * r);
}

int EQPlotGeometry::handleLeft (float freq) const
{
    const auto f = EQResponse::plottedFrequency (freq);
    // At r = 1, 20 Hz gives 0 and 20 kHz gives 490, which puts the handle centre on x 12 and 502.
    const int left = (int)(490.0f * r * (float)((double)std::log10 (f / 10.0f) - log10Of2) / 3.0f);
    return std::min (std::max (0, left), std::max (0, plotWidth() - handleSide()));
}

int EQPlotGeometry::handleTop (int band, float gain) const
{
    const auto g = EQResponse::plottedGain (gain);
    int top = 0;
    // A shelf handle moves 76 r for the full 40 dB: at r = 1 a gain of 20 gives 0 and −20 gives
    // 76. A cut band's handle keeps top 0.
    if (EQResponse::isShelf (band))
        top = (int)(76.0f * r * (1.0f - (g / 2.0f + 10.0f) / 20.0f));
    else if (!EQResponse::isCut (band))
        top = (int)(152.0f * r * (1.0f - (g + 20.0f) / 40.0f));
    return std::min (std::max (0, top), std::max (0, areaHeight (band) - handleSide()));
}

float EQPlotGeometry::frequencyAt (float x) const
{
    // Divides by the same truncated 490 r as handleLeft, so a left of 490 at r = 1 gives 20 × 10³
    // = 20000 Hz.
    const float share = x / (float)(int)(490.0f * r);
    return (float)std::pow (10.0, 3.0 * (double)share + log10Of2 + 1.0);
}

float EQPlotGeometry::gainAt (int band, float y) const
{
    const double H = 152.0 * (double)r;
    // A shelf's gain changes twice as fast per pixel, undoing handleTop's half-gain placement: at
    // r = 1, y = 76 gives −20.
    if (EQResponse::isShelf (band))
        return (float)(20.0 - 80.0 * (double)y / H);
    return (float)(20.0 - 40.0 * (double)y / H);
}
