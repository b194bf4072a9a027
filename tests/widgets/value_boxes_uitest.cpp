// Every slider's value box reads typed text by one rule: a text that says no
// number leaves the value as it was and the slider tells no listener.
#include "chain/ZDInputOutputView.h"
#include "chain/ZDNodeAdjustWindow.h"
#include "settings/GeneralSettings.h"
#include "widgets/ParameterSliders.h"
#include "widgets/ZDSliderL.h"

#include <gtest/gtest.h>

namespace
{
// Counts every value change reported, so a count of 0 after bad text shows that no listener was
// told.
struct ValueChanges : juce::Slider::Listener
{
    void sliderValueChanged (juce::Slider*) override { ++count; }
    int count = 0;
};

// Types into the slider's box as its editor leaves it.
void typeIntoBox (juce::Slider& slider, const juce::String& text)
{
    // Finds the slider's Label child and sets its text with a synchronous notification, so the
    // slider has read the text before this returns.
    for (auto* child : slider.getChildren())
        if (auto* box = dynamic_cast<juce::Label*> (child))
            return box->setText (text, juce::sendNotificationSync);
    // Reached when the slider has no Label child.
    ADD_FAILURE() << "no value box";
}
} // namespace

TEST (ValueBoxes, ATextThatSaysNoNumberKeepsTheValueAndTellsNoOne)
{
    catalogue::WidgetSpec offWord;
    offWord.valueCode = "ValToStr_022"; // "Off" at 19
    offWord.displayMax = 100;
    struct Case
    {
        const char* slider;
        std::function<std::unique_ptr<juce::Slider>()> make;
    };
    // Each case builds a different slider class. offWord is captured by reference and outlives the
    // loop that calls the lambdas.
    const Case cases[] = {
        {"module panel slider", [&] { return std::make_unique<ZDSlider> (offWord); }},
        {"EQ slider", [] { return std::make_unique<ZDSliderL>(); }},
        {"output level", [] { return std::make_unique<ZDSetting_Slider>(); }},
        {"split or mixer", [] { return std::make_unique<ZDSlider_Node> (0, "Balance A"); }},
        {"input or output", [] { return std::make_unique<ZDSlider_InOutPut> (0, "LEVEL"); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.slider);
        auto slider = c.make();
        // Every slider gets the same range, box and start value of 37, so one set of expectations
        // fits them all.
        slider->setRange (0.0, 100.0, 1.0);
        slider->setTextBoxStyle (juce::Slider::TextBoxRight, false, 40, 16);
        slider->setBounds (0, 0, 200, 20);
        slider->setValue (37.0, juce::dontSendNotification);
        ValueChanges changes;
        slider->addListener (&changes);
        // None of these says a number: letters, an empty text, a lone minus sign, and a unit
        // alone.
        for (const auto* text : {"abc", "", "-", "dB"})
        {
            typeIntoBox (*slider, text);
            EXPECT_EQ (slider->getValue(), 37.0) << "'" << text << "'";
        }
        EXPECT_EQ (changes.count, 0);
        // A real number must still get through, changing the value and telling the listener
        // exactly once.
        typeIntoBox (*slider, "12");
        EXPECT_EQ (slider->getValue(), 12.0);
        EXPECT_EQ (changes.count, 1);
        slider->removeListener (&changes);
    }
}
