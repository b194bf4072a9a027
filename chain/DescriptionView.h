#pragma once

#include "widgets/PictureLoader.h"
#include "widgets/ScaledPictures.h"

#include <juce_gui_basics/juce_gui_basics.h>

class DescriptionItem;
class ZDIRManager;

// The browser's middle pane: the shown algorithm's title, its picture and
// its description, read-only. A user IR shows the name the unit stores for
// its slot and the one common user IR picture.
class DescriptionView : public juce::Component
{
public:
    DescriptionView (const DescriptionItem* item, const ZDIRManager* irs);
    ~DescriptionView() override;

    // Null empties the pane.
    void setItem (const DescriptionItem* item);
    // A module whose algorithm code the catalogue lacks: a title and a text
    // that say so, with the category and the code; no picture.
    void showUnknown (const juce::String& categoryName, int algorithmCode);
    bool isUserIR() const;
    // The picture's name under the resource folder.
    juce::String pictureName() const;

    void paint (juce::Graphics&) override;
    void resized() override;

    // The item's name, and the title shown (a user IR's stored name).
    const juce::String& getAlgorithmName() const noexcept { return algorithmName; }
    const juce::String& getTitle() const noexcept { return title; }
    const juce::TextEditor& getTextBox() const noexcept { return textBox; }

private:
    juce::String algorithmName, category, title, descriptionText;
    juce::TextEditor textBox;
    int code = 0;
    const ZDIRManager* irs = nullptr;
    HeldPictures pictures;
    ScaledPictures drawn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DescriptionView)
};
