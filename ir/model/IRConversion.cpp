#include "ir/model/IRConversion.h"

#include "constants/RegularFile.h"
#include "ir/model/IRResampler.h"
#include "ir/model/IRSourceReader.h"

#include <cmath>

juce::int64 irSourceFramesRead (const juce::AudioFormatReader& reader)
{
    const double rate = (double)(float)reader.sampleRate;
    // The bytes read, and the floats the first channel is held in.
    const auto frameBytes =
        juce::jmax ((juce::int64)sizeof (float), (juce::int64)reader.numChannels * reader.bitsPerSample / 8);
    // The checked reader's length is the whole frames the stream holds.
    const auto bound =
        juce::jmin ((juce::int64)std::floor (rate * IR_MAX_SOURCE_SECONDS), IR_MAX_SOURCE_BYTES / frameBytes);
    return juce::jlimit ((juce::int64)0, bound, reader.lengthInSamples);
}

std::optional<IRSourceAudio> readIRSource (std::unique_ptr<juce::InputStream> source)
{
    // A WAV file without samples passes the check: it converts to no samples.
    const auto reader = openIRSourceReader (std::move (source));
    if (reader == nullptr)
        return std::nullopt;

    // The rate as the single-precision number the lengths are worked out in.
    const double rate = (double)(float)reader->sampleRate;
    const auto length = irSourceFramesRead (*reader);

    IRSourceAudio audio;
    audio.sampleRate = rate;
    audio.samples.assign ((std::size_t)length, 0.0f);
    if (length > 0)
    {
        float* channels[] = {audio.samples.data()};
        if (!reader->read (channels, 1, 0, (int)length))
            return std::nullopt;
    }
    // The resampler would spread one NaN or infinity over the whole IR.
    for (auto& sample : audio.samples)
        if (!std::isfinite (sample))
            sample = 0.0f;
    return audio;
}

std::optional<std::vector<float>> resampleToIRRate (const IRSourceAudio& source)
{
    const auto length = source.samples.size();
    // Worked out in single precision, as the unit's own tools do: a long
    // source may come out a sample shorter than the exact quotient.
    const float product = (float)length * (float)IR_SAMPLE_RATE;
    const float quotient = product / (float)source.sampleRate;
    const auto outputLength = (std::size_t)std::trunc (quotient);
    auto output =
        IRResampler::resample (source.samples.data(), length, source.sampleRate, IR_SAMPLE_RATE, outputLength);
    if (output.size() != outputLength)
        return std::nullopt;
    return output;
}

bool writeIRWav (const std::vector<float>& samples, std::unique_ptr<juce::OutputStream> destination)
{
    if (destination == nullptr)
        return false;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (destination.get(), IR_SAMPLE_RATE, juce::AudioChannelSet::mono(), IR_BIT_DEPTH, {}, 0));
    if (writer == nullptr)
        return false;
    destination.release(); // the writer owns the stream now

    // The writer's own float path (in blocks of 4096): each sample clipped at
    // full scale, else scaled by 2147483647 and rounded, the top 24 bits kept.
    const float* channels[] = {samples.data(), nullptr};
    if (!writer->writeFromFloatArrays (channels, 1, (int)samples.size()))
        return false;
    return writer->flush();
}

bool convertIRFile (const juce::File& source, const juce::File& destination)
{
    // A named pipe or a device would block the message thread on opening.
    const auto opened = OpenedRegularFile::open (source);
    return opened != nullptr && convertIRSource (opened->createInputStream(), destination);
}

bool convertIRSource (std::unique_ptr<juce::InputStream> source, const juce::File& destination)
{
    const auto audio = readIRSource (std::move (source));
    if (!audio)
        return false;
    const auto samples = resampleToIRRate (*audio);
    if (!samples)
        return false;

    if (destination.exists() && !destination.deleteFile())
        return false;
    if (!destination.getParentDirectory().createDirectory())
        return false;
    auto out = std::make_unique<juce::FileOutputStream> (destination, 32768);
    if (out->failedToOpen())
        return false;
    if (!writeIRWav (*samples, std::move (out)))
    {
        destination.deleteFile();
        return false;
    }
    return true;
}
