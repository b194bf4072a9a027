#pragma once

#include "ir/PreviewTransport.h"
#include "ir/ZDAudioThumbnail.h"
#include "shell/DialogService.h"
#include "widgets/LinearSliderLooks.h"
#include "widgets/TextButtonLooks.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"
#include "widgets/ZDPreviewIRListBoxViewCell.h"
#include "widgets/ZDSliderL.h"

// The content of "Import IR Files": the chosen audio files, the selected
// one's waveform, format and length, its playback (play or pause, previous,
// next, zoom), and ticks for the files to import. Import hands the ticked
// files on in ticking order; Cancel asks the owner to close.
class PreviewIRView : public juce::Component, public juce::ListBoxModel
{
public:
    // At least one file is expected; the first is selected and loaded.
    PreviewIRView (const juce::Array<juce::File>& files, std::unique_ptr<PreviewAudioOutput> output,
                   DialogService& dialogs);
    ~PreviewIRView() override;

    // Loads the part of the file of that row that an upload reads into the
    // waveform and the transport (see openIRPreviewReader) and fills the
    // format and length labels ("-" for a file that is not a WAV file an IR
    // may be, which is not loaded; a WAV file without audio is not loaded
    // either, its format shown).
    void loadPreviewFile (int row);

    int getNumRows() override { return files.size(); }
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // The row's text: the file's name, cut to 16 characters.
    juce::String rowText (int row) const;

    void setCloseRequested (std::function<void()> f) { closeRequested = std::move (f); }
    void setFilesChosen (std::function<void (juce::Array<juce::File>)> f) { filesChosen = std::move (f); }

    // The rows ticked for import, in ticking order.
    const juce::Array<int>& getChosenRows() const noexcept { return chosenRows; }

    // The children, for tests.
    juce::ListBox& getFileList() noexcept { return fileList; }
    juce::Label& getLengthLabel() noexcept { return lengthLabel; }
    juce::Label& getFormatLabel() noexcept { return formatLabel; }
    ZDImageButton& getPlayButton() noexcept { return playButton; }
    juce::Button& getPreviousButton() noexcept { return previousButton; }
    juce::Button& getNextButton() noexcept { return nextButton; }
    juce::Slider& getZoomSlider() noexcept { return zoomSlider; }
    PreviewTransport& getTransport() noexcept { return transport; }
    ZDAudioThumbnail& getThumbnail() noexcept { return thumbnail; }
    juce::Button& getAllSelectButton() noexcept { return allSelectButton; }
    juce::Button& getCancelButton() noexcept { return cancelButton; }
    juce::Button& getImportButton() noexcept { return importButton; }

private:
    void onCancelClicked();
    void onImportClicked();
    void onPlayClicked();
    void onPreviousClicked();
    void onNextClicked();
    void onZoomSliderChanged();
    void onAllSelectToggled();
    void onPlayStateChanged (bool playing);
    void onFileRowClicked (ZDPreviewIRListBoxViewCell* cell);
    void selectAndLoad (int row);

    std::function<void()> closeRequested;
    std::function<void (juce::Array<juce::File>)> filesChosen;
    const juce::Array<juce::File> files;
    juce::ListBox fileList;
    juce::Array<int> chosenRows;
    juce::Label lengthLabel, formatLabel;
    SelectIRFileTextButtonLook toggleLook;
    ZDLinearSliderLookAndFeel sliderLook;
    ZDImageButton playButton;
    juce::ImageButton previousButton, nextButton;
    ZDSliderL zoomSlider;
    PreviewTransport transport;
    ZDAudioThumbnail thumbnail;
    juce::ToggleButton allSelectButton;
    juce::ImageButton cancelButton, importButton;
    ZDAlertWindowLookAndFeel alertLook;
    DialogService& dialogs;
    int shownPlayState = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PreviewIRView)
};
