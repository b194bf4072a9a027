/*
 * Plays a preview either through a sound device or through a silent thread that keeps real-time
 * pace, and both pull from the same AudioSource. PreviewTransport hands its RateWatch to the
 * output, so each pulled block passes through the AudioTransportSource, and the output's prepare
 * and release set or clear the recorded output rate. When the requested output fails to open, a
 * SilentAudioOutput takes its place, and its open always succeeds.
 */
#include "ir/PreviewTransport.h"

DeviceAudioOutput::DeviceAudioOutput() = default;
DeviceAudioOutput::~DeviceAudioOutput() { close(); }

bool DeviceAudioOutput::open (juce::AudioSource& source)
{
    close();
    deviceManager = std::make_unique<juce::AudioDeviceManager>();
    // Asks for no inputs, two outputs and no saved state, with the default device chosen; an error
    // text or no current device counts as failure.
    const auto error = deviceManager->initialise (0, 2, nullptr, true, {}, nullptr);
    if (error.isNotEmpty() || deviceManager->getCurrentAudioDevice() == nullptr)
    {
        deviceManager = nullptr;
        return false;
    }
    player.setSource (&source);
    deviceManager->addAudioCallback (&player);
    opened = true;
    return true;
}

void DeviceAudioOutput::close()
{
    if (deviceManager == nullptr)
        return;
    if (opened)
        deviceManager->removeAudioCallback (&player);
    player.setSource (nullptr);
    deviceManager = nullptr;
    opened = false;
}

//==============================================================================
SilentAudioOutput::SilentAudioOutput() : juce::Thread ("silent preview output") {}
SilentAudioOutput::~SilentAudioOutput() { close(); }

bool SilentAudioOutput::open (juce::AudioSource& s)
{
    close();
    source = &s;
    source->prepareToPlay (blockSize, sampleRate);
    startThread();
    return true;
}

void SilentAudioOutput::close()
{
    if (source == nullptr)
        return;
    // No time limit, and so no kill: a block is pulled from memory.
    stopThread (-1);
    source->releaseResources();
    source = nullptr;
}

void SilentAudioOutput::run()
{
    auto next = juce::Time::getMillisecondCounterHiRes();
    // 1000 × 441 / 44100 gives a 10 ms period per block.
    const double period = 1000.0 * blockSize / sampleRate;
    while (!threadShouldExit())
    {
        juce::AudioSourceChannelInfo info (&buffer, 0, blockSize);
        source->getNextAudioBlock (info);
        next += period;
        const auto now = juce::Time::getMillisecondCounterHiRes();
        // When behind, the deadline restarts from now, so blocks are not pulled back to back to
        // catch up; the +1 makes up for the cast dropping the fraction.
        if (next > now)
            wait ((int)(next - now) + 1);
        else
            next = now;
    }
}

//==============================================================================
void PreviewTransport::RateWatch::prepareToPlay (int samplesPerBlock, double rate)
{
    owner.source.prepareToPlay (samplesPerBlock, rate);
    owner.outputRate = rate;
}
void PreviewTransport::RateWatch::releaseResources()
{
    owner.outputRate = 0.0;
    owner.source.releaseResources();
}
void PreviewTransport::RateWatch::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    owner.source.getNextAudioBlock (info);
}

PreviewTransport::PreviewTransport (std::unique_ptr<PreviewAudioOutput> requested) : output (std::move (requested))
{
    // An output that fails (no sound card) does so quietly.
    requestedOutputOpened = output != nullptr && output->open (rateWatch);
    if (!requestedOutputOpened)
    {
        output = std::make_unique<SilentAudioOutput>();
        output->open (rateWatch);
    }
}

PreviewTransport::~PreviewTransport()
{
    source.stop();
    // Closing comes before the transport is detached, so the output's thread has stopped pulling
    // by then.
    output->close();
    source.setSource (nullptr);
    output = nullptr;
}

void PreviewTransport::loadReader (juce::AudioFormatReader* reader)
{
    std::unique_ptr<juce::AudioFormatReader> owned (reader);
    source.stop();
    // Detached before the old reader source is destroyed, because the output's thread reads
    // through the transport.
    source.setSource (nullptr);
    readerSource = nullptr;
    if (owned == nullptr)
        return;
    const double fileRate = owned->sampleRate;
    readerSource = std::make_unique<juce::AudioFormatReaderSource> (owned.release(), true);
    readerSource->setLooping (false);
    // A read-ahead of 0 means reads happen on the output's thread; passing the file's rate lets
    // the transport resample to the output's rate.
    source.setSource (readerSource.get(), 0, nullptr, fileRate);
}

bool PreviewTransport::isPlaying()
{
    const bool playing = source.isPlaying();
    if (onPlayStateChanged)
        onPlayStateChanged (playing);
    return playing;
}
