#pragma once

#include "settings/model/EQResponse.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// What a band handle reports: its new top-left inside its area after a drag
// (integral values), a wheel step (+1 or -1), the pointer entering and
// leaving it.
class ZDBallGeneratorImageListener
{
public:
    virtual ~ZDBallGeneratorImageListener() = default;
    virtual void ballPositionChangedListener (int band, float x, float y) = 0;
    virtual void ballWheelMovedListener (int band, float delta) = 0;
    virtual void ballMouseEnterListener (int band) = 0;
    virtual void ballMouseExitListener (int band) = 0;
};

// One draggable band handle, translucent until the pointer is over it. A
// drag keeps the whole handle inside its area. Listeners hear it from the
// last added to the first; a call that deletes the handle ends the walk.
class ZDBallGeneratorImage : public juce::ImageComponent
{
public:
    explicit ZDBallGeneratorImage (int band);
    ~ZDBallGeneratorImage() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void resized() override;

    void addListener (ZDBallGeneratorImageListener* listener);
    void removeListener (ZDBallGeneratorImageListener* listener);

    int getBand() const noexcept { return band; }

private:
    const int band;

    template <typename Call>
    void tellListeners (Call&& call);

    juce::Array<ZDBallGeneratorImageListener*> listeners;
    juce::ComponentBoundsConstrainer constrainer;
    juce::ComponentDragger dragger;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ZDBallGeneratorImage)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZDBallGeneratorImage)
};

// The global EQ's response plot: the grid picture, the summed response of
// the bands switched on as a translucent golden area, the band under the
// pointer in its own colour and a handle per band. It keeps its own copy of
// the band values (its owner writes them and then calls repaint and
// resized) and follows its handles itself; it sends nothing.
class ZDEQCoordinatesView : public juce::ImageComponent, public ZDBallGeneratorImageListener
{
public:
    explicit ZDEQCoordinatesView (const std::array<EQBandState, EQ_NUM_BANDS>& bands);
    ~ZDEQCoordinatesView() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    // The pointer over the plot or a handle: handles shown. The owner calls
    // these too, while the pointer is over a band's controls.
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void showHandles (bool pointerOver);
    // A handle's wheel steps reach the plot too, as its mouse listener: they
    // change a Q, so they go no further up.
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

    void ballPositionChangedListener (int band, float x, float y) override;
    void ballWheelMovedListener (int band, float delta) override;
    void ballMouseEnterListener (int band) override;
    void ballMouseExitListener (int band) override;

    static void computeBandCurve (std::uint8_t type, float gain, float freq, float q, EQCurvePoint* out)
    {
        EQResponse::computeBandCurve (type, gain, freq, q, out);
    }

    // The plot's copy of the band values; the owner writes a band and then
    // calls repaint and resized.
    const std::array<EQBandState, EQ_NUM_BANDS>& getBandStates() const noexcept { return bandStates; }
    EQBandState& bandState (int band) { return bandStates[(size_t)band]; }
    // The band drawn in its own colour while the pointer is over the plot; -1: none.
    int getSelectedBand() const noexcept { return selectedBand; }
    void setSelectedBand (int band) noexcept { selectedBand = band; }
    // Whether the handles are shown, the pointer over the plot or a band's controls.
    bool isPointerOver() const noexcept { return mouseOver; }

    ZDBallGeneratorImage& handle (int band) { return *handles[(size_t)band]; }
    juce::Component& areaOf (int band);
    // Paints since construction, for tests that watch a drag repaint it.
    int paintCount() const noexcept { return paints; }

private:
    void buildSelectedPath (int band, const EQPlotGeometry& g);

    std::array<EQBandState, EQ_NUM_BANDS> bandStates;
    int selectedBand = -1;
    bool mouseOver = false;

    std::array<EQBandCurve, EQ_NUM_BANDS> bandCurves;
    juce::Component peakHandleArea, shelfHandleArea, cutHandleArea;
    std::array<std::unique_ptr<ZDBallGeneratorImage>, EQ_NUM_BANDS> handles;
    // Kept between paints so that a paint reuses their storage.
    juce::Path bandOutline, bandArea, summedArea;
    int paints = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZDEQCoordinatesView)
};
