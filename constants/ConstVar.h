#pragma once

#include <juce_events/juce_events.h>

#include <limits>

// The values the whole interface shares: the UI scale and the unit's
// product id in the update service. Created on first use, deleted at shutdown.
class ConstVar : public juce::DeletedAtShutdown
{
public:
    static constexpr int designWidth = 1020;
    static constexpr int designHeight = 600;
    // The main window's title bar, above the design size.
    static constexpr int designTitleBarHeight = 30;

    static ConstVar* getInstance();
    ~ConstVar() override;

    // Design pixels for a 1020 x 600 window times this factor.
    float rate = 1.0f;
    // Never changes; names the update settings file and picks the header of
    // some raw device messages.
    int deviceProductId = 6;
    juce::String styleNames[60];
    float auxScale = 1.0f;

    // For tests: the instance pointer, without creating one.
    static ConstVar* getInstanceWithoutCreating() noexcept { return instance; }

private:
    ConstVar();
    static ConstVar* instance;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConstVar)
};

// A design size times the UI scale, truncated toward zero.
// The editor's UI scale.
inline float scaleRate() { return ConstVar::getInstance()->rate; }

inline int scaled (double designValue) { return (int)(designValue * ConstVar::getInstance()->rate); }
inline float scaledf (double designValue) { return (float)(designValue * ConstVar::getInstance()->rate); }

struct StartSize
{
    int width = ConstVar::designWidth;
    int height = ConstVar::designHeight;
};

// The main window's content at its start, from the saved "Rate": above 1.0
// that scale, otherwise (settings not loaded, missing, non-numeric, not
// finite, 1.0 or less) the design's; at most maxRate (the largest scale
// whose window the work area holds), below 1.0 on a screen smaller than the
// design. The UI scale takes the value.
StartSize startSizeFromSavedRate (bool settingsLoaded, const juce::String& savedRate,
                                  double maxRate = std::numeric_limits<double>::max());

// The largest UI scale whose content and title bar fit an area: below 1.0
// where the design does not fit.
double largestRateFor (int areaWidth, int areaHeight);

// The same, read from the application settings file.
StartSize startSizeFromSettings (double maxRate = std::numeric_limits<double>::max());
