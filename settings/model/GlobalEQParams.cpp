/*
 * Maps the 31 EQ parameter numbers to bands, kinds and slider cells and back, and builds the
 * plot's band copies from the global record. param finds a number by trying every band and value
 * pair, while cellOf and paramOfCell compute cells directly.
 */
#include "settings/model/GlobalEQParams.h"

#include <cmath>

namespace GlobalEQParams
{
namespace
{
int rowOf (Kind kind) { return kind == Kind::frequency ? 0 : kind == Kind::q ? 1 : 2; }
} // namespace

Param param (int p)
{
    if (p < 0 || p >= numParams)
        return {};
    if (p == levelParam)
        return {-1, Kind::level, -1};
    for (int band = 0; band < EQ_NUM_BANDS; ++band)
        for (auto value : {EQValue::on, EQValue::frequency, EQValue::q, EQValue::gain})
            if (globalEQParamIndex (band, value) == p)
            {
                // The cast takes the Kind with the same underlying number as the EQValue.
                const auto kind = (Kind)(int)value;
                return {band, kind, kind == Kind::on ? -1 : cellOf (band, kind)};
            }
    return {};
}

// For band 2's gain: 3 × 2 + 2 = 8, and paramOfCell (8) gives back band 2, row 2, gain.
int cellOf (int band, Kind kind) { return 3 * band + rowOf (kind); }

int paramOfCell (int cell)
{
    if (cell < 0 || cell >= numCells)
        return -1;
    const int band = cell / 3, row = cell % 3;
    const auto value = row == 0 ? EQValue::frequency : row == 1 ? EQValue::q : EQValue::gain;
    return globalEQParamIndex (band, value);
}

Range rangeOf (Kind kind)
{
    switch (kind)
    {
    case Kind::frequency:
        return {20.0, 20000.0, 1.0};
    case Kind::q:
        return {0.1, 10.0, 0.01};
    case Kind::gain:
        return {-20.0, 20.0, 1.0};
    case Kind::level:
        return {0.0, 100.0, 1.0};
    case Kind::on:
        break;
    }
    return {0.0, 1.0, 1.0};
}

// A NaN frequency shows as 20, the range's minimum.
double sliderValue (Kind kind, float value) { return std::isnan (value) ? rangeOf (kind).min : (double)value; }

std::array<EQBandState, EQ_NUM_BANDS> bandStates (const GlobalRecord& record)
{
    std::array<EQBandState, EQ_NUM_BANDS> bands;
    auto value = [&] (int band, EQValue v)
    {
        const int p = globalEQParamIndex (band, v);
        // A band value that has no parameter reads as 0.
        return p < 0 ? 0.0f : record.getFloat (GlobalRecord::globalEQParam.at (p));
    };
    for (int b = 0; b < EQ_NUM_BANDS; ++b)
    {
        auto& s = bands[(size_t)b];
        // The type is the band index, and the curve code picks the filter shape from it.
        s.type = (std::uint8_t)b;
        // Any nonzero value counts as on, NaN included, since NaN != 0 is true.
        s.enabled = value (b, EQValue::on) != 0.0f ? 1 : 0;
        s.freq = value (b, EQValue::frequency);
        s.q = value (b, EQValue::q);
        s.gain = EQResponse::isCut (b) ? 0.0f : value (b, EQValue::gain);
    }
    return bands;
}
} // namespace GlobalEQParams
