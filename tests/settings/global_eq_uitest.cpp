/*
 * Drives the Global EQ page through its sliders, band buttons, master switch, reset button and
 * plot handles, and through reports from the simulated unit. Each test builds a GlobalEQRig, may
 * write a record of 31 EQ values, opens the page, acts on it, then calls deliver so queued traffic
 * runs before frames(), the model's eqWords, the record and the plot's band states are compared.
 * Expected EQ value frames are built by valueFrame from the parameter index and the float's
 * big-endian bits. Tests that change the shared ConstVar rate set it back to 1 at the end.
 */
#include "settings/GlobalEQFixtures.h"
#include "support/TestSupport.h"

#include <limits>

using GlobalEQParams::Kind;
using settingstest::GlobalEQRig;

namespace
{
// Formats a float's IEEE bit pattern as four hex bytes, most significant first, the order the
// frames carry them: 2.5f is 0x40200000, so it gives "40 20 00 00".
juce::String bits (float f)
{
    std::uint32_t b;
    // memcpy copies the float's four bytes into an integer without breaking strict aliasing.
    std::memcpy (&b, &f, 4);
    return testsupport::hexBytes (std::array<std::uint8_t, 4>{(std::uint8_t) (b >> 24), (std::uint8_t) (b >> 16),
                                                              (std::uint8_t) (b >> 8), (std::uint8_t)b},
                                  " ");
}

// Builds the text of an EQ value frame as the rig logs it: a zero byte, the parameter index, then
// the value's bits, so valueFrame (17, 2.5f) gives "01000000: 00 11 40 20 00 00".
juce::String valueFrame (int p, float v)
{
    return "01000000: 00 " + testsupport::hexBytes (std::array<std::uint8_t, 1>{(std::uint8_t)p}) + " " + bits (v);
}

void click (juce::Button& button)
{
    // triggerClick only posts the click to the message queue, so messages are pumped for the
    // button's handler to run before the caller checks anything.
    button.triggerClick();
    testsupport::pumpMessages (5);
}

// Checks that a band reads as on or off everywhere the page shows it: the toggle button, the
// plot's enabled flag as 1 or 0, and each slider the band has, enabled at full alpha when on and
// disabled at half alpha when off.
void expectBandShown (GlobalEQ& page, int band, bool on)
{
    EXPECT_EQ (eqParts (page).bandButtons[band]->isOn(), on) << band;
    EXPECT_EQ (eqParts (page).eqPlot.getBandStates()[(size_t)band].enabled, on ? 1 : 0) << band;
    // A band's sliders sit at slot 3 * band + row, and slots holding no slider are skipped.
    for (int row = 0; row < 3; ++row)
        if (auto& slider = eqParts (page).bandSliders[(size_t)(3 * band + row)])
        {
            EXPECT_EQ (slider->isEnabled(), on) << band;
            EXPECT_NEAR (slider->getAlpha(), on ? 1.0f : 0.5f, 0.01f) << band;
        }
}
} // namespace

// With no record written, every band is off and its sliders sit at 20 Hz, Q 0.10 and 0 dB, and
// gain is checked only for bands that are not cuts.
TEST (GlobalEQPage, AZeroRecordShowsEveryBandOffAtTheLowEnds)
{
    GlobalEQRig rig;
    auto& page = rig.open();
    for (int b = 0; b < EQ_NUM_BANDS; ++b)
    {
        expectBandShown (page, b, false);
        EXPECT_EQ (rig.cell (b, Kind::frequency).getTextFromValue (rig.cell (b, Kind::frequency).getValue()), "20 Hz");
        EXPECT_EQ (rig.cell (b, Kind::q).getTextFromValue (rig.cell (b, Kind::q).getValue()), "0.10");
        if (!EQResponse::isCut (b))
        {
            EXPECT_EQ (rig.cell (b, Kind::gain).getTextFromValue (rig.cell (b, Kind::gain).getValue()), "0 dB");
        }
    }
    // Slots 2 and 23 are the third row of bands 0 and 7, which have no slider there.
    EXPECT_EQ (eqParts (page).bandSliders[2], nullptr);
    EXPECT_EQ (eqParts (page).bandSliders[23], nullptr);
    EXPECT_EQ (eqParts (page).levelSlider.getTextFromValue (eqParts (page).levelSlider.getValue()), "0");
    EXPECT_FALSE (eqParts (page).eqSwitch.getToggleState());
    const auto shot = page.createComponentSnapshot (page.getLocalBounds());
    EXPECT_TRUE (shot.isValid());
    // Opening the page sends nothing to the unit.
    EXPECT_TRUE (rig.frames().isEmpty());
}

// Fills the parameters with 1, 0, NaN, plus or minus 1e30 and infinity in turn, and checks at two
// rates that every handle still gets a size inside its band's area and that the frequency and Q
// sliders hold finite values.
TEST (GlobalEQPage, AHostileRecordDrawsAFinitePlotWithEveryHandleInsideItsArea)
{
    for (float rate : {1.0f, 1.5f})
    {
        // ConstVar is one shared instance, so the rate is set on each pass and put back to 1 after
        // the loop.
        ConstVar::getInstance()->rate = rate;
        GlobalEQRig rig;
        const float nan = std::numeric_limits<float>::quiet_NaN();
        std::array<float, 31> values;
        const float pattern[] = {1, 0, 0, nan, 1e30f, -1e30f, std::numeric_limits<float>::infinity()};
        for (int p = 0; p < 31; ++p)
            values[(size_t)p] = pattern[p % 7];
        for (int b = 0; b < EQ_NUM_BANDS; ++b)
            values[(size_t)globalEQParamIndex (b, EQValue::on)] = b % 2 == 0 ? 1.0f : nan;
        rig.writeRecord (values);
        auto& page = rig.open();
        // Lays the page out again and turns the handles on with band 7 selected, so the bounds
        // below are those drawn from the hostile values.
        page.resized();
        eqParts (page).eqPlot.showHandles (true);
        eqParts (page).eqPlot.setSelectedBand (7);
        for (int b = 0; b < EQ_NUM_BANDS; ++b)
        {
            auto& handle = eqParts (page).eqPlot.handle (b);
            ASSERT_TRUE (eqParts (page).eqPlot.getBandStates()[(size_t)b].enabled) << b;
            EXPECT_GT (handle.getWidth(), 0);
            EXPECT_TRUE (eqParts (page).eqPlot.areaOf (b).getLocalBounds().contains (handle.getBounds())) << b;
            EXPECT_TRUE (std::isfinite (rig.cell (b, Kind::frequency).getValue()));
            EXPECT_TRUE (std::isfinite (rig.cell (b, Kind::q).getValue()));
        }
        const auto shot = page.createComponentSnapshot (page.getLocalBounds());
        EXPECT_TRUE (shot.isValid());
    }
    ConstVar::getInstance()->rate = 1.0f;
}

TEST (GlobalEQPage, SlidersSendTheirParameterAndMoveThePlot)
{
    GlobalEQRig rig;
    rig.writeRecord (settingstest::showcaseEQ());
    auto& page = rig.open();
    // Each slider edit sends one frame, in edit order, and the first expected frame is band 2's
    // gain: index 0x0A, which is 10, carrying -3.0f as C0 40 00 00.
    rig.cell (2, Kind::gain).setValue (-3, juce::sendNotificationSync);
    rig.cell (7, Kind::frequency).setValue (12000, juce::sendNotificationSync);
    rig.cell (4, Kind::q).setValue (2.5, juce::sendNotificationSync);
    eqParts (page).levelSlider.setValue (64, juce::sendNotificationSync);
    rig.deliver();
    const juce::StringArray expected{"01000000: 00 0A C0 40 00 00", valueFrame (28, 12000), valueFrame (17, 2.5f),
                                     valueFrame (30, 64)};
    EXPECT_EQ (rig.frames(), expected);
    EXPECT_EQ (rig.model.eqWords[10], simunit::floatBits (-3));
    EXPECT_EQ (rig.model.eqWords[30], simunit::floatBits (64));
    // The plot's band states take the slider values directly.
    EXPECT_EQ (eqParts (page).eqPlot.getBandStates()[2].gain, -3.0f);
    EXPECT_EQ (eqParts (page).eqPlot.getBandStates()[7].freq, 12000.0f);
    EXPECT_EQ (eqParts (page).eqPlot.getBandStates()[4].q, 2.5f);
    // The handle followed its band.
    const EQPlotGeometry g (1.0f);
    EXPECT_EQ (eqParts (page).eqPlot.handle (7).getX(), g.handleLeft (12000));
    EXPECT_EQ (eqParts (page).eqPlot.handle (2).getY(), g.handleTop (2, -3));
    // The page writes no EQ word itself: the unit's report does.
    EXPECT_EQ (rig.globals.getGlobalRecord().getFloat (GlobalRecord::globalEQParam.at (28)), 14000.0f);
}

// Band 2's on-value is parameter 7: turning it off sends 0.0f and shrinks its handle to width 0
// while the button keeps its 56-pixel width, and turning it on sends 1.0f and gives the handle
// back its 24 pixels.
TEST (GlobalEQPage, ABandButtonSendsItsOnValueAndDimsOrEnablesItsSliders)
{
    GlobalEQRig rig;
    rig.writeRecord (settingstest::showcaseEQ());
    auto& page = rig.open();
    expectBandShown (page, 2, true);
    click (*eqParts (page).bandButtons[2]);
    rig.deliver();
    expectBandShown (page, 2, false);
    EXPECT_EQ (eqParts (page).eqPlot.handle (2).getWidth(), 0);
    EXPECT_EQ (eqParts (page).bandButtons[2]->getWidth(), 56);
    click (*eqParts (page).bandButtons[2]);
    rig.deliver();
    expectBandShown (page, 2, true);
    EXPECT_EQ (eqParts (page).eqPlot.handle (2).getWidth(), 24);
    // frames() accumulates over the whole test, so band 0's frame further down is the third.
    EXPECT_EQ (rig.frames(), juce::StringArray ({"01000000: 00 07 00 00 00 00", "01000000: 00 07 3F 80 00 00"}));
    EXPECT_EQ (rig.model.eqWords[7], simunit::floatBits (1.0f));

    click (*eqParts (page).bandButtons[0]);
    rig.deliver();
    expectBandShown (page, 0, false);
    // Band 0's on-value is parameter 0.
    EXPECT_EQ (rig.frames()[2], "01000000: 00 00 00 00 00 00");
}

// The master switch has its own code, 00001700, with a two-byte payload, and after on then off
// both the record and the unit model hold 0.
TEST (GlobalEQPage, TheMasterSwitchSendsItsWordAndWritesTheRecord)
{
    GlobalEQRig rig;
    auto& page = rig.open();
    click (eqParts (page).eqSwitch);
    rig.deliver();
    EXPECT_TRUE (eqParts (page).eqSwitch.getToggleState());
    click (eqParts (page).eqSwitch);
    rig.deliver();
    EXPECT_EQ (rig.frames(), juce::StringArray ({"00001700: 00 01", "00001700: 00 00"}));
    EXPECT_EQ (rig.globals.getGlobalRecord().get (GlobalRecord::globalEQSwitch), 0);
    EXPECT_EQ (rig.model.globalValues.at (simunit::code::eqSwitch), 0);
}

TEST (GlobalEQPage, ResetAsksFirstAndThenFollowsOnlyTheUnitsReports)
{
    GlobalEQRig rig;
    rig.writeRecord (settingstest::showcaseEQ());
    rig.globals.getGlobalRecord().set (GlobalRecord::globalEQSwitch, 1);
    auto& page = rig.open();
    // The first click finds no answer queued, which the page takes as a cancel.
    click (eqParts (page).resetButton);
    rig.deliver();
    EXPECT_EQ (rig.dialogs.shown,
               juce::StringArray ("question Global EQ / Do you need to reset the Global EQ parameters to a default "
                                  "state? [OK]"));
    EXPECT_TRUE (rig.frames().isEmpty()) << "Cancel sends nothing";

    // Queuing answer 1 makes the next question come back as OK.
    rig.dialogs.answers.push_back (1);
    click (eqParts (page).resetButton);
    // Nothing on the page changes until the unit reports.
    EXPECT_EQ (rig.cell (3, Kind::frequency).getValue(), 900);
    rig.deliver();
    const auto frames = rig.frames();
    ASSERT_EQ (frames.size(), 1 + 31 + 1);
    // The reset command carries no payload and comes first, and comparing indexOf with lastIndexOf
    // shows that no other frame carries its code.
    EXPECT_EQ (frames[0], "00004600:");
    EXPECT_EQ (frames.joinIntoString ("|").indexOf ("00004600"), frames.joinIntoString ("|").lastIndexOf ("00004600"));

    // The controls now show the unit's defaults.
    const auto defaults = simunit::UnitModel::defaultEQWords();
    // Reads a default EQ word back as the float whose bits it holds.
    auto defaultOf = [&] (int p)
    {
        float f;
        std::memcpy (&f, &defaults[(size_t)p], 4);
        return f;
    };
    for (int b = 0; b < EQ_NUM_BANDS; ++b)
    {
        // A band is expected on exactly when its default on-word is 1.0f.
        expectBandShown (page, b, defaultOf (globalEQParamIndex (b, EQValue::on)) == 1.0f);
        EXPECT_FLOAT_EQ ((float)rig.cell (b, Kind::frequency).getValue(),
                         defaultOf (globalEQParamIndex (b, EQValue::frequency)));
        EXPECT_FLOAT_EQ ((float)rig.cell (b, Kind::q).getValue(), defaultOf (globalEQParamIndex (b, EQValue::q)));
        EXPECT_EQ (eqParts (page).eqPlot.getBandStates()[(size_t)b].freq,
                   defaultOf (globalEQParamIndex (b, EQValue::frequency)));
    }
    EXPECT_EQ (eqParts (page).levelSlider.getValue(), defaultOf (30));
    EXPECT_EQ (eqParts (page).eqSwitch.getToggleState(), simunit::UnitModel::defaultEQSwitch != 0);
    EXPECT_EQ (rig.frames().size(), 33) << "the page sent nothing back";
}

TEST (GlobalEQPage, ReportsMoveOnlyTheirControlAndSendNothing)
{
    GlobalEQRig rig;
    rig.writeRecord (settingstest::showcaseEQ());
    auto& page = rig.open();
    const auto freqBefore = rig.cell (3, Kind::frequency).getValue();

    // Each report is a raw eqValue frame of a zero byte, the parameter index and the float's
    // bytes, so 0x42200000 is 40.0f for the level at index 30.
    rig.modelUnit.send ({simunit::code::eqValue, {0x00, 30, 0x42, 0x20, 0x00, 0x00}}); // level 40
    rig.deliver();
    EXPECT_EQ (eqParts (page).levelSlider.getValue(), 40);
    EXPECT_EQ (rig.cell (3, Kind::frequency).getValue(), freqBefore);

    // Index 11 is the on-value that the checks read back as band 3.
    rig.modelUnit.send ({simunit::code::eqValue, {0x00, 11, 0x00, 0x00, 0x00, 0x00}}); // band 2 off
    rig.deliver();
    expectBandShown (page, 3, false);
    rig.modelUnit.send ({simunit::code::eqValue, {0x00, 11, 0x3F, 0x80, 0x00, 0x00}}); // on again
    // 0x40400000 is 3.0f, written to index 13, band 3's Q.
    rig.modelUnit.send ({simunit::code::eqValue, {0x00, 13, 0x40, 0x40, 0x00, 0x00}}); // Q 3
    rig.deliver();
    expectBandShown (page, 3, true);
    EXPECT_EQ (rig.cell (3, Kind::q).getValue(), 3.0);
    EXPECT_EQ (eqParts (page).eqPlot.getBandStates()[3].q, 3.0f);

    // A value beyond a slider's range is shown at its end; the plot keeps it.
    rig.modelUnit.send ({simunit::code::eqValue, {0x00, 12, 0x47, 0xC3, 0x50, 0x00}}); // 100000 Hz
    rig.deliver();
    EXPECT_EQ (rig.cell (3, Kind::frequency).getValue(), 20000);
    EXPECT_EQ (eqParts (page).eqPlot.getBandStates()[3].freq, 100000.0f);

    rig.modelUnit.send ({simunit::code::eqSwitch, {0x00, 0x01}});
    rig.deliver();
    EXPECT_TRUE (eqParts (page).eqSwitch.getToggleState());
    // A call with code 0x1800 leaves the switch as it was.
    page.applyDeviceEQSwitch (0x1800, 0);
    EXPECT_TRUE (eqParts (page).eqSwitch.getToggleState());
    // Neither the reports nor that call sent a frame to the unit.
    EXPECT_TRUE (rig.frames().isEmpty());

    // An update posted for a page deleted meanwhile finds it gone.
    page.MIDIListener_globalEQValueChanged (30, 10.0f);
    // Clearing rig.page destroys the page while its level update is still queued, and delivery
    // must then leave the destroyed page alone.
    rig.page = nullptr;
    rig.deliver();
}

TEST (GlobalEQPage, HandleDragsAndWheelStepsSendWhatTheHandleShows)
{
    GlobalEQRig rig;
    auto values = settingstest::showcaseEQ();
    // The wheel steps below send these values back unchanged: 10 for band 2 stepped up and 0.1 for
    // band 5 stepped down.
    values[(size_t)globalEQParamIndex (2, EQValue::q)] = 10.0f;
    values[(size_t)globalEQParamIndex (5, EQValue::q)] = 0.1f;
    rig.writeRecord (values);
    auto& page = rig.open();

    // As the handle tells its listeners (the window test drags it for real):
    // the page first, then the plot.
    page.ballPositionChangedListener (1, 277, 38);
    eqParts (page).eqPlot.ballPositionChangedListener (1, 277, 38);
    // Band 7 at x 600 reaches 20000 Hz and sends only its frequency.
    page.ballPositionChangedListener (7, 600, 0);
    page.ballWheelMovedListener (2, 1.0f);
    page.ballWheelMovedListener (5, -1.0f);
    page.ballWheelMovedListener (4, 0.5f);
    rig.deliver();
    const auto frames = rig.frames();
    // Six frames: gain then frequency for band 1 from the page's call only, frequency for band 7,
    // and one Q for each wheel step, so the plot's own call sends none.
    ASSERT_EQ (frames.size(), 6) << frames.joinIntoString ("\n");
    EXPECT_EQ (frames[0], "01000000: 00 06 00 00 00 00");
    // The frequency frame is matched by prefix, since 0x4478 only starts the bits of a value near
    // 993.
    EXPECT_TRUE (frames[1].startsWith ("01000000: 00 04 44 78")) << frames[1];
    EXPECT_EQ (frames[2], valueFrame (28, 20000.0f));
    EXPECT_EQ (frames[3], valueFrame (9, 10.0f));
    EXPECT_EQ (frames[4], valueFrame (21, 0.1f));
    EXPECT_EQ (frames[5], valueFrame (17, 1.5f));
    EXPECT_EQ (rig.cell (1, Kind::gain).getValue(), 0.0);
    EXPECT_EQ (rig.cell (1, Kind::frequency).getValue(), 993.0);
    EXPECT_EQ (rig.cell (7, Kind::frequency).getValue(), 20000.0);
    // The plot moved its band from the same handle call.
    EXPECT_NEAR (eqParts (page).eqPlot.getBandStates()[1].freq, 993.0f, 0.5f);
    EXPECT_EQ (eqParts (page).eqPlot.getBandStates()[1].gain, 0.0f);
}

// Hovering a band's strip selects that band in the plot and shows its handle, and leaving sets the
// selection back to -1, while entering and leaving a handle lights and clears the strips the same
// way.
TEST (GlobalEQPage, HoveringABandsColumnOrHandleLightsItAndShowsItsCurve)
{
    GlobalEQRig rig;
    rig.writeRecord (settingstest::showcaseEQ());
    auto& page = rig.open();
    EXPECT_FALSE (eqParts (page).eqPlot.handle (3).isVisible());
    eqParts (page).bandStrips[3]->setHovered (true);
    EXPECT_TRUE (eqParts (page).eqPlot.isPointerOver());
    EXPECT_EQ (eqParts (page).eqPlot.getSelectedBand(), 3);
    EXPECT_TRUE (eqParts (page).eqPlot.handle (3).isVisible());
    eqParts (page).bandStrips[3]->setHovered (false);
    EXPECT_EQ (eqParts (page).eqPlot.getSelectedBand(), -1);
    EXPECT_FALSE (eqParts (page).eqPlot.handle (3).isVisible());

    page.ballMouseEnterListener (5);
    EXPECT_TRUE (eqParts (page).bandStrips[5]->isHovered());
    EXPECT_EQ (eqParts (page).eqPlot.getSelectedBand(), 5);
    page.ballMouseExitListener (5);
    // Leaving the handle clears the hover on every strip, not only band 5's.
    for (auto* strip : eqParts (page).bandStrips)
        EXPECT_FALSE (strip->isHovered());
    EXPECT_FALSE (eqParts (page).eqPlot.isPointerOver());
}
