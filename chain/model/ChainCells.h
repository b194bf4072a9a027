#pragma once

#include "device/records/PatchRecord.h"

#include <juce_core/juce_core.h>

class AlgorithmModel;
class DataManager;
class EffectModel;
class ZDIRManager;

// What each cell of the chain view shows. Values from the unit index nothing
// unchecked here: a chain position whose module index or module type is out
// of range shows as empty.
namespace ChainCells
{
// What a cell shows of the module at a chain position.
struct Content
{
    // -1: the record names no module here; the cell is empty and inert.
    int module = -1;
    juce::String categoryName, algorithmName;
    bool on = false;
};

// The module's category must be one of the catalogue's 0..15; any other
// type shows as empty. A user IR (IR category, code 0x0A100000 + n, n 0..49)
// shows its stored name; a user IR code beyond the 50 names keeps the
// catalogue name.
Content contentAt (const PatchRecord& patch, int position, const DataManager* catalogue, const ZDIRManager* irs);

// The name a cell shows for an algorithm chosen in the browser.
juce::String shownAlgorithmName (int categoryNumber, int algorithmCode, const juce::String& catalogueName,
                                 const ZDIRManager* irs);

// The category's algorithm a category choice picks: the first, in catalogue
// order, not marked unavailable whose state is at most the DSP value; else
// the last; null for a category without algorithms.
AlgorithmModel* chooseAlgorithm (const EffectModel& category, int dspValue);
} // namespace ChainCells
