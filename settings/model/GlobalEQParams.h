#pragma once

#include "device/records/GlobalRecord.h"
#include "settings/model/EQResponse.h"

#include <array>

// The 31 EQ parameters as the Global EQ page shows them: which band and kind
// each is, the slider cell that shows it (3 x band + row: frequency, Q, gain),
// the range and step of each kind and the text in a slider's box.
namespace GlobalEQParams
{
enum class Kind
{
    on,
    frequency,
    q,
    gain,
    level
};

struct Range
{
    double min, max, step;
};

struct Param
{
    int band = -1; // -1: the level, or no parameter
    Kind kind = Kind::on;
    int cell = -1; // -1: no slider cell (the on values, the level)
};

constexpr int numParams = 31;
constexpr int numCells = 24;
constexpr int levelParam = globalEQLevel;
// The level slider's kind: 301 mod 3 = 1, a plain number.
constexpr int levelSliderKind = 301;

// What parameter p is; a Param with band -1 and kind on for p outside 0..29
// other than the level.
Param param (int p);
// The parameter of a slider cell, -1 for the empty gain cells of the cut bands.
int paramOfCell (int cell);
int cellOf (int band, Kind kind);
Range rangeOf (Kind kind);

// A value for a slider of that kind: NaN gives the range's low end, anything
// else the slider brings into its range itself.
double sliderValue (Kind kind, float value);

// The eight bands as the record holds them (gain 0 for the cut bands).
std::array<EQBandState, EQ_NUM_BANDS> bandStates (const GlobalRecord& record);
} // namespace GlobalEQParams
