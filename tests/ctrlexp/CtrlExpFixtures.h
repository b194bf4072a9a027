#pragma once

#include "ctrlexp/model/CtrlExpEdits.h"
#include "simunit/DataLinkRig.h"
#include "simunit/UnitCodes.h"
#include "support/TestSupport.h"

namespace ctrlexptest
{
// Catalogue codes of the shipped "algorithm.xml".
constexpr int dualDelay = 720905, usClean = 327681, flanger = 655366, studioComp = 65537;

// The shipped catalogue, read once; deleted with everything else at the
// test program's shutdown.
inline const DataManager& shippedCatalogue()
{
    static const auto* data = new DataManager (testsupport::sourceResources().getChildFile ("File/algorithm.xml"));
    return *data;
}

// A1 "Dual Delay" (module 0), A2 an AMP (1), A3 "Flanger" (2), A4 empty,
// every other position a DYN module of its own number. Assignments: switches
// -1, 12, 14; modules A1 (parameter 4), 13, A3; targets A1 (knob 4), 13,
// OFF, 12; curves 0, 1, 2, 2.
struct Patch
{
    int chainOrder[12] = {0, 1, 2, -1, 4, 5, 6, 7, 8, 9, 10, 11};
    int moduleType[12] = {10, 4, 9, -1, 0, 0, 0, 0, 0, 0, 0, 0};
    int algorithm[12] = {dualDelay,  usClean,    flanger,    -1,         studioComp, studioComp,
                         studioComp, studioComp, studioComp, studioComp, studioComp, studioComp};
    int assignSwitch[3] = {-1, 12, 14};
    int assignModule[3] = {0, 13, 2};
    int assignParam[3] = {4, 0, 1};
    int targetModule[4] = {0, 13, -1, 12};
    int targetParam[4] = {4, 0, 0, 0};
    float targetMin[4] = {1, 50, 0, 10}, targetMax[4] = {1000, 200, 1, 90};
    float curve[4] = {0, 1, 2, 2};
    int switchTargets[12] = {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    int inputSourceB = 0;
    int splitPosition = -1;
};

inline void write (const Patch& p, PatchRecord& r)
{
    using R = PatchRecord;
    for (int k = 0; k < 12; ++k)
    {
        r.set (R::chainOrder.at (k), p.chainOrder[k]);
        r.set (R::moduleType.at (k), p.moduleType[k]);
        r.set (R::algorithmCode.at (k), p.algorithm[k]);
        r.set (R::ctrlSwitchTargets.at (k), p.switchTargets[k]);
    }
    for (int i = 0; i < 3; ++i)
    {
        r.set (R::controlAssignSwitch.at (i), p.assignSwitch[i]);
        r.set (R::controlAssignModule.at (i), p.assignModule[i]);
        r.set (R::controlAssignParam.at (i), p.assignParam[i]);
        // A hostile chain order names no module the fixture has.
        int m = p.assignModule[i] >= 0 && p.assignModule[i] < 12 ? p.chainOrder[p.assignModule[i]] : -1;
        m = m < 12 ? m : -1;
        r.set (R::controlAssignModuleType.at (i), m >= 0 ? p.moduleType[m] : 0);
        r.set (R::controlAssignAlgorithm.at (i), m >= 0 ? p.algorithm[m] : 0);
    }
    for (int j = 0; j < 4; ++j)
    {
        r.set (R::ctrlExpTargetModule.at (j), p.targetModule[j]);
        r.set (R::ctrlExpTargetParam.at (j), p.targetParam[j]);
        int m = p.targetModule[j] >= 0 && p.targetModule[j] < 12 ? p.chainOrder[p.targetModule[j]] : -1;
        m = m < 12 ? m : -1;
        r.set (R::ctrlExpTargetModuleType.at (j), m >= 0 ? p.moduleType[m] : 0);
        r.set (R::ctrlExpTargetAlgorithm.at (j), m >= 0 ? p.algorithm[m] : 0);
        r.setFloat (R::ctrlExpTargetMin.at (j), p.targetMin[j]);
        r.setFloat (R::ctrlExpTargetMax.at (j), p.targetMax[j]);
        r.setFloat (R::ctrlExpTargetCurve.at (j), p.curve[j]);
    }
    r.set (R::inputSource.at (1), p.inputSourceB);
    r.set (R::splitPosition, p.splitPosition);
}

// The same patch in the unit's own model (the switch and module types the
// unit would take from the chain are left as they were).
inline void write (const Patch& p, simunit::UnitPatch& u)
{
    for (size_t k = 0; k < 12; ++k)
    {
        u.chainOrder[k] = (std::int16_t)p.chainOrder[k];
        u.moduleType[k] = (std::int16_t)p.moduleType[k];
        u.algorithm[k] = (std::uint32_t)p.algorithm[k];
        u.switchTargets[k] = (std::int16_t)p.switchTargets[k];
    }
    for (size_t i = 0; i < 3; ++i)
    {
        u.assignSwitch[i] = (std::int16_t)p.assignSwitch[i];
        u.assignModule[i] = (std::int16_t)p.assignModule[i];
        u.assignParam[i] = (std::int16_t)p.assignParam[i];
        // A hostile chain order names no module the fixture has.
        int m = p.assignModule[i] >= 0 && p.assignModule[i] < 12 ? p.chainOrder[p.assignModule[i]] : -1;
        m = m < 12 ? m : -1;
        u.assignModuleType[i] = (std::int16_t) (m >= 0 ? p.moduleType[m] : 0);
        u.assignAlgorithm[i] = (std::uint32_t) (m >= 0 ? p.algorithm[m] : 0);
    }
    for (size_t j = 0; j < 4; ++j)
    {
        u.expModule[j] = (std::int16_t)p.targetModule[j];
        u.expParam[j] = (std::int16_t)p.targetParam[j];
        int m = p.targetModule[j] >= 0 && p.targetModule[j] < 12 ? p.chainOrder[p.targetModule[j]] : -1;
        m = m < 12 ? m : -1;
        u.expModuleType[j] = (std::int16_t) (m >= 0 ? p.moduleType[m] : 0);
        u.expAlgorithm[j] = (std::uint32_t) (m >= 0 ? p.algorithm[m] : 0);
        u.expMin[j] = simunit::floatBits (p.targetMin[j]);
        u.expMax[j] = simunit::floatBits (p.targetMax[j]);
        u.expCurve[j] = simunit::floatBits (p.curve[j]);
    }
    u.inputSource[1] = (std::uint32_t)p.inputSourceB;
    u.splitPosition = (std::int16_t)p.splitPosition;
}

// A connected unit whose edit buffer and the host's hold the patch.
struct CtrlExpRig : simunit::DataLinkRig
{
    explicit CtrlExpRig (const Patch& patch = {})
    {
        connectQuietly();
        write (patch, presets.getEditBuffer());
        write (patch, model.editBuffer);
        unit.clearLog();
    }
    PatchRecord& edit() { return presets.getEditBuffer(); }
    std::vector<simunit::ByteVector> received (std::uint32_t code)
    {
        ticks (1);
        return unit.receivedPayloads (code);
    }
};

} // namespace ctrlexptest
