// What the development build runs the program on: the paced link, the
// unit's believable state and its firmware report.
#include "simunit/PacedTransport.h"
#include "simunit/RoadRig.h"
#include "simunit/UnitCodes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// One port pair; keeps the first byte of every message written to it.
struct RecordingTransport : MidiTransport
{
    struct Out : Output
    {
        explicit Out (RecordingTransport& t) : owner (t) {}
        juce::String getName() const override { return "unit"; }
        void sendMessageNow (const juce::MidiMessage& m) override { owner.written.push_back (m.getRawData()[0]); }
        RecordingTransport& owner;
    };
    juce::Array<Port> getInputPorts() override { return {}; }
    juce::Array<Port> getOutputPorts() override { return {Port{"unit", "u"}}; }
    std::unique_ptr<Input> openInput (const juce::String&, InputCallback) override { return nullptr; }
    std::unique_ptr<Output> openOutput (const juce::String&) override { return std::make_unique<Out> (*this); }
    std::vector<int> written;
};

juce::MidiMessage byte (int b) { return juce::MidiMessage ((juce::uint8)b, 0, 0); }

float floatOf (std::uint32_t bits)
{
    float f;
    std::memcpy (&f, &bits, 4);
    return f;
}
} // namespace

TEST (PacedLink, AClosingPortWritesWhatWaitsForItFirst)
{
    ManualScheduler clock;
    RecordingTransport unit;
    simunit::PacedTransport paced (unit, clock, 5);
    auto port = paced.openOutput ("u");
    port->sendMessageNow (byte (0x90));
    port->sendMessageNow (byte (0x80));
    clock.advance (5);
    EXPECT_EQ (unit.written, (std::vector<int>{0x90}));

    // The last command before a port closes (the update mode's) still arrives.
    port = nullptr;
    EXPECT_EQ (unit.written, (std::vector<int>{0x90, 0x80}));
    EXPECT_EQ (paced.waiting(), 0);
    EXPECT_FALSE (paced.isPacing());
}

TEST (PacedLink, ItsTimerRunsOnlyWhileSomethingWaits)
{
    ManualScheduler clock;
    RecordingTransport unit;
    simunit::PacedTransport paced (unit, clock, 5);
    auto port = paced.openOutput ("u");
    EXPECT_FALSE (paced.isPacing());

    for (int b : {0xB0, 0xA0, 0x90})
        port->sendMessageNow (byte (b));
    EXPECT_TRUE (paced.isPacing());
    clock.advance (10);
    EXPECT_EQ (unit.written, (std::vector<int>{0xB0, 0xA0}));
    EXPECT_TRUE (paced.isPacing());
    clock.advance (5);
    EXPECT_EQ (unit.written.size(), 3u);
    EXPECT_FALSE (paced.isPacing());

    // Idle time delivers nothing and wakes nothing; the next message paces again.
    clock.advance (1000);
    port->sendMessageNow (byte (0xE0));
    EXPECT_TRUE (paced.isPacing());
    clock.advance (5);
    EXPECT_EQ (unit.written.back(), 0xE0);
    EXPECT_FALSE (paced.isPacing());
}

// Every setting the pages show holds one of its options.
TEST (BelievableUnit, EachGlobalSettingIsOneOfItsOptions)
{
    simunit::UnitModel model;
    model.fillBelievable();
    struct Range
    {
        std::uint32_t code;
        int low, high;
    };
    const Range ranges[] = {{0x00000100, 0, 2},    {0x00000101, 0, 2},    {0x00000200, 0, 1},    {0x00000500, 0, 2},
                            {0x00000600, 0, 2},    {0x00000700, 0, 1},    {0x00000800, -61, 20}, {0x00000801, -61, 20},
                            {0x00000802, -61, 20}, {0x00000803, -61, 20}, {0x00000900, -61, 6},  {0x00000A00, 0, 4},
                            {0x00000B00, 0, 4},    {0x00000C00, 0, 1},    {0x00000D00, 0, 2},    {0x00001300, 0, 1},
                            {0x00005700, 0, 1},    {0x00003D00, 0, 2},    {0x00003E00, 0, 16},   {0x00003F00, 0, 16},
                            {0x00004000, 0, 16},   {0x00004100, 0, 16},   {0x00004200, 0, 1},    {0x00004300, 0, 1},
                            {0x00001600, 0, 3},    {0x00001700, 0, 1}};
    for (const auto& r : ranges)
    {
        const int v = model.globalValues.at (r.code);
        EXPECT_TRUE (v >= r.low && v <= r.high) << std::hex << r.code << ": " << std::dec << v;
    }
    for (std::uint32_t fs : {0x01002300u, 0x01002400u})
        for (int function : model.globalTables.at (fs))
            EXPECT_TRUE (function >= 0 && function <= 27) << std::hex << fs;
}

// Bands in order across the spectrum, modest gains, each band on.
TEST (BelievableUnit, TheEQBandsAreSpreadWithModestGains)
{
    simunit::UnitModel model;
    model.fillBelievable();
    const auto& w = model.eqWords;
    float previous = 0;
    for (int band = 0; band < 8; ++band)
    {
        const int at = band == 0 ? 0 : band == 7 ? 27 : 3 + 4 * (band - 1);
        EXPECT_NE (floatOf (w[(size_t)at]), 0.0f) << "band " << band << " off";
        const float frequency = floatOf (w[(size_t)at + 1]);
        EXPECT_GT (frequency, previous * 1.4f) << "band " << band;
        previous = frequency;
        if (band > 0 && band < 7)
        {
            EXPECT_LE (std::abs (floatOf (w[(size_t)at + 3])), 6.0f) << "band " << band;
        }
    }
    EXPECT_LT (previous, 20000.0f);
}

// Assignments and targets point at effect modules of the patch's own chain,
// with their type and algorithm; the fourth target is the patch volume.
TEST (BelievableUnit, ControlsNameModulesOfTheirPatch)
{
    simunit::UnitModel model;
    model.fillBelievable();
    for (int p : {0, 1, 150, 299})
    {
        const auto& patch = model.patches[(size_t)p];
        auto check = [&] (int position, int type, std::uint32_t algorithm, int param)
        {
            ASSERT_TRUE (position >= 0 && position < 12) << "patch " << p;
            const auto m = (size_t)patch.chainOrder[(size_t)position];
            EXPECT_EQ (patch.moduleType[m], type) << "patch " << p;
            EXPECT_EQ (patch.algorithm[m], algorithm) << "patch " << p;
            EXPECT_TRUE (type >= 0 && type <= 11 && type != 6 && type != 7) << "patch " << p << " type " << type;
            EXPECT_TRUE (param >= 0 && param < 25);
        };
        for (size_t i = 0; i < 3; ++i)
            check (patch.assignModule[i], patch.assignModuleType[i], patch.assignAlgorithm[i], patch.assignParam[i]);
        for (size_t j = 0; j < 3; ++j)
        {
            check (patch.expModule[j], patch.expModuleType[j], patch.expAlgorithm[j], patch.expParam[j]);
            EXPECT_LT (floatOf (patch.expMin[j]), floatOf (patch.expMax[j]));
        }
        EXPECT_EQ (patch.expModule[3], 12);
    }
}

// The unit's firmware version arrives with its global settings, before the
// read-out ends and the program compares it with the newest firmware.
TEST (BelievableUnit, TheFirmwareVersionArrivesWithTheGlobalSettings)
{
    simunit::RoadRig rig;
    rig.model.fillBelievable();
    ASSERT_TRUE (rig.connect());
    EXPECT_EQ (rig.presets.getFirmwareVersion(), simunit::UnitModel::believableFirmware);
}
