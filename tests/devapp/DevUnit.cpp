/*
 * Builds the simulated unit the development program runs against: a believable model served
 * through a paced transport, a folder of files to try, an optional loopback update service, and a
 * timer that plugs the unit in after a delay. The constructor does all the wiring, and wiring()
 * hands the transport, clock and update address to the main component. The service exists only
 * when the answer file gives text; serve() answers the query with that text, with {server}
 * pointing at the service itself, and offers the firmware file and a software page.
 */
#include "devapp/DevUnit.h"
#include "update/model/FirmwareFixtures.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace devapp
{
const juce::String DevUnit::queryPath{"/software_info/tp5/public/index.php?s=/getAppInfo/6/" + UpdateIds::appVersion};

namespace
{
// The answer's file is ours, but read as any file is: regular and small.
juce::String readAnswer (const juce::File& file)
{
    // A missing file, a non-regular file, or one over 64 KiB gives an empty string, which leaves
    // the service off.
    if (!file.existsAsFile() || file.getSize() > 64 * 1024)
        return {};
    return file.loadFileAsString();
}

void writeBytes (const juce::File& file, const firmwaretest::Bytes& bytes)
{
    file.deleteFile();
    file.replaceWithData (bytes.data(), bytes.size());
}

// A short cabinet-like response: a click that rings down in a few ms.
void writeIR (const juce::File& file)
{
    juce::AudioBuffer<float> samples (1, 1024);
    juce::Random random (7);
    // The first sample is 0.9 and the rest are noise within ±0.25, all under an envelope of
    // exp(-i/120), which is about 0.37 at sample 120.
    for (int i = 0; i < samples.getNumSamples(); ++i)
        samples.setSample (0, i, (i == 0 ? 0.9f : 0.5f * (random.nextFloat() - 0.5f)) * std::exp (-i / 120.0f));
    // JUCE's FileOutputStream writes at the end of an existing file, so the old file is deleted
    // first.
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::FileOutputStream (file), 44100.0, 1, 24, {}, 0));
    if (writer != nullptr)
        writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples());
}
} // namespace

DevUnit::DevUnit (Options o) : paced (unit, clock, o.paceMs), options (std::move (o))
{
    model.fillBelievable();
    serveDownloadsFromModel (bulk, model);
    storeUploadsInModel (bulk, model);
    unit.restartDelayMs = options.restartDelayMs;
    // The unit runs what the service calls the newest firmware once updated.
    unit.onUpdated = [this] { model.deviceInfo = simunit::makeText (std::string (1, '\0') + newFirmware, 12); };
    unit.onFailure = [] (const juce::String& why) { juce::Logger::writeToLog ("simulated unit received " + why); };
    writeFiles();

    answerText = readAnswer (options.updateAnswer);
    // The answer is read once; empty text means no service, and wiring() then reports none.
    if (answerText.isNotEmpty())
        service = std::make_unique<testsupport::LoopbackHttpServer> ([this] (const juce::String& target)
                                                                     { return serve (target); });

    plugTimer = clock.createTimer (
        [this]
        {
            // Stopping first makes the timer fire once; jmax keeps a zero or negative delay at 1
            // ms.
            plugTimer->stopTimer();
            juce::Logger::writeToLog ("simulated unit plugged in");
            unit.plugIn();
        });
    plugTimer->startTimer (juce::jmax (1, options.plugInAfterMs));
}

// Stops the service before the other members go, since its handler calls serve() on this object.
DevUnit::~DevUnit() { service = nullptr; }

MainComponent::Wiring DevUnit::wiring()
{
    MainComponent::Wiring w;
    w.transport = &paced;
    w.clock = &clock;
    w.updateService = service != nullptr ? UpdateService::at (serviceAddress (queryPath)) : UpdateService::none();
    return w;
}

juce::String DevUnit::serviceAddress (const juce::String& path) const
{
    return service != nullptr ? service->address (path) : juce::String();
}

testsupport::LoopbackHttpServer::Reply DevUnit::serve (const juce::String& target) const
{
    using Reply = testsupport::LoopbackHttpServer::Reply;
    if (target == queryPath)
        return Reply{200, answerText.replace ("{server}", serviceAddress ({}))};
    if (target == "/download/firmware")
    {
        Reply r;
        firmwareFile().loadFileAsData (r.bytes);
        r.headers.set ("Content-Type", "application/octet-stream");
        r.headers.set ("Content-Disposition", "attachment; filename=\"" + juce::String (firmwareFileName) + "\"");
        return r;
    }
    if (target == "/download/software")
    {
        Reply r{200, "<html><body><p>Lumora Deck Editor 1.1.0 would be downloaded here: this is the simulated "
                     "unit's update service.</p></body></html>"};
        r.headers.set ("Content-Type", "text/html");
        return r;
    }
    // Any other path gets a 404.
    return Reply{404, "not here"};
}

void DevUnit::writeFiles()
{
    // With no folder set, or one that cannot be created, nothing is written.
    if (options.filesFolder == juce::File() || !options.filesFolder.createDirectory())
        return;
    // Large enough for its progress window to be watched at the link's pace.
    const std::map<int, firmwaretest::Bytes> sections{{0, firmwaretest::sectionBytes (24000, 1)},
                                                      {1, firmwaretest::sectionBytes (8000, 2)},
                                                      {2, firmwaretest::sectionBytes (6000, 3)},
                                                      {16, firmwaretest::sectionBytes (400, 4)}};
    writeBytes (firmwareFile(), firmwaretest::makeFirmwareFile (sections, 1, 4, 0));
    // Another model's code in the header: the program refuses it.
    auto other = firmwaretest::makeFirmwareFile (sections, 2, 0, 1);
    other[16 + 2] = '9';
    writeBytes (otherModelFile(), other);
    writeIR (irFile());
}
} // namespace devapp
