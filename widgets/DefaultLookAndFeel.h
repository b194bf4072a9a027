#pragma once

#include "widgets/PaletteLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The application-wide look: every font, whatever family or style it asks
// for, is drawn with the program's one face; alert fonts follow the UI scale.
// The face belongs to the owner of the looks (see InterfaceFont): the look
// shares it and makes none of its own.
class DefaultLookAndFeel : public PaletteLookAndFeel
{
public:
    // A null face leaves JUCE's own faces.
    explicit DefaultLookAndFeel (juce::Typeface::Ptr interfaceFace);

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    // Creates one, makes it the default look-and-feel and sets the program's
    // default colours on it. The caller owns the result.
    static std::unique_ptr<DefaultLookAndFeel> install (juce::Typeface::Ptr interfaceFace);

    bool hasInterfaceFace() const { return face != nullptr; }

private:
    // Every style, bold and italic included: the font has no other face.
    const juce::Typeface::Ptr face;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DefaultLookAndFeel)
};
