#pragma once

#include "ir/PreviewTransport.h"

#include <juce_audio_utils/juce_audio_utils.h>

// The preview's waveform: the loaded file's channels in white over the
// owner's background, a scroll bar along the bottom, zoom from the start of
// the file, and the playback position set by the mouse (press or drag sets
// it, release plays). A 25 ms timer keeps the owner's play button in step
// with the transport.
class ZDAudioThumbnail : public juce::Component,
                         public juce::ScrollBar::Listener,
                         public juce::ChangeListener,
                         public juce::Timer
{
public:
    explicit ZDAudioThumbnail (PreviewTransport& transport);
    ~ZDAudioThumbnail() override;

    // Shows the whole of what the reader reads and (re)starts the timer.
    // The waveform is read on JUCE's thumbnail thread, which the preview
    // gives samples in memory; `hash` names the file's content in the cache
    // of the last few waveforms. Each entry of
    // the waveform covers at least 4 frames, and as many more as keep it
    // within maxEntries over all channels.
    void setSource (std::unique_ptr<juce::AudioFormatReader> reader, juce::int64 hash);
    static constexpr juce::int64 maxEntries = 1 << 19;
    // The frames one entry of the waveform covers for that many frames and
    // channels.
    static int framesPerEntry (juce::int64 frames, int channels);
    int getFramesPerEntry() const noexcept { return framesPerEntryNow; }
    // Shows nothing ("No audio file selected").
    void clearSource();
    // Shows nothing, saying that the selected file cannot be read.
    void showUnreadable();
    // Shows nothing, saying that the selected WAV file holds no audio.
    void showNoAudio();
    // Shows nothing, saying nothing, while the selected file is read.
    void showReading();
    // What is drawn in place of a waveform: the texts above, translated.
    juce::String getPlaceholderText() const;
    // 0 shows the whole file, 0.99 and above its first 1 %; the shown part
    // always begins at the start of the file.
    void setZoomFactor (double amount);

    double getTotalLength() const { return audioThumbnail->getTotalLength(); }
    juce::Range<double> getVisibleRange() const noexcept { return visibleRange; }
    bool isFullyLoaded() const { return audioThumbnail->isFullyLoaded(); }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void scrollBarMoved (juce::ScrollBar*, double newRangeStart) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override;

private:
    void updateCursorPosition();

    juce::ScrollBar scrollBar{false};
    PreviewTransport& transport;
    juce::AudioFormatManager formatManager;
    juce::AudioThumbnailCache thumbnailCache{5};
    std::unique_ptr<juce::AudioThumbnail> audioThumbnail;
    int framesPerEntryNow = 4;
    juce::Range<double> visibleRange;
    // What is said when nothing is shown.
    enum class Placeholder
    {
        noFile,
        unreadable,
        noAudio,
        reading
    };
    Placeholder placeholder = Placeholder::noFile;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZDAudioThumbnail)
};

// The file's length in whole milliseconds, as the preview's " ms" label
// shows it.
juce::String getLengthText (const ZDAudioThumbnail& thumbnail);
