/*
 * Runs the content of the "Import Patch" window: a veil with a centred box holding a list of every
 * patch slot, each row with a tick cell, the slot's label and its stored name. Ticks start from
 * the targets passed in and then change through the row cells or the All Select toggle, each
 * change landing in selectedTargets. After every change refreshSummary redraws the tally, shows
 * the warning when more slots than files are ticked and enables Import only when the counts match.
 * Import checks the counts again and hands the ticked slots, paired with the files, to the owner's
 * callback, which may close the window.
 */
#include "patches/ImportPreset.h"

#include "constants/AppConstants.h"
#include "constants/ConstVar.h"
#include "device/records/NameRules.h"
#include "device/stores/PresetManager.h"
#include "widgets/PictureLoader.h"
#include "widgets/WindowButtons.h"

namespace
{
constexpr int numSlots = PresetManager::numPatches;
// Kept untranslated: the labels pass these through TRANS, while the alerts in onImportClicked show
// them as they are.
const char* const tooManyText = "The selected locations are already more than the patch files your selected.";
const char* const promptText = "Please select target locations that you want to import your patches";

void setUpLabel (juce::Label& label, const juce::String& text, juce::Colour colour)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centredTop);
    label.setColour (juce::Label::textColourId, colour);
    label.setEditable (false);
}

void setUpImageButton (juce::ImageButton& button, const juce::String& base) { setButtonImages (button, base); }
} // namespace

ImportPreset::ImportPreset (const juce::Array<juce::File>& f, const juce::Array<int>& initialTargets,
                            const PresetManager& p, DialogService& d)
    : files (f), selectedTargets (numSlots), presets (p), dialogs (d)
{
    // Each given row starts ticked.
    for (auto row : initialTargets)
        selectedTargets.set (row, true);
    // The list later scrolls to the row before the last target: targets {4, 17} give 16; no
    // targets give -1, which means no scroll.
    firstScrollRow = initialTargets.isEmpty() ? -1 : initialTargets.getLast() - 1;

    addAndMakeVisible (dialogBox);
    // The list's scrollbar shows this, as every other list of the program.
    juce::LookAndFeel::getDefaultLookAndFeel().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff433a2d));

    setUpLabel (titleLabel, TRANS ("Import Patch"), juce::Colours::white);
    setUpLabel (messageLabel, TRANS (promptText), juce::Colours::white);
    setUpLabel (countLabel, {}, juce::Colours::white);
    // The warning lives on this component, not on the box, and stays hidden until refreshSummary
    // shows it.
    setUpLabel (warningLabel, TRANS (tooManyText), juce::Colour (0xffe04949));
    warningLabel.setJustificationType (juce::Justification::centred);
    for (auto* label : {&titleLabel, &messageLabel, &countLabel})
        dialogBox.addAndMakeVisible (*label);
    addChildComponent (warningLabel);

    // The list, the labels and the two image buttons sit in the box and are laid out in its
    // coordinates.
    dialogBox.addAndMakeVisible (targetList);
    targetList.setModel (this);
    targetList.setColour (juce::ListBox::textColourId, juce::Colour (0xff26dfdd));
    targetList.setColour (juce::ListBox::backgroundColourId, juce::Colour (0x00000000));
    targetList.setOutlineThickness (0);
    targetList.setRowHeight (juce::jmax (1, scaled (30)));

    // The toggle is a child of this component, so resized offsets it by the box's position.
    addAndMakeVisible (allSelectButton);
    allSelectButton.setToggleState (false, juce::dontSendNotification);
    // The look is a member; the destructor detaches it again.
    allSelectButton.setLookAndFeel (&toggleLook);
    allSelectButton.onClick = [this] { onAllSelectClicked(); };

    dialogBox.addAndMakeVisible (cancelButton);
    setUpImageButton (cancelButton, TRANS ("patch_btn_cancel"));
    cancelButton.onClick = [this]
    {
        // The callback is copied before the call, so it survives even if the call closes and
        // deletes this window.
        if (auto cancel = onCancel)
            cancel();
    };
    dialogBox.addAndMakeVisible (importButton);
    setUpImageButton (importButton, TRANS ("patch_btn_import_nor"));
    importButton.onClick = [this] { onImportClicked(); };
    leaveTheKeyboardOnClick (importButton);

    // Run once here so the tally, warning and button match the initial ticks before anything is
    // clicked.
    refreshSummary();
    setSize (scaled (422), scaled (422));
}

ImportPreset::~ImportPreset()
{
    targetList.setModel (nullptr);
    allSelectButton.setLookAndFeel (nullptr);
}

//==============================================================================
void ImportPreset::paint (juce::Graphics& g) { g.fillAll (juce::Colour (0x88000000)); }

void ImportPreset::DialogBox::paint (juce::Graphics& g)
{
    const auto picture = loadPicture ("Background/popwindow_bg_import.png");
    if (picture.isValid())
        g.drawImage (picture, getLocalBounds().toFloat());
}

void ImportPreset::resized()
{
    const int w = getWidth(), h = getHeight();
    const int box = scaled (422);
    // The box is a 422-unit square centred in this component, truncated to whole pixels.
    dialogBox.setBounds ((int)((w - box) * 0.5), (int)((h - box) * 0.5), box, box);
    titleLabel.setBounds (0, 0, box, scaled (40));
    messageLabel.setBounds (0, scaled (42), box, scaled (20));
    countLabel.setBounds (0, scaled (67), box, scaled (11));
    titleLabel.setFont (juce::Font (scaledf (16), juce::Font::bold));
    messageLabel.setFont (juce::Font (scaledf (14), juce::Font::bold));
    countLabel.setFont (juce::Font (scaledf (10), juce::Font::bold));
    warningLabel.setFont (juce::Font (scaledf (10), juce::Font::bold));
    targetList.setBounds (scaled (66), scaled (85), scaled (290), scaled (240));
    targetList.setRowHeight (juce::jmax (1, scaled (30)));
    allSelectButton.setBounds (dialogBox.getX() + scaled (68), dialogBox.getY() + scaled (338), scaled (100),
                               scaled (20));
    // The warning spans this component's full width, placed in its coordinates rather than the
    // box's.
    warningLabel.setBounds (0, scaled (353), w, scaled (15));
    importButton.setBounds (scaled (231), scaled (378), scaled (100), scaled (28));
    cancelButton.setBounds (scaled (91), scaled (378), scaled (100), scaled (28));

    targetList.updateContent();
    // The list opens on the last slot ticked in the patch tree.
    if (firstScrollRow >= 0 && targetList.getHeight() > 0)
    {
        // Waiting for a non-zero height lets the list actually scroll; clearing the row afterwards
        // keeps later resizes from moving the user's scroll position.
        targetList.scrollToEnsureRowIsOnscreen (firstScrollRow);
        firstScrollRow = -1;
    }
}

//==============================================================================
int ImportPreset::getNumRows() { return numSlots; }

// The row indexes the slot name table unchecked; the painting and cell paths check the range
// first.
juce::String ImportPreset::slotText (int row) { return AppConstants::presetSlotNames()[row]; }

juce::String ImportPreset::nameText (int row) const
{
    const auto& patch = presets.getPatch (row);
    // The name bytes are read with the field's fixed length from PatchRecord, through the rule for
    // stored names.
    return NameRules::readStored (patch.textBytes (PatchRecord::name), PatchRecord::name.length);
}

void ImportPreset::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (!juce::isPositiveAndBelow (row, numSlots))
        return;
    if (selected)
        g.fillAll (juce::Colour (0xff554b3b));
    const juce::Font font (scaledf (12));
    const auto draw = [&] (const juce::String& text, juce::Rectangle<float> area)
    {
        juce::AttributedString run (text);
        run.setFont (font);
        run.setColour (juce::Colours::white);
        run.setJustification (juce::Justification::centredLeft);
        run.draw (g, area);
    };
    // The slot label takes a 35-unit column from x = 35; the name starts at x = 70, led by five
    // spaces.
    draw (slotText (row), juce::Rectangle<float> (scaledf (35), 0, scaledf (35), (float)height));
    draw ("     " + nameText (row),
          juce::Rectangle<float> (scaledf (70), 0, (float)width - (scaledf (52) + 2), (float)height));
}

juce::Component* ImportPreset::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    if (!juce::isPositiveAndBelow (row, numSlots))
    {
        delete existing;
        return nullptr;
    }
    // The cell is reused or made with the row's current tick from selectedTargets, so scrolling
    // shows the model's ticks rather than a reused cell's old state.
    auto* cell = ZDPreviewIRListBoxViewCell::forRow (existing, row, selectedTargets.contains (row),
                                                     [this] (ZDPreviewIRListBoxViewCell* c) { onTickChanged (c); });
    // Only the tick takes clicks; beside it the list selects its row.
    cell->setInterceptsMouseClicks (false, true);
    return cell;
}

//==============================================================================
void ImportPreset::refreshSummary()
{
    // With 3 slots ticked and 2 files the tally reads "3/2 patches selected", the warning shows
    // and Import is off; at 2 and 2 Import is on; at 1 and 2 it is off with no warning. With no
    // files and no ticks Import is on, and onImportClicked then shows the prompt.
    const int targets = selectedTargets.size(), numFiles = files.size();
    countLabel.setText (juce::String (targets) + "/" + juce::String (numFiles) + " " + TRANS ("patches selected"),
                        juce::dontSendNotification);
    warningLabel.setVisible (targets > numFiles);
    importButton.setEnabled (targets == numFiles);
}

void ImportPreset::onTickChanged (ZDPreviewIRListBoxViewCell* cell)
{
    if (cell == nullptr)
        return;
    // The cell's row and tick are copied into the model, which stays the one record of what is
    // ticked.
    selectedTargets.set (cell->getRowNumber(), cell->isTicked());
    refreshSummary();
}

void ImportPreset::onAllSelectClicked()
{
    // The toggle has already flipped when onClick runs, so this is the new state.
    const bool on = allSelectButton.getToggleState();
    // The cells on screen are set directly, and every slot in the model, rows without a cell
    // included.
    ZDPreviewIRListBoxViewCell::setShownTicks (targetList, numSlots, on);
    selectedTargets.setAll (on);
    refreshSummary();
    // Rebuilding the rows makes any reused cell read its tick from the updated model.
    targetList.updateContent();
}

void ImportPreset::onImportClicked()
{
    // The counts are checked here as well, whatever the button's state: more ticks than files, or
    // none, only raise an alert.
    const int targets = selectedTargets.size();
    if (targets > files.size())
    {
        dialogs.showAlert ("Import Patch", tooManyText, {{"OK", 1}}, alertLook, nullptr);
        return;
    }
    if (targets == 0)
    {
        dialogs.showAlert ("Import Patch", promptText, {{"OK", 1}}, alertLook, nullptr);
        return;
    }
    // Pairs the ticked slots in ascending order with the files in their order: with slots 7 and 3
    // ticked and files A, B, slot 3 gets A and slot 7 gets B.
    auto pairs = selectedTargets.pairWith (files);
    // The import may close this window: the action is kept apart from it.
    if (auto import = onImport)
        import (pairs.slots, pairs.files);
}
