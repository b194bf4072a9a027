// The yardstick for the editor's start-up and idle cost: a bare JUCE window
// of the editor's design size with one label, built from the same JUCE
// libraries. An argument scales it as the editor's UI scale does (1.0 when
// missing or below).
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
class BareWindowApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Bare Window"; }
    const juce::String getApplicationVersion() override { return "1.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String& commandLine) override
    {
        const auto scale = juce::jmax (1.0, commandLine.trim().getDoubleValue());
        window = std::make_unique<juce::DocumentWindow> ("Bare Window", juce::Colours::black,
                                                         juce::DocumentWindow::closeButton, true);
        window->setUsingNativeTitleBar (false);
        window->setTitleBarHeight (juce::roundToInt (30 * scale));
        auto* label = new juce::Label ({}, "Bare Window");
        label->setJustificationType (juce::Justification::centred);
        label->setSize (juce::roundToInt (1020 * scale), juce::roundToInt (600 * scale));
        window->setContentOwned (label, true);
        window->centreWithSize (window->getWidth(), window->getHeight());
        window->setVisible (true);
    }

    void shutdown() override { window = nullptr; }

private:
    std::unique_ptr<juce::DocumentWindow> window;
};
} // namespace

START_JUCE_APPLICATION (BareWindowApplication)
