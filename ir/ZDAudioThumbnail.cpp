/*
 * Draws the loaded waveform with a scroll bar, turns mouse presses into playback positions on the
 * shared PreviewTransport, and shows a placeholder text when nothing is loaded. setSource and
 * clearSource reset the visible range and the scroll bar and restart a 25 ms timer. The show…
 * methods first clear and then set the placeholder. Each timer tick calls transport.isPlaying(),
 * which passes the play state to onPlayStateChanged. The thumbnail's change messages trigger
 * repaints as the waveform loads.
 */
#include "ir/ZDAudioThumbnail.h"

#include "constants/ConstVar.h"

#include <limits>

ZDAudioThumbnail::ZDAudioThumbnail (PreviewTransport& t) : transport (t)
{
    addAndMakeVisible (scrollBar);
    scrollBar.setRangeLimits (visibleRange);
    scrollBar.setAutoHide (false);
    scrollBar.addListener (this);
    scrollBar.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff5a4e37));
    // Presses on the scroll bar set the position too.
    scrollBar.addMouseListener (this, true);

    // The waveform reads only the readers it is handed: its format manager
    // knows no format, so it never opens a file itself.
    audioThumbnail = std::make_unique<juce::AudioThumbnail> (4, formatManager, thumbnailCache);
    audioThumbnail->addChangeListener (this);
}

ZDAudioThumbnail::~ZDAudioThumbnail()
{
    // Every listener is removed before the thumbnail is destroyed, so no callback reaches a
    // half-destroyed component.
    scrollBar.removeMouseListener (this);
    scrollBar.removeListener (this);
    audioThumbnail->removeChangeListener (this);
    audioThumbnail = nullptr;
}

int ZDAudioThumbnail::framesPerEntry (juce::int64 frames, int channels)
{
    // Stereo with 10,000,000 frames gives 20,000,000 entries, and 20,000,000 / 524288 rounded up
    // is 39 frames per entry; zero frames gives 0, which is clamped to 4.
    const auto entries = juce::jmax ((juce::int64)0, frames) * juce::jmax (1, channels);
    return (int)juce::jlimit ((juce::int64)4, (juce::int64)std::numeric_limits<int>::max(),
                              (entries + maxEntries - 1) / maxEntries);
}

void ZDAudioThumbnail::setSource (std::unique_ptr<juce::AudioFormatReader> reader, juce::int64 hash)
{
    // Reset so that a reader with no samples shows "No audio file selected" instead of a stale
    // message.
    placeholder = Placeholder::noFile;
    const int perEntry = reader != nullptr ? framesPerEntry (reader->lengthInSamples, (int)reader->numChannels) : 4;
    // A new thumbnail is made only when the frames per entry change, and the change listener moves
    // over to it.
    if (perEntry != framesPerEntryNow)
    {
        // JUCE fixes an entry's frames when the thumbnail is made.
        audioThumbnail->removeChangeListener (this);
        audioThumbnail = std::make_unique<juce::AudioThumbnail> (perEntry, formatManager, thumbnailCache);
        audioThumbnail->addChangeListener (this);
        framesPerEntryNow = perEntry;
    }
    // The thumbnail takes ownership of the reader.
    audioThumbnail->setReader (reader.release(), hash);
    // The visible range starts as the whole file; length 0 leaves an empty range.
    const double length = juce::jmax (0.0, audioThumbnail->getTotalLength());
    visibleRange = {0.0, length};
    scrollBar.setRangeLimits (visibleRange, juce::sendNotificationAsync);
    scrollBar.setCurrentRange (visibleRange, juce::sendNotificationAsync);
    updateCursorPosition();
    repaint();
    startTimer (25);
}

void ZDAudioThumbnail::clearSource()
{
    placeholder = Placeholder::noFile;
    audioThumbnail->clear();
    visibleRange = {};
    scrollBar.setRangeLimits (visibleRange, juce::sendNotificationAsync);
    scrollBar.setCurrentRange (visibleRange, juce::sendNotificationAsync);
    updateCursorPosition();
    repaint();
    startTimer (25);
}

void ZDAudioThumbnail::showUnreadable()
{
    clearSource();
    // Set after clearSource, because clearSource resets the placeholder to noFile.
    placeholder = Placeholder::unreadable;
}

void ZDAudioThumbnail::showNoAudio()
{
    clearSource();
    placeholder = Placeholder::noAudio;
}

void ZDAudioThumbnail::showReading()
{
    clearSource();
    placeholder = Placeholder::reading;
}

juce::String ZDAudioThumbnail::getPlaceholderText() const
{
    switch (placeholder)
    {
    case Placeholder::reading:
        return {};
    case Placeholder::unreadable:
        return TRANS ("The selected file cannot be read");
    case Placeholder::noAudio:
        return TRANS ("The selected WAV file holds no audio");
    case Placeholder::noFile:
        break;
    }
    return TRANS ("No audio file selected");
}

void ZDAudioThumbnail::setZoomFactor (double amount)
{
    const double total = audioThumbnail->getTotalLength();
    if (total > 0.0)
    {
        const double a = juce::jlimit (0.0, 0.99, amount);
        // Amount 0.5 on a 10 s file gives a length of 5 s; the call to scrollBarMoved below then
        // moves the start to 0, giving {0, 5}.
        const double length = juce::jmax (0.001, total * (1.0 - a));
        const double centre = visibleRange.getStart() + visibleRange.getLength() / 2.0;
        visibleRange = {centre - length / 2.0, centre + length / 2.0};
        scrollBar.setCurrentRange (visibleRange, juce::sendNotificationAsync);
        updateCursorPosition();
        repaint();
    }
    // This call runs even when nothing is loaded, and it pins the range start to 0.
    scrollBarMoved (&scrollBar, 0.0);
}

void ZDAudioThumbnail::scrollBarMoved (juce::ScrollBar* bar, double newRangeStart)
{
    if (bar != &scrollBar)
        return;
    const double length = visibleRange.getLength();
    // The length is kept and only the start moves; jmax stops the end from falling before the
    // start.
    visibleRange = {newRangeStart, juce::jmax (newRangeStart, newRangeStart + length)};
    scrollBar.setCurrentRange (visibleRange, juce::sendNotificationAsync);
    updateCursorPosition();
    repaint();
}

void ZDAudioThumbnail::mouseDown (const juce::MouseEvent& e) { mouseDrag (e); }

void ZDAudioThumbnail::mouseDrag (const juce::MouseEvent& e)
{
    // With no output running, the rate is 0, so presses do not move the position.
    if (transport.getSampleRate() <= 0.0 || getWidth() <= 0)
        return;
    // For a range of {0, 4}, a width of 200 and x = 50, this gives 0 + 0.25 × 4 = 1 s.
    const double at = visibleRange.getStart() + (e.x / (double)getWidth()) * visibleRange.getLength();
    transport.setPosition (juce::jmax (0.0, at));
}

// Releasing starts playback from the position that the last press or drag set.
void ZDAudioThumbnail::mouseUp (const juce::MouseEvent&) { transport.start(); }

void ZDAudioThumbnail::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaY > 0)
        scrollBar.moveScrollbarInSteps (1);
    else if (wheel.deltaY < 0)
        scrollBar.moveScrollbarInSteps (-1);
}

void ZDAudioThumbnail::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);
    if (audioThumbnail->getTotalLength() > 0.0)
    {
        // k scales 222-pixel layout units; with a width of 222 and a height of 100, k = 1 and the
        // waveform is 86 pixels tall, ending above the scroll bar.
        const float k = (float)getWidth() / 222.0f;
        const int height = juce::jmax (0, (int)((float)getHeight() - 10.0f * k) - 4);
        audioThumbnail->drawChannels (g, {2, 2, juce::jmax (0, getWidth() - 4), height}, visibleRange.getStart(),
                                      visibleRange.getEnd(), 1.0f);
    }
    else
    {
        g.setFont (scaledf (14));
        // The reading placeholder has empty text, so nothing is drawn while a file is read.
        g.drawFittedText (getPlaceholderText(), getLocalBounds(), juce::Justification::centred, 2);
    }
}

void ZDAudioThumbnail::resized()
{
    const float k = (float)getWidth() / 222.0f;
    // With k = 1 on a 222 × 100 component, the bar lies at (3, 92), 219 wide and 8 tall.
    scrollBar.setBounds ((int)(3 * k), (int)((float)getHeight() - 8 * k), (int)((float)getWidth() - 3 * k),
                         (int)(8 * k));
}

void ZDAudioThumbnail::changeListenerCallback (juce::ChangeBroadcaster*) { repaint(); }

void ZDAudioThumbnail::timerCallback() { updateCursorPosition(); }

// Only the side effect is used: isPlaying passes the play state to onPlayStateChanged.
void ZDAudioThumbnail::updateCursorPosition() { transport.isPlaying(); }

juce::String getLengthText (const ZDAudioThumbnail& thumbnail)
{
    const double seconds = juce::jmax (0.0, thumbnail.getTotalLength());
    // Truncated to whole milliseconds: 1.2345 s gives "1234".
    return juce::String ((juce::int64) (seconds * 1000.0));
}
