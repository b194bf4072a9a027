/*
 * Builds the search strip: a picture button and a borderless one-line text box. Each gets the
 * listener passed in, unless that listener is null. Both are laid out from the strip's height.
 */
#include "widgets/SearchBar.h"

#include "constants/ConstVar.h"
#include "widgets/PictureLoader.h"

SearchBar::SearchBar (juce::TextEditor::Listener* textL, juce::Button::Listener* buttonL)
    : textListener (textL), buttonListener (buttonL)
{
    searchButton = std::make_unique<juce::ImageButton> ("search");
    addAndMakeVisible (*searchButton);
    setButtonImages (*searchButton, "search");
    if (buttonListener != nullptr)
        searchButton->addListener (buttonListener);

    addAndMakeVisible (textBox);
    textBox.setTextToShowWhenEmpty (TRANS ("Search"), juce::Colours::grey);
    if (textListener != nullptr)
        textBox.addListener (textListener);
    textBox.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    textBox.setColour (juce::TextEditor::backgroundColourId, juce::Colours::black);
    // The look must be cleared from the box before the box is destroyed, which the destructor
    // does.
    textBox.setLookAndFeel (&look);
    textBox.setFont (juce::Font (scaledf (12)));
    textBox.setSelectAllWhenFocused (true);
    textBox.setJustification (juce::Justification::centredLeft);
}

SearchBar::~SearchBar()
{
    // The button goes first, then the box's pointer to the look is cleared while both members
    // still exist.
    searchButton.reset();
    textBox.setLookAndFeel (nullptr);
}

void SearchBar::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff3f3f3e));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);
}

void SearchBar::resized()
{
    const float r = ConstVar::getInstance()->rate;
    const float w = (float)getWidth(), h = (float)getHeight();
    const juce::Font font (12 * r);
    // Applied on every resize, so text already typed takes the current rate as well.
    textBox.applyFontToAllText (font, true);
    // The button is a square of 0.8 h. With h = 30 and rate 1 it is 24 x 24 at (3, 4), and the
    // text box starts at x = 27.
    searchButton->setBounds ((int)(3 * r), (int)(0.15f * h), (int)(0.8f * h), (int)(0.8f * h));
    const float left = 3 * r + 0.8f * h;
    textBox.setBounds ((int)left, 0, (int)(w - left), (int)h);
}
