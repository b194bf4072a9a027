#pragma once

#include "device/records/GlobalRecord.h"

#include <array>
#include <cstdint>

// One band of the global EQ as the response plot draws it. The page fills
// eight of them from the global record; band index and type are one number.
struct EQBandState
{
    std::uint8_t type = 0;
    float gain = 0.0f; // dB; the cut bands carry 0 and their curves ignore it
    float freq = 20.0f;
    float q = 0.1f;
    std::uint8_t enabled = 0;
};

// One point of a band curve: x = log10 (f / 20), 0 at 20 Hz and 3 at 20 kHz,
// and the level in dB.
struct EQCurvePoint
{
    float x = 0.0f;
    float level = 0.0f;
};

constexpr int EQ_CURVE_POINTS = 271;
constexpr int EQ_NUM_BANDS = 8;
using EQBandCurve = std::array<EQCurvePoint, EQ_CURVE_POINTS>;

// The band colours (ARGB): the selected band's curve and its hover strip.
constexpr std::uint32_t EQ_BAND_COLOURS[EQ_NUM_BANDS] = {0xffd63f3f, 0xffd6783e, 0xffa4d63e, 0xff3ed657,
                                                         0xff3ed6ca, 0xff3e57d6, 0xff943ed6, 0xffd640d6};

// The response of the EQ's bands: cookbook biquads at 44100 Hz evaluated at
// the plot's 271 frequencies. Values are first brought inside the ranges the
// unit uses (a record not yet filled holds zeros, a hostile report may hold
// NaN or 1e30), so every level and handle position is finite.
class EQResponse
{
public:
    static constexpr float minFreq = 20.0f, maxFreq = 20000.0f;
    static constexpr float minQ = 0.1f, maxQ = 10.0f;
    static constexpr float minGain = -20.0f, maxGain = 20.0f;

    static bool isCut (int band) { return band == 0 || band == 7; }
    static bool isShelf (int band) { return band == 1 || band == 6; }

    // The frequency of curve point i (0..270) in Hz: 20..99 by 1, 100..990
    // by 10, 1000..9900 by 100, 10000..20000 by 1000.
    static int pointFrequency (int i);

    // Inside the range; NaN gives the range's low end (gain 0 dB).
    static float plottedFrequency (float freq);
    static float plottedQ (float q);
    static float plottedGain (float gain);

    // The 271 points of one band, in frequency order. Evaluated in double
    // precision: single precision is off by a tenth of a dB near a corner at
    // the bottom of the range. Allocates nothing.
    static void computeBandCurve (std::uint8_t type, float gain, float freq, float q, EQCurvePoint* out);
};

// Where the plot's pixels and the band values meet, at UI scale r: the curve
// area (20 Hz .. 20 kHz over x 12..502, +20 .. -20 dB over y 19..171, times
// r), the three handle areas and the handle mappings both ways.
class EQPlotGeometry
{
public:
    explicit EQPlotGeometry (float rate) : r (rate) {}

    // A curve point's x and a level in plot pixels.
    float xOf (float pointX) const { return 12.0f * r + 490.0f * r * pointX / 3.0f; }
    float yOf (float level) const { return 19.0f * r + 152.0f * r * (1.0f - (level + 20.0f) / 40.0f); }
    float leftEdge() const { return 12.0f * r; }
    float rightEdge() const { return 502.0f * r; }
    float zeroY() const { return 95.0f * r; }

    int plotWidth() const { return (int)(514.0f * r); }
    // The band's handle area, full plot width: peaking bands the whole level
    // range, shelves its upper half (their handle sits at half the gain), cut
    // bands one row on the 0 dB line.
    int areaTop (int band) const;
    int areaHeight (int band) const;
    int handleSide() const { return (int)(12.0f * r + 12.0f * r); }

    // The handle's top-left in its area for band values (brought into range
    // first), and always inside the area.
    int handleLeft (float freq) const;
    int handleTop (int band, float gain) const;

    // A handle at top-left (x, y) in its area: the frequency, and the gain of
    // a shelf or peaking band (20 for a cut band, whose curve ignores it).
    float frequencyAt (float x) const;
    float gainAt (int band, float y) const;

    const float r;
};
