#pragma once

#include "device/transport/OffThreadWork.h"
#include "ir/PreviewTransport.h"
#include "ir/ZDAudioThumbnail.h"
#include "ir/model/IRPreviewAudio.h"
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
    // Opens a chosen file for its read, on the reading thread.
    using OpenFile = std::function<std::unique_ptr<juce::InputStream> (const juce::File&)>;
    // A regular file, opened once and checked on the handle: nothing for a
    // named pipe or a device, whose read would never end, or a folder.
    static std::unique_ptr<juce::InputStream> openRegularFile (const juce::File& file);

    // At least one file is expected; the first is selected and loaded.
    // `owner` hands the files read to the message thread.
    PreviewIRView (const juce::Array<juce::File>& files, std::unique_ptr<PreviewAudioOutput> output, Scheduler& owner,
                   DialogService& dialogs, OpenFile open = openRegularFile);
    // Waits for no read: one under way is let go and hands nothing over.
    ~PreviewIRView() override;

    // Reads the part of the file of that row that an upload reads (see
    // openIRPreviewReader) into memory on a thread of its own, showing
    // nothing meanwhile, then loads it into the waveform and the transport
    // and fills the format and length labels ("-" for a file that is not a
    // WAV file an IR may be, which is not loaded; a WAV file without audio
    // is not loaded either, its format shown). A read under way is dropped.
    void loadPreviewFile (int row);
    // A file's read was started and is not shown yet.
    bool isLoading() const noexcept { return reading.isRunning(); }
    // Waits at most `timeoutMs` until the reads started have ended (the
    // last one may still wait on the scheduler to be shown).
    OffThreadWork::Waited waitForRead (int timeoutMs) { return reading.waitForThreads (timeoutMs); }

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
    // What a read gave: nothing for a file the check refuses.
    void show (const std::optional<IRPreviewAudio>& audio, juce::int64 key);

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
    OpenFile openFile;
    int shownPlayState = -1;
    // Last: it goes first, so no read reaches the rest once it goes.
    OffThreadWork reading;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PreviewIRView)
};
