#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <functional>
#include <memory>

// Where the preview's sound goes. Opening starts pulling blocks from the
// source (on the output's own thread); closing stops it before returning,
// so the source must never wait on a disk: the preview's reads from memory.
class PreviewAudioOutput
{
public:
    virtual ~PreviewAudioOutput() = default;
    // False when nothing could be opened; nothing is pulled then.
    virtual bool open (juce::AudioSource& source) = 0;
    virtual void close() = 0;
};

// The computer's default sound output, through JUCE's device manager. Only
// outputs are asked for: a preview records nothing.
class DeviceAudioOutput : public PreviewAudioOutput
{
public:
    DeviceAudioOutput();
    ~DeviceAudioOutput() override;
    bool open (juce::AudioSource& source) override;
    void close() override;

private:
    std::unique_ptr<juce::AudioDeviceManager> deviceManager;
    juce::AudioSourcePlayer player;
    bool opened = false;
};

// An output that plays into nothing at the pace of a 44.1 kHz device: with
// no sound card, playback still moves on and ends. Closing waits for the
// block being pulled; the thread is never killed.
class SilentAudioOutput : public PreviewAudioOutput, private juce::Thread
{
public:
    static constexpr double sampleRate = 44100.0;
    static constexpr int blockSize = 441; // 10 ms

    SilentAudioOutput();
    ~SilentAudioOutput() override;
    bool open (juce::AudioSource& source) override;
    void close() override;

private:
    void run() override;

    juce::AudioSource* source = nullptr;
    juce::AudioBuffer<float> buffer{2, blockSize};
};

// The preview's playback: a reader behind a transport, played at the
// file's own rate through an output. When the output cannot be opened (no
// sound card), a silent one takes its place, so play state and position
// behave the same. Message thread only; the output pulls on its own thread.
class PreviewTransport
{
public:
    explicit PreviewTransport (std::unique_ptr<PreviewAudioOutput> output);
    ~PreviewTransport();

    // Stops playback and plays what the reader reads from 0 from now on
    // (not started); null leaves nothing loaded. Takes the reader, which the
    // output's thread reads: one of samples in memory.
    void loadReader (juce::AudioFormatReader* reader);

    // The playing flag, also handed to onPlayStateChanged.
    bool isPlaying();
    // Nothing while playing or with nothing loaded.
    void start() { source.start(); }
    void stop() { source.stop(); }
    void setPosition (double seconds) { source.setPosition (seconds); }
    double getCurrentPosition() const { return source.getCurrentPosition(); }
    bool hasFile() const noexcept { return readerSource != nullptr; }
    // The output's rate; 0 while no output runs.
    double getSampleRate() const noexcept { return outputRate; }
    // Whether the output asked for is the one playing (else the silent one).
    bool usesRequestedOutput() const noexcept { return requestedOutputOpened; }

    void setOnPlayStateChanged (std::function<void (bool)> f) { onPlayStateChanged = std::move (f); }

private:
    // Tells the owner the output's rate once it is prepared.
    struct RateWatch : juce::AudioSource
    {
        explicit RateWatch (PreviewTransport& t) : owner (t) {}
        void prepareToPlay (int samplesPerBlock, double rate) override;
        void releaseResources() override;
        void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;
        PreviewTransport& owner;
    };

    std::function<void (bool)> onPlayStateChanged;
    juce::AudioTransportSource source;
    std::unique_ptr<juce::AudioFormatReaderSource> readerSource;
    RateWatch rateWatch{*this};
    std::unique_ptr<PreviewAudioOutput> output;
    std::atomic<double> outputRate{0.0};
    bool requestedOutputOpened = false;

    JUCE_DECLARE_NON_COPYABLE (PreviewTransport)
};
