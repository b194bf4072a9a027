/*
 * Gives a numeric field with up and down arrows that clamps its value to a minimum and maximum,
 * steps it, and reads typed text back through the value code. Arrows, the wheel and typed text all
 * go through stepBy or commitTypedText, and only these two call onValueChanged. A scheduler timer,
 * restarted on each keystroke, delays the commit of typed text. Return and focus loss also commit
 * and stop that timer. Dash mode turns every input path into a redraw of "-".
 */
#include "ctrlexp/CustomTextEditor.h"

#include "constants/ConstVar.h"
#include "effects/model/ValueText.h"
#include "widgets/PictureLoader.h"
#include "widgets/WheelRule.h"

#include <cmath>

namespace
{
void setArrowImages (juce::ImageButton& button, const juce::String& base)
{
    const auto clear = juce::Colours::transparentBlack;
    button.setImages (true, true, true, loadButtonImageNormal (base), 1.0f, clear, loadButtonImageHovering (base), 1.0f,
                      clear, loadButtonImageClick (base), 1.0f, clear, 0.0f);
}
} // namespace

// The timer's callback captures this, so the destructor must stop it before the members go.
CustomTextEditor::CustomTextEditor (Scheduler& clock) : commitTimer (clock.createTimer ([this] { commitTimerFired(); }))
{
    previousButton.setName ("previous");
    addAndMakeVisible (previousButton);
    setArrowImages (previousButton, "up");
    previousButton.addListener (this);
    nextButton.setName ("next");
    addAndMakeVisible (nextButton);
    setArrowImages (nextButton, "down");
    nextButton.addListener (this);

    addAndMakeVisible (textEditor);
    textEditor.setSelectAllWhenFocused (true);
    // Clearing the outline and background lets the panel's own drawing show through the field.
    for (auto id : {juce::TextEditor::outlineColourId, juce::TextEditor::focusedOutlineColourId,
                    juce::TextEditor::backgroundColourId})
        textEditor.setColour (id, juce::Colours::transparentBlack);
    textEditor.addListener (this);
    textEditor.setFont (juce::Font (scaledf (10)));
}

CustomTextEditor::~CustomTextEditor()
{
    commitTimer->stopTimer();
    textEditor.removeListener (this);
}

void CustomTextEditor::show (double v)
{
    textEditor.setText (valToStr (valueCode, decimalsForStep (step), v), juce::dontSendNotification);
}

void CustomTextEditor::showDash() { textEditor.setText ("-", juce::dontSendNotification); }

void CustomTextEditor::setValue (double v)
{
    if (dashFlag)
        return showDash();
    // A value that is no number (a damaged patch) shows as the minimum.
    value = v < minimum || std::isnan (v) ? minimum : (v > maximum ? maximum : v);
    show (value);
}

void CustomTextEditor::setStep (double s)
{
    step = s;
    textEditor.setInputRestrictions (10, s < 1 ? "-0123456789." : "-0123456789");
}

void CustomTextEditor::setMinimum (double m)
{
    if (dashFlag)
        return showDash();
    minimum = m;
    show (m);
}

void CustomTextEditor::setMaximum (double m)
{
    if (dashFlag)
        return showDash();
    maximum = m;
    show (m);
}

void CustomTextEditor::setDashMode (bool on)
{
    dashFlag = on;
    if (on)
        commitTimer->stopTimer();
}

void CustomTextEditor::resized()
{
    const int w = getWidth(), h = getHeight();
    // The text takes all but the right 15 px; the 10x6 arrows sit there, one at the top and one
    // just below the middle.
    textEditor.setBounds (0, 2, w - 15, h - 4);
    previousButton.setBounds (w - 14, 2, 10, 6);
    nextButton.setBounds (w - 14, h / 2 + 2, 10, 6);
}

void CustomTextEditor::stepBy (int direction)
{
    if (dashFlag)
        return showDash();
    double v = value;
    // A step is stopped at the bound it moves towards: with step 1, maximum 100 and value 99.5,
    // "previous" gives 100.
    if (direction > 0)
        v = juce::jmin (value + step, maximum);
    else if (direction < 0)
        v = juce::jmax (value - step, minimum);
    show (v);
    value = v;
    if (onValueChanged)
        onValueChanged (v);
}

void CustomTextEditor::buttonClicked (juce::Button* button)
{
    const auto name = button->getName();
    // The "previous" button carries the up arrow and raises the value; "next" lowers it.
    stepBy (name == "previous" ? 1 : (name == "next" ? -1 : 0));
}

void CustomTextEditor::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (!WheelRule::controlTakesWheel (*this))
        return juce::Component::mouseWheelMove (event, wheel);
    stepBy (wheel.deltaY > 0 ? 1 : -1);
}

void CustomTextEditor::commitTypedText()
{
    // One commit per typing: Return or focus loss ends the wait as well.
    commitTimer->stopTimer();
    if (dashFlag)
        return showDash();
    const auto said = typedValue (valueCode, textEditor.getText());
    if (!said)
        return show (value);
    const double typed = *said;
    value = typed < minimum || std::isnan (typed) ? minimum : (typed > maximum ? maximum : typed);
    show (value);
    if (onValueChanged)
        onValueChanged (value);
}

void CustomTextEditor::commitTimerFired()
{
    auto text = textEditor.getText();
    if (step < 1 && text.contains ("."))
    {
        // This cuts the typed digits after the point to the step's precision. If numberText(step)
        // were "0.01" and the text "12.345", keep is 4 + 2 - 1 = 5, leaving "12.34".
        const int keep = numberText (step).length() + text.indexOf (".") - 1;
        textEditor.setText (keep <= 0 ? juce::String() : text.substring (0, keep), juce::dontSendNotification);
    }
    commitTypedText();
}

void CustomTextEditor::textEditorTextChanged (juce::TextEditor&)
{
    if (dashFlag)
        return showDash();
    const auto text = textEditor.getText();
    if (text.isEmpty() || text.equalsIgnoreCase ("-"))
        return;
    commitTimer->startTimer (commitDelayMs);
}

void CustomTextEditor::textEditorReturnKeyPressed (juce::TextEditor&) { commitTypedText(); }
void CustomTextEditor::textEditorFocusLost (juce::TextEditor&) { commitTypedText(); }
