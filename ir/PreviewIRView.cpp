/*
 * Builds the "Import IR Files" view and runs its preview of one file at a time. Selecting a row
 * clears what was shown and reads the file off the message thread through the OffThreadWork
 * member. The result comes back on the message thread, which loads the waveform and transport and
 * fills the format and length labels. The list box draws each row's name and gives it a tick cell.
 * Ticks collect in chosenRows in ticking order. Import hands those files to the owner's callback;
 * Cancel calls the owner's close callback.
 */
#include "ir/PreviewIRView.h"

#include "constants/ConstVar.h"
#include "constants/RegularFile.h"
#include "widgets/ContentFrame.h"
#include "widgets/PictureLoader.h"
#include "widgets/ScaledRect.h"
#include "widgets/WindowButtons.h"

#include <cstdio>

namespace
{
// The shared look of the format and length labels: centred, white, read-only text at a scaled size
// of 10.
void setUpInfoLabel (juce::Label& label)
{
    label.setFont (juce::Font (scaledf (10)));
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false, false, false);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
}
} // namespace

std::unique_ptr<juce::InputStream> PreviewIRView::openRegularFile (const juce::File& file)
{
    // When the file cannot be opened this way, the reading thread is given a null stream.
    if (const auto source = OpenedRegularFile::open (file))
        return source->createInputStream();
    return nullptr;
}

PreviewIRView::PreviewIRView (const juce::Array<juce::File>& chosen, std::unique_ptr<PreviewAudioOutput> output,
                              Scheduler& owner, DialogService& d, OpenFile open)
    : files (chosen), transport (std::move (output)), thumbnail (transport), dialogs (d), openFile (std::move (open)),
      reading (owner)
{
    fileList.setModel (this);
    fileList.setMultipleSelectionEnabled (false);
    fileList.setColour (juce::ListBox::textColourId, juce::Colour (0xff26dfdd));
    fileList.setColour (juce::ListBox::backgroundColourId, juce::Colour (0x00000000));

    setUpInfoLabel (lengthLabel);
    setUpInfoLabel (formatLabel);

    sliderLook.setPictures (loadPicture ("Background/ir_bg_slider.png"), loadPicture ("Background/ir_img_slider.png"));
    sliderLook.setThumbMode (true);

    setButtonImages (playButton, TRANS ("ir_btn_play"));
    setButtonImages (previousButton, TRANS ("ir_btn_previous"));
    setButtonImages (nextButton, TRANS ("ir_btn_next"));
    setButtonImages (cancelButton, TRANS ("patch_btn_cancel"));
    setButtonImages (importButton, TRANS ("patch_btn_import_IR"));
    playButton.onClick = [this] { onPlayClicked(); };
    previousButton.onClick = [this] { onPreviousClicked(); };
    nextButton.onClick = [this] { onNextClicked(); };
    cancelButton.onClick = [this] { onCancelClicked(); };
    importButton.onClick = [this] { onImportClicked(); };
    leaveTheKeyboardOnClick (importButton);

    zoomSlider.setRange (0.0, 1.0, 0.0);
    zoomSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    zoomSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // With a skew factor above 1, the upper end of the zoom range gets more of the slider's
    // length.
    zoomSlider.setSkewFactor (2.0, false);
    zoomSlider.setLookAndFeel (&sliderLook);
    zoomSlider.onValueChange = [this] { onZoomSliderChanged(); };

    // Cleared first in the destructor, so no play-state report reaches a view being destroyed.
    transport.setOnPlayStateChanged ([this] (bool playing) { onPlayStateChanged (playing); });

    allSelectButton.setButtonText (TRANS ("All Select"));
    allSelectButton.setClickingTogglesState (true);
    allSelectButton.setToggleState (false, juce::dontSendNotification);
    allSelectButton.setLookAndFeel (&toggleLook);
    allSelectButton.onClick = [this] { onAllSelectToggled(); };

    for (auto* c : std::initializer_list<juce::Component*>{&fileList, &lengthLabel, &formatLabel, &playButton,
                                                           &previousButton, &nextButton, &cancelButton, &importButton,
                                                           &zoomSlider, &thumbnail, &allSelectButton})
        addAndMakeVisible (c);

    // The first file is selected and its read started at once; an empty list leaves the labels and
    // waveform blank.
    if (!files.isEmpty())
        selectAndLoad (0);
}

PreviewIRView::~PreviewIRView()
{
    // The transport's callback and the look-and-feel links are removed before the members they
    // point at go. The list box's model is cleared so it calls nothing back.
    transport.setOnPlayStateChanged (nullptr);
    zoomSlider.setLookAndFeel (nullptr);
    allSelectButton.setLookAndFeel (nullptr);
    fileList.setModel (nullptr);
}

void PreviewIRView::paint (juce::Graphics& g)
{
    g.drawImage (loadPicture ("Background/edit_import_ir_bg.png"), getLocalBounds().toFloat());
    drawContentFrame (g, *this);
}

void PreviewIRView::resized()
{
    thumbnail.setBounds (scaledRect (23, 37, 222, 85));
    formatLabel.setBounds (scaledRect (40, 134, 100, 15));
    lengthLabel.setBounds (scaledRect (160, 134, 50, 15));
    zoomSlider.setBounds (scaledRect (37, 161, 196, 15));
    previousButton.setBounds (scaledRect (46, 207, 37, 37));
    playButton.setBounds (scaledRect (110, 204, 42, 42));
    nextButton.setBounds (scaledRect (179, 207, 37, 37));
    fileList.setBounds (scaledRect (273, 19, 210, 170));
    allSelectButton.setBounds (scaledRect (270, 199, 120, 20));
    cancelButton.setBounds (scaledRect (269, 228, 100, 28));
    importButton.setBounds (scaledRect (389, 228, 100, 28));

    // At least 1 pixel, so a tiny scale cannot give a zero row height. The list is refreshed for
    // the new height.
    const int rowHeight = juce::jmax (1, scaled (30));
    fileList.setRowHeight (rowHeight);
    // Scrolling steps are 20 pixels horizontally and one row vertically.
    fileList.getViewport()->setSingleStepSizes (20, rowHeight);
    fileList.updateContent();
}

// Out of range, juce::Array gives a default File, so the text is empty.
juce::String PreviewIRView::rowText (int row) const { return files[row].getFileName().substring (0, 16); }

void PreviewIRView::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (row < 0 || row >= files.size())
        return;
    if (selected)
        g.fillAll (juce::Colour (0xff554b3b));
    // Text scales with the view's width against 500 pixels. At 750 pixels wide, k is 1.5, which
    // gives an 18-point font and a 45-pixel left inset.
    const float k = (float)getWidth() / 500.0f;
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (12.0f * k));
    const int x = (int)(30.0f * k);
    g.drawText (rowText (row), x, 0, width - x, height, juce::Justification::centredLeft, true);
}

juce::Component* PreviewIRView::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    if (row < 0 || row >= files.size())
    {
        // Rows beyond the files get no component, so a component handed back for one is deleted
        // here.
        delete existing;
        return nullptr;
    }
    // The row's cell takes its tick from chosenRows, so ticks survive list refreshes. Its click
    // goes to onFileRowClicked.
    return ZDPreviewIRListBoxViewCell::forRow (existing, row, chosenRows.contains (row),
                                               [this] (ZDPreviewIRListBoxViewCell* cell) { onFileRowClicked (cell); });
}

void PreviewIRView::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    // Only a left click loads the row for preview; ticking goes through the cell's own click.
    if (e.mods.isLeftButtonDown())
        loadPreviewFile (row);
}

void PreviewIRView::onFileRowClicked (ZDPreviewIRListBoxViewCell* cell)
{
    // A row is kept once, at the place it was first ticked; unticking removes it.
    if (cell->isTicked())
        chosenRows.addIfNotAlreadyThere (cell->getRowNumber());
    else
        chosenRows.removeFirstMatchingValue (cell->getRowNumber());
}

void PreviewIRView::onAllSelectToggled()
{
    const bool on = allSelectButton.getToggleState();
    // Visible cells are set directly. Rows without a cell get their tick from chosenRows when
    // updateContent rebuilds them. Ticking all appends the missing rows after the ones ticked
    // before, so the earlier ticking order stays first.
    for (int row = 0; row < files.size(); ++row)
    {
        if (auto* cell = dynamic_cast<ZDPreviewIRListBoxViewCell*> (fileList.getComponentForRowNumber (row)))
            cell->setTicked (on);
        if (on)
            chosenRows.addIfNotAlreadyThere (row);
    }
    // Unticking all empties the list in one step.
    if (!on)
        chosenRows.clear();
    fileList.updateContent();
}

void PreviewIRView::loadPreviewFile (int row)
{
    if (row < 0 || row >= files.size())
        return;
    // Nothing of the file shown before stays while this one is read.
    transport.loadReader (nullptr);
    thumbnail.showReading();
    lengthLabel.setText ({}, juce::dontSendNotification);
    formatLabel.setText ({}, juce::dontSendNotification);
    zoomSlider.setValue (0.0, juce::dontSendNotification);
    // The play button is set from the transport's state now that its reader is gone.
    onPlayStateChanged (transport.isPlaying());

    // A slow or stuck disk holds neither the screen nor the window's close:
    // the read is let go then. The player and the waveform use only what it
    // read.
    reading.run (
        [this, file = files[row], open = openFile] (const std::atomic<bool>& dropped) -> std::function<void()>
        {
            // The dropped flag goes into the read so a dropped read can stop early. A read dropped
            // by the end returns nothing to show.
            auto audio = readIRPreviewAudio (open (file), [&dropped] { return dropped.load(); });
            if (dropped)
                return nullptr;
            // The key mixes the path's hash with the modification time, so the same path changed
            // on disk gives a different key.
            const auto key = file.hashCode64() ^ file.getLastModificationTime().toMilliseconds();
            // Runs only while this read counts: `this` is there then.
            return [this, audio = std::move (audio), key] { show (audio, key); };
        });
}

void PreviewIRView::show (const std::optional<IRPreviewAudio>& audio, juce::int64 key)
{
    if (!audio.has_value())
    {
        // Nothing of a file the check refuses is loaded or shown.
        thumbnail.showUnreadable();
        lengthLabel.setText ("-", juce::dontSendNotification);
        formatLabel.setText ("-", juce::dontSendNotification);
    }
    else
    {
        if (audio->frames() > 0)
        {
            // Two readers are made from the same audio held in memory, one for the waveform and
            // one released to the transport.
            thumbnail.setSource (audio->createReader(), key);
            transport.loadReader (audio->createReader().release());
        }
        else
        {
            // A WAV file without samples: its format is told, and why nothing plays.
            thumbnail.showNoAudio();
        }
        lengthLabel.setText (getLengthText (thumbnail) + " ms", juce::dontSendNotification);
        char rateText[32];
        // %g drops trailing zeros: 44100.0 gives "44100" and 22050.5 gives "22050.5", so the label
        // reads for example "44100 Hz/24 bit".
        std::snprintf (rateText, sizeof (rateText), "%g", audio->sampleRate);
        formatLabel.setText (juce::String (rateText) + " Hz/" + juce::String (audio->bitsPerSample) + " bit",
                             juce::dontSendNotification);
    }
    // Whatever the outcome, zoom returns to 0 and the play button follows the transport.
    zoomSlider.setValue (0.0, juce::dontSendNotification);
    onPlayStateChanged (transport.isPlaying());
}

void PreviewIRView::selectAndLoad (int row)
{
    fileList.selectRow (row);
    loadPreviewFile (row);
}

void PreviewIRView::onPlayClicked()
{
    // Play always restarts from position 0; pressing while playing stops playback.
    if (transport.isPlaying())
    {
        transport.stop();
    }
    else
    {
        transport.setPosition (0.0);
        transport.start();
    }
    onPlayStateChanged (transport.isPlaying());
}

void PreviewIRView::onPlayStateChanged (bool playing)
{
    // Called 40 times a second: pictures change only with the state.
    if (shownPlayState == (int)playing)
        return;
    // The stored state starts at -1, so the first call always sets the pictures.
    shownPlayState = (int)playing;
    setButtonImages (playButton, TRANS (playing ? "ir_btn_pause" : "ir_btn_play"));
    playButton.setOn (playing);
    playButton.setSize (scaled (42), scaled (42));
}

void PreviewIRView::onNextClicked()
{
    const int current = fileList.getSelectedRow();
    // With no row selected, getSelectedRow gives -1, so Next goes to row 0. On the last row Next
    // does nothing.
    if (current < files.size() - 1)
        selectAndLoad (current + 1);
}

void PreviewIRView::onPreviousClicked()
{
    const int current = fileList.getSelectedRow();
    // With no row selected, or on row 0, Previous does nothing.
    if (current > 0)
        selectAndLoad (current - 1);
}

void PreviewIRView::onZoomSliderChanged() { thumbnail.setZoomFactor (zoomSlider.getValue()); }

void PreviewIRView::onImportClicked()
{
    juce::Array<juce::File> chosen;
    // The files follow ticking order, not list order.
    for (int row : chosenRows)
        chosen.add (files[row]);
    // Nothing ticked shows an alert and hands nothing on.
    if (chosen.isEmpty())
    {
        dialogs.showAlert ("Import IR Files", "No audio file selected", {{"OK", 1}}, alertLook, nullptr);
        return;
    }
    // The owner may close this view while handing the files on.
    if (filesChosen)
        filesChosen (chosen);
}

void PreviewIRView::onCancelClicked()
{
    // Without a close callback, Cancel does nothing.
    if (closeRequested)
        closeRequested();
}
