#pragma once

#include "constants/ConstVar.h"
#include "settings/GlobalEQ.h"
#include "shell/ShellFixtures.h"
#include "simunit/DataLinkRig.h"
#include "simunit/UnitCodes.h"
#include "support/Hex.h"

// The page's controls, for tests that click and read them as a user would.
struct GlobalEQTestAccess
{
    explicit GlobalEQTestAccess (GlobalEQ& page)
        : eqSwitch (*page.eqSwitch), resetButton (*page.resetButton), eqPlot (*page.eqPlot),
          bandStrips (page.bandStrips), bandButtons (page.bandButtons), bandSliders (page.bandSliders),
          levelSlider (*page.levelSlider)
    {
    }

    ZDSwitch& eqSwitch;
    juce::ImageButton& resetButton;
    ZDEQCoordinatesView& eqPlot;
    juce::OwnedArray<GlobalEQAdjustBG>& bandStrips;
    juce::OwnedArray<ZDImageButton>& bandButtons;
    // Cell 3 x band + row (frequency, Q, gain); null for the cut bands' gain.
    std::array<std::unique_ptr<ZDSliderL>, 24>& bandSliders;
    ZDSliderL& levelSlider;
};
inline GlobalEQTestAccess eqParts (GlobalEQ& page) { return GlobalEQTestAccess (page); }

namespace settingstest
{
// The Global EQ page on a connected simulated unit, built the way the
// settings window builds it: from the global record as it is then. Tests
// write the record (or let the unit report) before `open`.
struct GlobalEQRig : simunit::DataLinkRig
{
    GlobalEQRig()
    {
        connectQuietly();
        unit.clearLog();
    }
    ~GlobalEQRig() { page = nullptr; }

    GlobalEQ& open()
    {
        page = std::make_unique<GlobalEQ> (engine, globals, dialogs);
        page->setSize (scaled (597), scaled (480));
        return *page;
    }

    // Every EQ value of the record, as floats (p 0..30).
    void writeRecord (const std::array<float, 31>& values)
    {
        for (int p = 0; p < 31; ++p)
            globals.getGlobalRecord().setFloat (GlobalRecord::globalEQParam.at (p), values[(size_t)p]);
    }

    // The frames the unit received: "01000000: 00 0A C0 40 00 00".
    juce::StringArray frames() const
    {
        juce::StringArray out;
        for (const auto& r : unit.receivedFrames())
            out.add (testsupport::hexCode (r.frame.command).toUpperCase() +
                     (r.frame.format == simunit::formatRaw ? " raw:" : ":") +
                     (r.frame.payload.empty() ? "" : " " + testsupport::hexBytes (r.frame.payload, " ")));
        return out;
    }

    ZDSliderL& cell (int band, GlobalEQParams::Kind kind)
    {
        return *eqParts (*page).bandSliders[(size_t)GlobalEQParams::cellOf (band, kind)];
    }

    shelltest::RecordingDialogs dialogs;
    std::unique_ptr<GlobalEQ> page;
};

// A pleasant EQ to look at: a low cut, a shelf up, a dip, a peak, a high cut.
inline std::array<float, 31> showcaseEQ()
{
    return {1,    40,   0.71f, 1, 120,  0.71f, 4, 1, 300,  1.2f,  3,  1, 900,   2.0f,  -6, 1,
            2500, 1.5f, 5,     0, 6000, 1.0f,  0, 1, 8000, 0.71f, -4, 1, 14000, 0.71f, 80};
}

// The page at its size on the settings window's ground, for the screens'
// walk and the screenshots.
struct GlobalEQScreen : juce::Component
{
    GlobalEQScreen()
    {
        rig.writeRecord (showcaseEQ());
        rig.globals.getGlobalRecord().set (GlobalRecord::globalEQSwitch, 1);
        addAndMakeVisible (rig.open());
        setSize (scaled (597 + 20), scaled (480 + 20));
    }
    ~GlobalEQScreen() override { rig.page = nullptr; }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff181817)); }
    void resized() override { rig.page->setBounds (scaled (10), scaled (10), scaled (597), scaled (480)); }

    GlobalEQRig rig;
};
} // namespace settingstest
