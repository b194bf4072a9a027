/*
 * A slider-based parameter control whose value is an option index. It shows that option's picture
 * above an inner juce::ComboBox. Choosing in the box sets the value. When the slider asks for the
 * text of a value, getTextFromValue moves the box and the picture back to that value without
 * notification. The outer control ignores clicks itself and its mouse handlers and paint do
 * nothing, so only the box takes input.
 */
#include "widgets/ZDComboBox.h"

#include "constants/AppConstants.h"
#include "constants/ConstVar.h"
#include "effects/model/ComboboxLabels.h"
#include "effects/model/ValueText.h"
#include "widgets/PictureLoader.h"

#include <cmath>

ZDComboBox::ZDComboBox (const catalogue::WidgetSpec& spec)
{
    // Member declaration order puts the look before the combo box, but the
    // box is made here, after the look has its settings.
    comboLookAndFeel.setPlainFill (juce::Colour (0xff000000));
    setTextBoxStyle (NoTextBox, true, 0, 0);
    // Clicks pass through to child components only.
    setInterceptsMouseClicks (false, true);

    keepSpec (spec, 1);
    getProperties().set (AppConstants::PARAM_ID, getParamId());
    const double defaultValue = getDefaultValue();

    items = catalogue::comboboxLabels (spec);

    imageView.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (imageView);
    // A default that is not finite gives -1, so no picture is shown.
    showPictureOf (std::isfinite (defaultValue) ? (int)defaultValue : -1);

    comboBox = std::make_unique<juce::ComboBox>();
    addAndMakeVisible (*comboBox);
    comboBox->setLookAndFeel (&comboLookAndFeel);
    // Item ids are index + 1, because id 0 means nothing selected. For example, a default of 2
    // selects id 3.
    for (int i = 0; i < items.size(); ++i)
        comboBox->addItem (items[i], i + 1);
    if (std::isfinite (defaultValue))
    {
        comboBox->setSelectedId ((int)(defaultValue + 1), juce::dontSendNotification);
        // The value is what a new module's defaults write: it must be the
        // option shown, not the slider's own 0.
        setValue (std::trunc (defaultValue), juce::dontSendNotification);
    }
    comboBox->onChange = [this] { onSelectionChanged(); };
}

ZDComboBox::~ZDComboBox()
{
    // The box still uses the look.
    comboBox.reset();
}

void ZDComboBox::showPictureOf (int labelIndex)
{
    // An index out of range keeps the current picture. The file name is the option's label.
    if (!juce::isPositiveAndBelow (labelIndex, items.size()))
        return;
    auto picture = loadPicture ("MIC/" + items[labelIndex] + ".png");
    if (picture != imageView.getImage())
    {
        imageView.setImage (picture);
        imageView.repaint();
    }
}

void ZDComboBox::onSelectionChanged()
{
    const int id = comboBox->getSelectedId();
    // With nothing selected (id 0) the value stays unchanged, and showPictureOf(-1) does nothing.
    if (id > 0)
        setValue (id - 1, juce::sendNotificationAsync);
    showPictureOf (id - 1);
}

juce::String ZDComboBox::getTextFromValue (double value)
{
    if (comboBox == nullptr) // JUCE asks while the base is being set up
        return numberText (value);
    // A value at or past the item count keeps the current selection and reports its index. For
    // example, with 3 items, value 5 and id 2 selected, the text is "1".
    if (value >= comboBox->getNumItems())
    {
        const int id = comboBox->getSelectedId();
        showPictureOf (id - 1);
        return juce::String (id - 1);
    }
    // dontSendNotification keeps this from calling onSelectionChanged and setting the value again.
    comboBox->setSelectedId ((int)(1 + value), juce::dontSendNotification);
    showPictureOf ((int)value);
    return numberText (value);
}

void ZDComboBox::resized()
{
    const float s = ConstVar::getInstance()->rate;
    const double w = getWidth(), h = getHeight();
    // The picture takes the middle four sixths of the width, and the box the middle three fifths,
    // 20 scaled pixels from the bottom. For example, 120 by 120 at scale 1 gives a picture at (20,
    // 5, 80, 92) and the box at (24, 100, 72, 18).
    imageView.setBounds ((int)(w / 6), (int)(5 * s), (int)((w / 6) * 4), (int)(h - 28 * s));
    if (comboBox != nullptr)
        comboBox->setBounds ((int)(w / 5), (int)(h - 20 * s), (int)((w / 5) * 3), (int)(18 * s));
}

// These empty overrides keep the base slider from dragging, wheel-stepping or painting.
void ZDComboBox::mouseDown (const juce::MouseEvent&) {}
void ZDComboBox::mouseDrag (const juce::MouseEvent&) {}
void ZDComboBox::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) {}
void ZDComboBox::paint (juce::Graphics&) {}
