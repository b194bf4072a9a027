/*
 * Builds the Global EQ page: a plot with one handle per band, and per band an on button, a hover
 * strip and up to three sliders, plus a level slider, an EQ switch and a reset button. User edits
 * update the plot's band state and go out through `edits`; unit reports arrive in two MIDIListener
 * callbacks, are posted to the scheduler and shown with dontSendNotification. Hover is shared
 * through listeners: strips, plot handles, band buttons and sliders all light the same band strip
 * and select that band in the plot. Slider cells are numbered band * 3 + row, and paramOfCell maps
 * a cell to a parameter index or to a negative number when the cell has no slider.
 */
#include "settings/GlobalEQ.h"

#include "constants/ConstVar.h"
#include "device/reports/GlobalReports.h"
#include "widgets/PictureLoader.h"
#include "widgets/WindowButtons.h"

using GlobalEQParams::Kind;

namespace
{
// Opacity of the sliders of a band that is off.
constexpr float dimmed = 0.5f;

// The picture stem is the translated on or off prefix followed by the band number; the button
// keeps its own size and scales the pictures with their proportions kept, with no overlay colour
// in any state.
void setBandPictures (ZDImageButton& button, int band, bool on)
{
    const auto stem = juce::translate (on ? "settings_eq_btn_on_" : "settings_eq_btn_off_") + juce::String (band);
    const auto none = juce::Colours::transparentBlack;
    button.setImages (false, true, true, loadButtonImageNormal (stem), 1.0f, none, loadButtonImageHovering (stem), 1.0f,
                      none, loadButtonImageClick (stem), 1.0f, none);
}
} // namespace

GlobalEQAdjustBG::GlobalEQAdjustBG (int b, juce::Colour c) : colour (c), band (b) {}
GlobalEQAdjustBG::~GlobalEQAdjustBG() = default;

void GlobalEQAdjustBG::addListener (GlobalEQAdjustBGListener* l) { listeners.addIfNotAlreadyThere (l); }
void GlobalEQAdjustBG::removeListener (GlobalEQAdjustBGListener* l) { listeners.removeFirstMatchingValue (l); }

void GlobalEQAdjustBG::mouseEnter (const juce::MouseEvent&) { setHovered (true); }
void GlobalEQAdjustBG::mouseExit (const juce::MouseEvent&) { setHovered (false); }

// Listeners are called from last to first; the SafePointer stops the loop if a listener deletes
// this strip, and the size check skips indexes a listener removed.
void GlobalEQAdjustBG::setHovered (bool over)
{
    hovered = over;
    repaint();
    const SafePointer<GlobalEQAdjustBG> self (this);
    for (int i = listeners.size(); --i >= 0;)
    {
        if (self == nullptr)
            return;
        if (i < listeners.size())
            listeners.getUnchecked (i)->adjustBGHoverListener (band, over);
    }
}

void GlobalEQAdjustBG::paint (juce::Graphics& g)
{
    // The strip's band colour fills it only while hovered; the 0.15 opacity set by GlobalEQ keeps
    // that tint faint.
    if (hovered)
        g.fillAll (colour);
}

//==============================================================================
GlobalEQ::GlobalEQ (MIDIMSGProcess& e, ZDGlobalManager& globals, DialogService& d)
    : engine (e), edits (e, globals.getGlobalRecord()), dialogs (d)
{
    const auto& record = globals.getGlobalRecord();

    eqSwitch = std::make_unique<ZDSwitch> ("Switch/" + juce::translate ("settings_eq_btn_on"),
                                           "Switch/" + juce::translate ("settings_eq_btn_off"));
    addAndMakeVisible (*eqSwitch);
    eqSwitch->setToggleState (record.get (GlobalRecord::globalEQSwitch) != 0, juce::dontSendNotification);
    eqSwitch->onClick = [this] { onEQSwitchToggled(); };

    resetButton = std::make_unique<juce::ImageButton>();
    addAndMakeVisible (*resetButton);
    setButtonImages (*resetButton, juce::translate ("settings_eq_btn_reset"));
    resetButton->onClick = [this] { onResetClicked(); };
    leaveTheKeyboardOnClick (*resetButton);

    // The plot starts from the band states stored in the record, and the page listens to every
    // band handle.
    eqPlot = std::make_unique<ZDEQCoordinatesView> (GlobalEQParams::bandStates (record));
    for (int b = 0; b < EQ_NUM_BANDS; ++b)
        eqPlot->handle (b).addListener (this);
    addAndMakeVisible (*eqPlot);

    for (int b = 0; b < EQ_NUM_BANDS; ++b)
    {
        auto* strip = bandStrips.add (new GlobalEQAdjustBG (b, juce::Colour (EQ_BAND_COLOURS[b])));
        strip->setAlpha (0.15f);
        addAndMakeVisible (strip);
        strip->addListener (this);
    }

    for (int b = 0; b < EQ_NUM_BANDS; ++b)
    {
        auto* button = bandButtons.add (new ZDImageButton());
        // A band button starts on exactly when the plot's stored state for that band is enabled.
        button->setOn (eqPlot->bandState (b).enabled != 0);
        setBandPictures (*button, b, button->isOn());
        addAndMakeVisible (button);
        button->addListener (this);
        // The strip receives the button's mouse events, so hovering a band's button lights its
        // strip; sliders do the same further down.
        button->addMouseListener (bandStrips[b], true);
    }

    for (int cell = 0; cell < GlobalEQParams::numCells; ++cell)
    {
        const int p = GlobalEQParams::paramOfCell (cell);
        // Cells without a parameter keep a null slider, which resized, showBandOn and cellSlider
        // allow for.
        if (p < 0)
            continue;
        // Three cells per band: cell 7 is band 2, row 1.
        const int b = cell / 3;
        const auto param = GlobalEQParams::param (p);
        auto slider = std::make_unique<ZDSliderL>();
        addAndMakeVisible (*slider);
        slider->setKind (cell);
        slider->addListener (this);
        slider->setSliderStyle (juce::Slider::LinearHorizontal);
        slider->setTextBoxStyle (juce::Slider::TextBoxBelow, false, scaled (54), scaled (12));
        // All sliders of a band share one look, given the band's pictures again for each of its
        // sliders.
        auto& look = bandLookAndFeels[(size_t)b];
        look.setPictures (loadPicture ("settings-eq/settings_eq_slider_bg_" + juce::String (b) + ".png"),
                          loadPicture ("settings-eq/settings_eq_slider_" + juce::String (b) + ".png"));
        slider->setLookAndFeel (&look);
        const bool on = bandButtons[b]->isOn();
        slider->setEnabled (on);
        slider->setAlpha (on ? 1.0f : dimmed);
        const auto range = GlobalEQParams::rangeOf (param.kind);
        slider->setRange (range.min, range.max, range.step);
        // The record's float is turned into slider units by sliderValue before it is shown.
        slider->setValue (
            GlobalEQParams::sliderValue (param.kind, record.getFloat (GlobalRecord::globalEQParam.at (p))),
            juce::dontSendNotification);
        slider->addMouseListener (bandStrips[b], true);
        bandSliders[(size_t)cell] = std::move (slider);
    }

    levelSlider = std::make_unique<ZDSliderL>();
    levelSlider->setKind (GlobalEQParams::levelSliderKind);
    const auto levelRange = GlobalEQParams::rangeOf (Kind::level);
    levelSlider->setRange (levelRange.min, levelRange.max, levelRange.step);
    levelSlider->addListener (this);
    levelSlider->setSliderStyle (juce::Slider::LinearHorizontal);
    // Unlike the band sliders, the level text box size is not scaled.
    levelSlider->setTextBoxStyle (juce::Slider::TextBoxRight, false, 30, 12);
    levelLookAndFeel.setPictures (loadPicture ("settings-eq/settings_eq_bg_level.png"),
                                  loadPicture ("settings-eq/settings_eq_slider_level.png"));
    levelSlider->setLookAndFeel (&levelLookAndFeel);
    levelSlider->setValue (GlobalEQParams::sliderValue (Kind::level, record.getFloat (GlobalRecord::globalEQParam.at (
                                                                         GlobalEQParams::levelParam))),
                           juce::dontSendNotification);
    addAndMakeVisible (*levelSlider);
    // The page also gets the level slider's mouse events, so pointing at it shows the plot handles
    // through the page's own mouseEnter and mouseExit.
    levelSlider->addMouseListener (this, true);

    engine.addListener (this);
}

// The listener is removed first so no report is posted during teardown; the sliders and buttons go
// before the strips they send mouse events to.
GlobalEQ::~GlobalEQ()
{
    engine.removeListener (this);
    for (auto& slider : bandSliders)
        slider = nullptr;
    bandButtons.clear();
    bandStrips.clear();
    eqPlot = nullptr;
    eqSwitch = nullptr;
    resetButton = nullptr;
    levelSlider = nullptr;
}

void GlobalEQ::paint (juce::Graphics& g)
{
    const auto background = loadPicture ("Background/" + juce::translate ("settings_bg_global_eq.png"));
    if (background.isValid())
        g.drawImage (background, 0, 0, scaled (597), scaled (480), 0, 0, background.getWidth(), background.getHeight());
    const auto icon = loadPicture ("ButtonImage/settings_eq_icon_level.png");
    if (icon.isValid())
        g.drawImage (icon, scaled (100), scaled (436), scaled (26), scaled (20), 0, 0, icon.getWidth(),
                     icon.getHeight());
}

void GlobalEQ::resized()
{
    eqSwitch->setBounds (scaled (390), 0, scaled (80), scaled (24));
    resetButton->setBounds (scaled (489), 0, scaled (80), scaled (24));
    eqPlot->setBounds (scaled (45), scaled (46), scaled (514), scaled (190));
    for (int b = 0; b < EQ_NUM_BANDS; ++b)
    {
        // Band columns are 62 design units apart: band 2's strip starts at x 194.
        bandStrips[b]->setBounds (scaled (70 + 62 * b), scaled (256), scaled (62), scaled (168));
        bandButtons[b]->setBounds (scaled (73 + 62 * b), scaled (262), scaled (56), scaled (35));
        for (int row = 0; row < 3; ++row)
            if (auto& slider = bandSliders[(size_t)(3 * b + row)])
                slider->setBounds (scaled (73 + 62 * b), scaled (301 + 37 * row), scaled (56), scaled (30));
    }
    levelSlider->setBounds (scaled (148), scaled (436), scaled (320), scaled (20));
}

ZDSliderL* GlobalEQ::cellSlider (int band, Kind kind)
{
    // Returns nullptr for a band out of range and for a cell that has no slider.
    if (band < 0 || band >= EQ_NUM_BANDS)
        return nullptr;
    return bandSliders[(size_t)GlobalEQParams::cellOf (band, kind)].get();
}

void GlobalEQ::sliderValueChanged (juce::Slider* slider)
{
    int p = -1;
    // The level slider is checked first; a slider found nowhere sends nothing.
    if (slider == levelSlider.get())
        p = GlobalEQParams::levelParam;
    for (int cell = 0; cell < GlobalEQParams::numCells && p < 0; ++cell)
        if (slider == bandSliders[(size_t)cell].get())
            p = GlobalEQParams::paramOfCell (cell);
    if (p < 0)
        return;

    const auto v = (float)slider->getValue();
    const auto param = GlobalEQParams::param (p);
    // Only band parameters update the plot's state; the level parameter has no band and is only
    // sent.
    if (param.band >= 0)
    {
        auto& band = eqPlot->bandState (param.band);
        if (param.kind == Kind::frequency)
            band.freq = v;
        else if (param.kind == Kind::q)
            band.q = v;
        else if (param.kind == Kind::gain)
            band.gain = v;
    }
    // The slider's own value is sent; the plot is repainted and resized after each change, as in
    // showBandOn and applyDeviceEQValue.
    edits.sendValue (p, v);
    eqPlot->repaint();
    eqPlot->resized();
}

// `on` sets the picture, the button state and the plot's enabled flag, while `slidersEnabled`
// separately enables and dims the band's sliders, so a report can show a band on with its sliders
// disabled.
void GlobalEQ::showBandOn (int b, bool on, bool slidersEnabled)
{
    auto& button = *bandButtons[b];
    setBandPictures (button, b, on);
    button.setOn (on);
    // Brings the button back to its 56 by 35 design size after its pictures change.
    button.setSize (scaled (56), scaled (35));
    eqPlot->bandState (b).enabled = on ? 1 : 0;
    for (int row = 0; row < 3; ++row)
        if (auto& slider = bandSliders[(size_t)(3 * b + row)])
        {
            slider->setEnabled (slidersEnabled);
            slider->setAlpha (slidersEnabled ? 1.0f : dimmed);
        }
    eqPlot->repaint();
    eqPlot->resized();
}

void GlobalEQ::buttonClicked (juce::Button* clicked)
{
    // Clicks on buttons other than the band buttons give -1 and are ignored.
    const int b = bandButtons.indexOf (dynamic_cast<ZDImageButton*> (clicked));
    if (b < 0)
        return;
    // A click flips the band: the button, the sliders and the plot follow, and the on parameter
    // goes out as 1 or 0.
    const bool on = !bandButtons[b]->isOn();
    showBandOn (b, on, on);
    edits.sendValue (globalEQParamIndex (b, EQValue::on), on ? 1.0f : 0.0f);
}

void GlobalEQ::onEQSwitchToggled() { edits.setSwitch (eqSwitch->getToggleState()); }

void GlobalEQ::onResetClicked()
{
    // Nothing changes here: the controls follow the unit's reports.
    dialogs.askQuestion ("Global EQ", "Do you need to reset the Global EQ parameters to a default state?", "OK",
                         alertLookAndFeel,
                         [page = SafePointer<GlobalEQ> (this)] (int result)
                         {
                             if (result == 1 && page != nullptr)
                                 page->edits.reset();
                         });
}

void GlobalEQ::ballPositionChangedListener (int band, float x, float y)
{
    if (band < 0 || band >= EQ_NUM_BANDS)
        return;
    // The handle position is turned into frequency and, when the drag allows, gain through the
    // plot geometry at the current scale.
    const auto drag = GlobalEQEdits::dragOf (band, x, y, EQPlotGeometry (scaledf (1.0)));
    // The sliders are set without notification, so the drag is sent once through sendDrag rather
    // than once per slider.
    cellSlider (band, Kind::frequency)->setValue (drag.freq, juce::dontSendNotification);
    if (drag.hasGain)
        cellSlider (band, Kind::gain)->setValue (drag.gain, juce::dontSendNotification);
    edits.sendDrag (band, drag);
}

void GlobalEQ::ballWheelMovedListener (int band, float delta)
{
    auto* slider = cellSlider (band, Kind::q);
    if (slider == nullptr)
        return;
    // Only wheel deltas of exactly 1 or -1 move Q, by 0.01 each: Q 0.70 with delta 1 becomes 0.71;
    // any other delta sends the unchanged value.
    const double step = delta == 1.0f ? (double)0.01f : delta == -1.0f ? -(double)0.01f : 0.0;
    slider->setValue (slider->getValue() + step, juce::dontSendNotification);
    auto q = (float)slider->getValue();
    // The sent Q is never below minQ, even when the slider shows a lower value.
    if (q < EQResponse::minQ)
        q = EQResponse::minQ;
    edits.sendValue (globalEQParamIndex (band, EQValue::q), q);
}

void GlobalEQ::ballMouseEnterListener (int band)
{
    // Entering a handle lights only its band's strip, and leaving any handle clears every strip.
    if (band >= 0 && band < EQ_NUM_BANDS)
        bandStrips[band]->setHovered (true);
}

void GlobalEQ::ballMouseExitListener (int)
{
    for (auto* strip : bandStrips)
        strip->setHovered (false);
}

void GlobalEQ::adjustBGHoverListener (int band, bool isOver)
{
    // Hovering a strip shows the handles and selects its band; leaving selects no band (-1).
    eqPlot->showHandles (isOver);
    eqPlot->setSelectedBand (isOver ? band : -1);
    eqPlot->repaint();
}

void GlobalEQ::mouseEnter (const juce::MouseEvent&) { eqPlot->showHandles (true); }
void GlobalEQ::mouseExit (const juce::MouseEvent&) { eqPlot->showHandles (false); }

void GlobalEQ::MIDIListener_globalEQValueChanged (short index, float value)
{
    // Reports are applied later on the scheduler; the SafePointer drops them once the page is
    // gone.
    engine.getManager().getScheduler().post (
        [page = SafePointer<GlobalEQ> (this), index, value]
        {
            if (page != nullptr)
                page->applyDeviceEQValue (index, value);
        });
}

void GlobalEQ::MIDIListener_globalEQSwitchChanged (int code, short value)
{
    engine.getManager().getScheduler().post (
        [page = SafePointer<GlobalEQ> (this), code, value]
        {
            if (page != nullptr)
                page->applyDeviceEQSwitch (code, value);
        });
}

void GlobalEQ::applyDeviceEQValue (int index, float value)
{
    const auto param = GlobalEQParams::param (index);
    if (param.kind == Kind::on && param.band >= 0)
    {
        // Any non-zero value shows the band on, but its sliders are enabled only for exactly 1: a
        // value of 2 shows the band on with dimmed sliders.
        showBandOn (param.band, value != 0.0f, value == 1.0f);
    }
    else if (param.kind == Kind::level)
    {
        levelSlider->setValue (GlobalEQParams::sliderValue (Kind::level, value), juce::dontSendNotification);
    }
    else if (param.band >= 0)
    {
        // The slider gets the value in slider units, while the plot's state takes the reported
        // value as it came.
        cellSlider (param.band, param.kind)
            ->setValue (GlobalEQParams::sliderValue (param.kind, value), juce::dontSendNotification);
        auto& band = eqPlot->bandState (param.band);
        (param.kind == Kind::frequency ? band.freq : param.kind == Kind::q ? band.q : band.gain) = value;
    }
    eqPlot->repaint();
    eqPlot->resized();
}

void GlobalEQ::applyDeviceEQSwitch (int code, short value)
{
    // Codes other than the EQ switch codes leave the switch as it is.
    if (GlobalReports::isEQSwitchCode (code))
        eqSwitch->setToggleState (value != 0, juce::dontSendNotification);
}
