/*
 * Draws the global EQ plot: a grid picture, and the summed response of the bands that are switched
 * on as a filled area. While the pointer is over the view, it also shows one draggable handle per
 * band and the filled curve of the handle under the pointer. The handles sit in three
 * click-transparent areas (peak, shelf and cut). Each handle is a ZDBallGeneratorImage that
 * reports drags, wheel steps, and entry and exit to its listeners, here the view. The view turns
 * these into frequency, gain and q in its band states through EQPlotGeometry, then repaints. paint
 * computes every band's curve again from those states each time it runs.
 */
#include "settings/ZDEQCoordinatesView.h"

#include "constants/ConstVar.h"
#include "widgets/PictureLoader.h"

#include <cmath>

namespace
{
const char* const handlePictures[EQ_NUM_BANDS] = {
    "settings_eq_btn_lowcut_nor.png",    "settings_eq_btn_lowshelf_nor.png", "settings_eq_btn_band1_nor.png",
    "settings_eq_btn_band2_nor.png",     "settings_eq_btn_band3_nor.png",    "settings_eq_btn_band4_nor.png",
    "settings_eq_btn_highshelf_nor.png", "settings_eq_btn_highcut_nor.png"};

constexpr float restingAlpha = 0.3f;
// Each lineTo in a juce::Path stores three floats, so this reserves room for every curve point
// plus eight more segments.
constexpr int pathCoordinates = 3 * (EQ_CURVE_POINTS + 8);
} // namespace

ZDBallGeneratorImage::ZDBallGeneratorImage (int b) : band (b) {}
ZDBallGeneratorImage::~ZDBallGeneratorImage() = default;

void ZDBallGeneratorImage::addListener (ZDBallGeneratorImageListener* listener)
{
    listeners.addIfNotAlreadyThere (listener);
}
void ZDBallGeneratorImage::removeListener (ZDBallGeneratorImageListener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

template <typename Call>
void ZDBallGeneratorImage::tellListeners (Call&& call)
{
    // A listener may delete the handle or change the list while being called. The weak reference
    // stops the loop once the handle is gone, and the size check skips indices that no longer
    // exist.
    const juce::WeakReference<ZDBallGeneratorImage> self (this);
    for (int i = listeners.size(); --i >= 0;)
    {
        if (self == nullptr)
            return;
        if (i < listeners.size())
            call (*listeners.getUnchecked (i));
    }
}

void ZDBallGeneratorImage::mouseDown (const juce::MouseEvent& e) { dragger.startDraggingComponent (this, e); }

void ZDBallGeneratorImage::mouseDrag (const juce::MouseEvent& e)
{
    // The constrainer keeps the handle inside its area. The reported x and y are the handle's
    // top-left corner after the move.
    dragger.dragComponent (this, e, &constrainer);
    const auto x = (float)getX(), y = (float)getY();
    tellListeners ([this, x, y] (ZDBallGeneratorImageListener& l) { l.ballPositionChangedListener (band, x, y); });
}

void ZDBallGeneratorImage::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaY == 0.0f)
        return;
    // Only the direction of the wheel counts, so each wheel event is one step up or down.
    const float delta = wheel.deltaY > 0.0f ? 1.0f : -1.0f;
    tellListeners ([this, delta] (ZDBallGeneratorImageListener& l) { l.ballWheelMovedListener (band, delta); });
}

void ZDBallGeneratorImage::mouseEnter (const juce::MouseEvent&)
{
    setAlpha (1.0f);
    tellListeners ([this] (ZDBallGeneratorImageListener& l) { l.ballMouseEnterListener (band); });
}

void ZDBallGeneratorImage::mouseExit (const juce::MouseEvent&)
{
    setAlpha (restingAlpha);
    tellListeners ([this] (ZDBallGeneratorImageListener& l) { l.ballMouseExitListener (band); });
}

void ZDBallGeneratorImage::resized()
{
    // The whole handle stays inside its area.
    constrainer.setMinimumOnscreenAmounts (getHeight(), getWidth(), getHeight(), getWidth());
}

//==============================================================================
ZDEQCoordinatesView::ZDEQCoordinatesView (const std::array<EQBandState, EQ_NUM_BANDS>& bands)
    : juce::ImageComponent (juce::String()), bandStates (bands)
{
    for (auto* area : {&peakHandleArea, &shelfHandleArea, &cutHandleArea})
    {
        addAndMakeVisible (*area);
        // The areas take no clicks themselves, but their children (the handles) do.
        area->setInterceptsMouseClicks (false, true);
    }
    for (int b = 0; b < EQ_NUM_BANDS; ++b)
    {
        auto handle = std::make_unique<ZDBallGeneratorImage> (b);
        handle->addListener (this);
        handle->setAlpha (restingAlpha);
        handle->setMouseCursor (juce::MouseCursor::DraggingHandCursor);
        // The view also receives each handle's mouse events, so its own enter and exit handlers
        // run for them as well.
        handle->addMouseListener (this, true);
        handle->setImage (loadPicture (juce::String ("settings-eq/") + handlePictures[b]));
        areaOf (b).addAndMakeVisible (*handle);
        handles[(size_t)b] = std::move (handle);
    }
    for (auto* path : {&bandOutline, &bandArea, &summedArea})
        path->preallocateSpace (pathCoordinates);
    setRepaintsOnMouseActivity (true);
    // The handles start hidden and appear only while the pointer is over the view.
    showHandles (false);
}

ZDEQCoordinatesView::~ZDEQCoordinatesView()
{
    // The handles are released here, highest band first, while the areas that contain them still
    // exist.
    for (int b = EQ_NUM_BANDS; --b >= 0;)
        handles[(size_t)b] = nullptr;
}

juce::Component& ZDEQCoordinatesView::areaOf (int band)
{
    // A band's kind picks its area, and cut is tested before shelf.
    if (EQResponse::isCut (band))
        return cutHandleArea;
    if (EQResponse::isShelf (band))
        return shelfHandleArea;
    return peakHandleArea;
}

void ZDEQCoordinatesView::resized()
{
    const EQPlotGeometry g (scaledf (1.0));
    const int w = getWidth();
    // Each area is sized from one band of the kind areaOf puts in it.
    for (int band : {EQ_BAND1, EQ_LOW_SHELF, EQ_LOW_CUT})
        areaOf (band).setBounds (0, g.areaTop (band), w, g.areaHeight (band));
    const int side = g.handleSide();
    for (int b = 0; b < EQ_NUM_BANDS; ++b)
    {
        const auto& s = bandStates[(size_t)b];
        // A band that is off gets a zero-sized handle, which can be neither seen nor grabbed.
        if (s.enabled == 0)
            handles[(size_t)b]->setBounds (0, 0, 0, 0);
        else
            handles[(size_t)b]->setBounds (g.handleLeft (s.freq), g.handleTop (b, s.gain), side, side);
    }
}

void ZDEQCoordinatesView::showHandles (bool pointerOver)
{
    mouseOver = pointerOver;
    for (auto& h : handles)
        h->setVisible (pointerOver);
    repaint();
}

void ZDEQCoordinatesView::mouseEnter (const juce::MouseEvent&) { showHandles (true); }
void ZDEQCoordinatesView::mouseExit (const juce::MouseEvent&) { showHandles (false); }

void ZDEQCoordinatesView::ballPositionChangedListener (int band, float x, float y)
{
    if (band < 0 || band >= EQ_NUM_BANDS)
        return;
    const EQPlotGeometry g (scaledf (1.0));
    auto& s = bandStates[(size_t)band];
    // The handle's top-left position is mapped back to frequency and gain, using the band's own
    // vertical range.
    s.freq = g.frequencyAt (x);
    s.gain = g.gainAt (band, y);
    repaint();
}

void ZDEQCoordinatesView::ballWheelMovedListener (int band, float delta)
{
    if (band < 0 || band >= EQ_NUM_BANDS)
        return;
    // Each wheel step moves q by 0.01. No step is taken once q is at or past maxQ going up, or at
    // or past minQ going down.
    auto& q = bandStates[(size_t)band].q;
    if (delta == 1.0f && q < EQResponse::maxQ)
        q += 0.01f;
    else if (delta == -1.0f && q > EQResponse::minQ)
        q -= 0.01f;
    repaint();
}

void ZDEQCoordinatesView::ballMouseEnterListener (int band)
{
    // The highlight follows this band only while mouseOver is set.
    selectedBand = band;
    repaint();
}

void ZDEQCoordinatesView::ballMouseExitListener (int)
{
    selectedBand = -1;
    repaint();
}

void ZDEQCoordinatesView::buildSelectedPath (int band, const EQPlotGeometry& g)
{
    bandOutline.clear();
    bandArea.clear();
    const auto& curve = bandCurves[(size_t)band];
    const bool cut = EQResponse::isCut (band);
    // A cut band's curve starts at its first point. Any other band starts at its first finite
    // point at or above -25 dB. After the start, non-finite points and points below the floor are
    // skipped. If no point qualifies, both paths stay empty.
    const float floor = cut ? -30.0f : -25.0f;
    int first = cut ? 0 : -1;
    for (int i = 0; first < 0 && i < EQ_CURVE_POINTS; ++i)
        if (std::isfinite (curve[(size_t)i].level) && curve[(size_t)i].level >= -25.0f)
            first = i;
    if (first < 0)
        return;

    for (auto* path : {&bandOutline, &bandArea})
        path->startNewSubPath (g.leftEdge(), g.zeroY());
    float lastY = g.zeroY();
    for (int i = first; i < EQ_CURVE_POINTS; ++i)
    {
        const auto& p = curve[(size_t)i];
        if (!std::isfinite (p.level) || (i != first && p.level < floor))
            continue;
        lastY = g.yOf (p.level);
        bandOutline.lineTo (g.xOf (p.x), lastY);
        bandArea.lineTo (g.xOf (p.x), lastY);
    }
    // Only the high cut's area runs level to the right edge before dropping to the 0 dB line.
    if (band == EQ_HIGH_CUT)
        bandArea.lineTo (g.rightEdge(), lastY);
    bandArea.lineTo (g.rightEdge(), g.zeroY());
    bandArea.lineTo (g.leftEdge(), g.zeroY());
    bandArea.closeSubPath();
}

void ZDEQCoordinatesView::paint (juce::Graphics& g)
{
    ++paints;
    const float r = scaledf (1.0);
    const EQPlotGeometry geo (r);
    const auto grid = loadPicture ("Background/settings_bg_global_eq_coordinates.png");
    if (grid.isValid())
        g.drawImage (grid, (int)(12 * r), 0, (int)(490 * r), (int)(190 * r), 0, 0, grid.getWidth(), grid.getHeight());

    // Levels below the grid's -20 dB line would run over its frequency
    // scale: the curves end at the line.
    g.reduceClipRegion (0, 0, getWidth(), (int)std::ceil (geo.yOf (EQResponse::minGain)) + 1);
    for (int b = 0; b < EQ_NUM_BANDS; ++b)
    {
        const auto& s = bandStates[(size_t)b];
        // Every band's curve is computed whether it is on or not, because the highlight and the
        // sum both read bandCurves.
        EQResponse::computeBandCurve (s.type, s.gain, s.freq, s.q, bandCurves[(size_t)b].data());
    }

    // A band is highlighted only while the pointer is over the view, a handle is selected, and
    // that band is on.
    if (mouseOver && selectedBand >= 0 && selectedBand < EQ_NUM_BANDS && bandStates[(size_t)selectedBand].enabled != 0)
    {
        buildSelectedPath (selectedBand, geo);
        const auto colour = juce::Colour (EQ_BAND_COLOURS[selectedBand]);
        g.setColour (colour);
        g.strokePath (bandOutline,
                      juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        g.setColour (colour.withAlpha (0.7f));
        g.fillPath (bandArea);
    }

    // The sum of the bands switched on, 0 dB when none is.
    summedArea.clear();
    bool started = false;
    float firstY = geo.zeroY(), lastY = geo.zeroY();
    for (int i = 0; i < EQ_CURVE_POINTS; ++i)
    {
        float sum = 0.0f;
        for (int b = 0; b < EQ_NUM_BANDS; ++b)
            if (bandStates[(size_t)b].enabled != 0)
                sum += bandCurves[(size_t)b][(size_t)i].level;
        // A point whose sum is not finite is left out, and the path joins its neighbours.
        if (!std::isfinite (sum))
            continue;
        // The x of every point is taken from band 0's curve.
        const float x = geo.xOf (bandCurves[0][(size_t)i].x);
        lastY = geo.yOf (sum);
        if (!started)
        {
            summedArea.startNewSubPath (x, lastY);
            firstY = lastY;
            started = true;
        }
        summedArea.lineTo (x, lastY);
    }
    // If no point has a finite sum, no area is filled.
    if (!started)
        return;
    // The area is closed along the right edge, the 0 dB line and the left edge, back to the first
    // point's level.
    summedArea.lineTo (geo.rightEdge(), lastY);
    summedArea.lineTo (geo.rightEdge(), geo.zeroY());
    summedArea.lineTo (geo.leftEdge(), geo.zeroY());
    summedArea.lineTo (geo.leftEdge(), firstY);
    summedArea.closeSubPath();
    g.setColour (juce::Colour (0xffd5b36e).withAlpha (0.3f));
    g.fillPath (summedArea);
}
