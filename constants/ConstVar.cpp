/*
 * Holds the lazily created ConstVar instance and derives the UI scale and the window's start size
 * from the saved rate, capped by the screen area.
 */
#include "constants/ConstVar.h"

#include "constants/AppConstants.h"
#include "constants/AppSettings.h"

#include <cmath>

ConstVar* ConstVar::instance = nullptr;

ConstVar* ConstVar::getInstance()
{
    if (instance == nullptr)
    {
        auto* created = new ConstVar();
        instance = created;
    }
    return instance;
}

ConstVar::ConstVar()
{
    const juce::StringArray known{"Metal", "World", "Indie", "Country", "Rock",    "Funk",
                                  "Pop",   "Blues", "Jazz",  "Bass",    "Acoustic"};
    // Only the first eleven of the sixty style names are filled; the rest stay empty.
    for (int i = 0; i < known.size(); ++i)
        styleNames[i] = known[i];
}

// Clearing the pointer lets a later getInstance create a fresh instance after shutdown deletes
// this one.
ConstVar::~ConstVar() { instance = nullptr; }

StartSize startSizeFromSavedRate (bool settingsLoaded, const juce::String& savedRate, double maxRate)
{
    StartSize size;
    // A damaged file may hold anything; the window must still fit the screen.
    const double largest = maxRate > 0.0 ? maxRate : std::numeric_limits<double>::max();
    double value = juce::jmin (savedRate.getDoubleValue(), largest);
    // With maxRate 0.8, a saved 1.2 is capped to 0.8, fails the above-1.0 test and becomes
    // min(1.0, 0.8) = 0.8, so a small screen still shrinks the window.
    if (!settingsLoaded || !std::isfinite (value) || !(value > 1.0))
        value = juce::jmin (1.0, largest);
    ConstVar::getInstance()->rate = (float)value;
    // Exactly 1.0 keeps the design size.
    if (value == 1.0)
        return size;

    // A saved "1.2" gives 1224 by 720.
    size.width = (int)(value * ConstVar::designWidth);
    size.height = (int)(value * ConstVar::designHeight);
    return size;
}

double largestRateFor (int areaWidth, int areaHeight)
{
    const double byWidth = areaWidth / (double)ConstVar::designWidth;
    // The title bar counts toward the height: a 1920 by 1040 area gives min(1.882, 1.651), which
    // is 1.651.
    const double byHeight = areaHeight / (double)(ConstVar::designHeight + ConstVar::designTitleBarHeight);
    return juce::jmin (byWidth, byHeight);
}

StartSize startSizeFromSettings (double maxRate)
{
    // A damaged file has been set aside: what is read is the user's or none.
    return startSizeFromSavedRate (true, readAppSetting (AppConstants::Rate), maxRate);
}
