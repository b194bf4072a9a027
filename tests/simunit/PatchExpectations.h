/*
 * Checks, with gtest assertions, that a program-side patch record holds the same values as the
 * simulated unit's patch. Each table is walked by index: the three control assignments, the twelve
 * module slots with 25 parameters each, the two input and output channels, the split and mixer
 * parameters and the four CTRL/EXP targets. Scalars, author, note and style follow. A failure is
 * reported per field, so one call shows every difference except where a parameter loop stops at
 * its first mismatch.
 */
#pragma once

#include "device/records/PatchRecord.h"
#include "simunit/UnitModel.h"

#include <gtest/gtest.h>

namespace simunit
{
// Every field a patch report carries (the name excepted: it travels with its
// index), the program's record against the unit's model.
inline void expectPatchMatches (const PatchRecord& r, const UnitPatch& u)
{
    using P = PatchRecord;
    // Reads a field as an unsigned 32-bit number, for model fields filled from 32-bit words such
    // as algorithm codes and parameters. A negative stored value then compares by its bits, e.g.
    // -1 as 0xFFFFFFFF.
    auto bits = [&r] (RecordEntry e) { return (std::uint32_t)r.get (e); };
    // Copies a fixed-length text field, padding included, so it compares with the model's byte
    // vector. The 20 and 50 here match the lengths the upload decoder reads for author and note.
    auto bytesOf = [] (const std::uint8_t* p, int n) { return std::vector<std::uint8_t> (p, p + n); };

    EXPECT_EQ (r.get (P::volume), u.volume);
    EXPECT_EQ (r.get (P::tempo), u.tempo);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (r.get (P::controlAssignModule.at (i)), u.assignModule[(size_t)i]);
        EXPECT_EQ (r.get (P::controlAssignModuleType.at (i)), u.assignModuleType[(size_t)i]);
        EXPECT_EQ (bits (P::controlAssignAlgorithm.at (i)), u.assignAlgorithm[(size_t)i]);
        EXPECT_EQ (r.get (P::controlAssignParam.at (i)), u.assignParam[(size_t)i]);
        EXPECT_EQ (r.get (P::controlAssignSwitch.at (i)), u.assignSwitch[(size_t)i]);
    }
    for (int k = 0; k < 12; ++k)
    {
        EXPECT_EQ (r.get (P::chainOrder.at (k)), u.chainOrder[(size_t)k]);
        EXPECT_EQ (r.get (P::moduleType.at (k)), u.moduleType[(size_t)k]);
        EXPECT_EQ (bits (P::algorithmCode.at (k)), u.algorithm[(size_t)k]);
        EXPECT_EQ (r.get (P::moduleOn.at (k)), u.moduleOn[(size_t)k]);
        EXPECT_EQ (r.get (P::ctrlSwitchTargets.at (k)), u.switchTargets[(size_t)k]);
        for (int p = 0; p < 25; ++p)
            ASSERT_EQ (bits (P::moduleParams.at (k, p)), u.moduleParams[(size_t)k][(size_t)p]) << k << "/" << p;
    }
    for (int c = 0; c < 2; ++c)
    {
        // Only the parameter set of the active source and target is compared. The model keeps one
        // set per source, indexed by s, and the record's `at` takes the same choice as its middle
        // index.
        const auto s = u.inputSource[(size_t)c], d = u.outputTarget[(size_t)c];
        EXPECT_EQ (bits (P::inputSource.at (c)), s);
        EXPECT_EQ (bits (P::outputTarget.at (c)), d);
        for (int p = 0; p < 25; ++p)
        {
            ASSERT_EQ (bits (P::inputParams.at (c, (int)s, p)), u.inputParams[(size_t)c][s][(size_t)p]);
            ASSERT_EQ (bits (P::outputParams.at (c, (int)d, p)), u.outputParams[(size_t)c][d][(size_t)p]);
        }
    }
    EXPECT_EQ (r.get (P::splitPosition), u.splitPosition);
    EXPECT_EQ (r.get (P::mixerPosition), u.mixerPosition);
    EXPECT_EQ (r.get (P::splitMode), u.splitMode);
    for (int p = 0; p < 25; ++p)
    {
        EXPECT_EQ (bits (P::splitParams.at (p)), u.splitParams[(size_t)p]);
        EXPECT_EQ (bits (P::mixerParams.at (p)), u.mixerParams[(size_t)p]);
    }
    EXPECT_EQ (r.get (P::patchValue3C00), u.value3C00);
    EXPECT_EQ (r.get (P::patchValue2900), u.value2900);
    EXPECT_EQ (r.get (P::patchValue2B00), u.value2B00);
    for (int j = 0; j < 4; ++j)
    {
        EXPECT_EQ (r.get (P::ctrlExpTargetModule.at (j)), u.expModule[(size_t)j]);
        EXPECT_EQ (r.get (P::ctrlExpTargetModuleType.at (j)), u.expModuleType[(size_t)j]);
        EXPECT_EQ (bits (P::ctrlExpTargetAlgorithm.at (j)), u.expAlgorithm[(size_t)j]);
        EXPECT_EQ (r.get (P::ctrlExpTargetParam.at (j)), u.expParam[(size_t)j]);
        EXPECT_EQ (bits (P::ctrlExpTargetMin.at (j)), u.expMin[(size_t)j]);
        EXPECT_EQ (bits (P::ctrlExpTargetMax.at (j)), u.expMax[(size_t)j]);
        EXPECT_EQ (bits (P::ctrlExpTargetCurve.at (j)), u.expCurve[(size_t)j]);
    }
    EXPECT_EQ (bytesOf (r.textBytes (P::author), 20), u.author);
    EXPECT_EQ (bytesOf (r.textBytes (P::note), 50), u.note);
    EXPECT_EQ (r.get (P::style), u.style);
}
} // namespace simunit
