/*
 * Lists the user IR slots so the user can tick one slot per chosen file, and then hands the ticked
 * slots and the files to the owner. Ticks from single rows, through onIRSlotToggled, or from All
 * Select land in chosenSlots. After each change, updateFeedback refreshes the counter and the
 * warning and enables Load IR only when the tick count equals the file count. Load IR checks the
 * counts again and then calls loadRequested with the pairs; Cancel calls closeRequested.
 */
#include "ir/SelectIRFile.h"

#include "constants/ConstVar.h"
#include "device/records/NameRules.h"
#include "widgets/ContentFrame.h"
#include "widgets/PictureLoader.h"
#include "widgets/WindowButtons.h"

namespace
{
const char* const prompt = "Please select target locations that you want to import your IR files";
const char* const tooMany = "The selected locations are already more than the IR files your selected.";

void setUpLabel (juce::Label& label, float fontSize, juce::Colour colour, const juce::String& text)
{
    label.setFont (juce::Font (scaledf (fontSize)));
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false, false, false);
    label.setColour (juce::Label::textColourId, colour);
    label.setText (text, juce::dontSendNotification);
}
} // namespace

SelectIRFile::SelectIRFile (const juce::Array<juce::File>& chosenFiles, SelectIRFileServices services)
    : files (chosenFiles), irs (services.irs), dialogs (services.dialogs)
{
    slotList.setModel (this);
    slotList.setMultipleSelectionEnabled (false);
    slotList.setColour (juce::ListBox::textColourId, juce::Colour (0xff26dfdd));
    slotList.setColour (juce::ListBox::backgroundColourId, juce::Colour (0x00000000));
    addAndMakeVisible (slotList);

    setUpLabel (promptLabel, 10, juce::Colour (0xffd3d3d3), TRANS (prompt));
    setUpLabel (counterLabel, 10, juce::Colour (0xffd3d3d3), {});
    setUpLabel (warningLabel, 12, juce::Colour (0xffe04949), {});
    addAndMakeVisible (promptLabel);
    addAndMakeVisible (counterLabel);
    addAndMakeVisible (warningLabel);

    allSelectButton.setButtonText (TRANS ("All Select"));
    allSelectButton.setClickingTogglesState (true);
    allSelectButton.setToggleState (false, juce::dontSendNotification);
    allSelectButton.setLookAndFeel (&buttonLook);
    addAndMakeVisible (allSelectButton);

    setButtonImages (cancelButton, TRANS ("patch_btn_cancel"));
    setButtonImages (loadIRButton, TRANS ("patch_btn_import_IR"));
    addAndMakeVisible (cancelButton);
    addAndMakeVisible (loadIRButton);

    cancelButton.onClick = [this] { onCancelClicked(); };
    loadIRButton.onClick = [this] { onLoadIRClicked(); };
    leaveTheKeyboardOnClick (loadIRButton);
    allSelectButton.onClick = [this] { onAllSelectClicked(); };
    updateFeedback();
}

SelectIRFile::~SelectIRFile()
{
    // The button's look-and-feel is cleared so that the button holds no pointer to it while
    // members are torn down.
    allSelectButton.setLookAndFeel (nullptr);
    // The rows call back into this model: they go before it does.
    slotList.setModel (nullptr);
}

void SelectIRFile::paint (juce::Graphics& g)
{
    g.drawImage (loadPicture ("Background/IR_bg_import.png"), getLocalBounds().toFloat());
    drawContentFrame (g, *this);
}

void SelectIRFile::resized()
{
    const int w = getWidth();
    promptLabel.setBounds (0, scaled (6), w, scaled (15));
    counterLabel.setBounds (0, scaled (24), w, scaled (15));
    slotList.setBounds (scaled (66), scaled (45), scaled (291), scaled (238));
    allSelectButton.setBounds (scaled (66), scaled (290), scaled (100), scaled (25));
    warningLabel.setBounds (0, scaled (307), w, scaled (25));
    cancelButton.setBounds (scaled (91), scaled (335), scaled (100), scaled (28));
    loadIRButton.setBounds (scaled (231), scaled (335), scaled (100), scaled (28));

    // jmax keeps the row height at least 1 even at a tiny scale; updateContent then rebuilds the
    // rows at the new height.
    const int rowHeight = juce::jmax (1, scaled (30));
    slotList.setRowHeight (rowHeight);
    slotList.getViewport()->setSingleStepSizes (20, rowHeight);
    slotList.updateContent();
}

int SelectIRFile::getNumRows() { return numSlots; }

juce::String SelectIRFile::rowText (int row) const
{
    const int number = row + 1;
    juce::String name;
    // Row 0 maps to the first user slot. An empty slot leaves the name blank, so the row shows
    // only its number.
    if (const auto* record = irs.findSlot (row + ZDIRManager::firstUserSlot))
        name = NameRules::readStored (record->data(), NameRules::rule (NameRules::Kind::irName).limit);
    // A one-digit number gets a leading zero: row 0 gives " 01", row 9 gives " 10".
    return (number < 10 ? " 0" : " ") + juce::String (number) + juce::String::repeatedString (" ", 7) + name;
}

void SelectIRFile::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (row < 0 || row >= numSlots)
        return;
    if (selected)
        g.fillAll (juce::Colour (0xff554b3b));
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (scaledf (12)));
    g.drawText (rowText (row), 35, 0, width - 35, height, juce::Justification::centredLeft, true);
}

juce::Component* SelectIRFile::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    // For rows past the list, the model must return no component, so any recycled one is deleted
    // here.
    if (row < 0 || row >= numSlots)
    {
        delete existing;
        return nullptr;
    }
    // An existing cell is passed in for reuse, and its tick is set from chosenSlots, so scrolling
    // keeps each tick.
    return ZDPreviewIRListBoxViewCell::forRow (existing, row, chosenSlots.contains (row),
                                               [this] (ZDPreviewIRListBoxViewCell* cell) { onIRSlotToggled (cell); });
}

void SelectIRFile::onIRSlotToggled (ZDPreviewIRListBoxViewCell* cell)
{
    chosenSlots.set (cell->getRowNumber(), cell->isTicked());
    updateFeedback();
}

void SelectIRFile::onAllSelectClicked()
{
    const bool on = allSelectButton.getToggleState();
    // The visible cells are updated at once, then the model, and updateContent brings the
    // remaining rows in line.
    ZDPreviewIRListBoxViewCell::setShownTicks (slotList, numSlots, on);
    chosenSlots.setAll (on);
    updateFeedback();
    slotList.updateContent();
    slotList.repaint();
}

void SelectIRFile::updateFeedback()
{
    counterLabel.setText (juce::String (chosenSlots.size()) + "/" + juce::String (files.size()) + " " +
                              TRANS ("IR files selected"),
                          juce::dontSendNotification);
    // For example, with 3 files and 4 ticks the counter reads "4/3 IR files selected", the warning
    // shows, and Load IR is disabled.
    warningLabel.setText (chosenSlots.size() > files.size() ? TRANS (tooMany) : juce::String(),
                          juce::dontSendNotification);
    // With no files and no ticks the button is enabled, because 0 equals 0, and onLoadIRClicked
    // then shows the prompt alert.
    loadIRButton.setEnabled (chosenSlots.size() == files.size());
}

void SelectIRFile::onLoadIRClicked()
{
    // The counts are checked again here, so a click that arrives with too many or zero ticks shows
    // an alert instead of loading.
    if (chosenSlots.size() > files.size())
    {
        dialogs.showAlert (" Load IR", tooMany, {{"OK", 1}}, alertLook, nullptr);
        return;
    }
    if (chosenSlots.size() == 0)
    {
        dialogs.showAlert (" Load IR", prompt, {{"OK", 1}}, alertLook, nullptr);
        return;
    }
    // Each ticked slot is paired with a file; loadRequested receives the slot list and the file
    // list.
    auto pairs = chosenSlots.pairWith (files);
    if (loadRequested)
        loadRequested (pairs.slots, pairs.files);
}

void SelectIRFile::onCancelClicked()
{
    if (closeRequested)
        closeRequested();
}
