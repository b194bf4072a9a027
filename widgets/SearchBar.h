#pragma once

#include "widgets/NoBordsLookAndFeel.h"

// The search field of the filterable lists: a dark rounded strip with the
// "search" picture button at the left and a one-line text box with the hint
// "Search". The owner listens to both and does the searching.
class SearchBar : public juce::Component
{
public:
    SearchBar (juce::TextEditor::Listener* textListener, juce::Button::Listener* buttonListener);
    ~SearchBar() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::TextEditor& getTextBox() noexcept { return textBox; }
    juce::ImageButton& getSearchButton() noexcept { return *searchButton; }

private:
    // Declared before the text box, so it outlives the box that uses it.
    NoBordsLookAndFeel look;
    juce::TextEditor textBox{juce::String(), 0};
    std::unique_ptr<juce::ImageButton> searchButton;
    juce::TextEditor::Listener* textListener = nullptr;
    juce::Button::Listener* buttonListener = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SearchBar)
};
