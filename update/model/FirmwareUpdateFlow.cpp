#include "update/model/FirmwareUpdateFlow.h"

#include "constants/RegularFile.h"

juce::String FirmwareUpdateFlow::Confirmation::question() const
{
    return asked == 0 ? "CAUTION: TO PREVENT ANY POSSSIBLE ACCIDENT DURING FIRMWARE UPDATE, \n PLEASE BACKUP YOUR "
                        "USER PATCHES FIRST. \n Are you sure to continue?"
                      : "CAUTION: PLEASE MAKE SURE ALL YOUR PATCHES ARE BACKED UP PROPEALY. \n Are you sure to "
                        "continue?";
}

FirmwareUpdateFlow::Confirmation::Answer FirmwareUpdateFlow::Confirmation::answer (int result)
{
    if (result != 1)
        return Answer::declined;
    return ++asked < questionCount ? Answer::askNext : Answer::confirmed;
}

//==============================================================================
FirmwareUpdateFlow::FirmwareUpdateFlow (MIDIMSGProcess& engine, FirmwareVerifyKey key, Callbacks c,
                                        FirmwareFileLoader::ReadFile read)
    : callbacks (std::move (c)),
      update (engine, std::move (key),
              FirmwareUpdate::Callbacks{[this]
                                        {
                                            if (running && callbacks.onBegin)
                                                callbacks.onBegin();
                                        },
                                        [this] (FirmwareUpdate::Ending e) { end (endingOf (e)); },
                                        [this] (const FirmwareUpdate::Progress& p)
                                        {
                                            if (callbacks.onProgress)
                                                callbacks.onProgress (p);
                                        },
                                        [this] { return !callbacks.windowOpen || callbacks.windowOpen(); }}),
      loader (engine.getManager().getScheduler(), std::move (read))
{
}

std::optional<FirmwareUpdateFlow::Ending> FirmwareUpdateFlow::judgeChoice (const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || !isRegularFile (file))
        return Ending::fileRefused;
    return std::nullopt;
}

void FirmwareUpdateFlow::request (const juce::File& file, std::optional<FirmwareFileStamp> stamp)
{
    requested = true;
    requestedFile = file;
    requestedStamp = std::move (stamp);
}

FirmwareUpdateFlow::Next FirmwareUpdateFlow::whenInUpdateMode() const noexcept
{
    if (!requested)
        return Next::showConnectedView;
    return requestedFile != juce::File() ? Next::startRequested : Next::queryReady;
}

FirmwareUpdateFlow::Next FirmwareUpdateFlow::whenReadyInUpdateMode() const noexcept
{
    return requestedFile == juce::File() ? Next::chooseFile : Next::startRequested;
}

void FirmwareUpdateFlow::start (const juce::File& file, std::optional<FirmwareFileStamp> stamp)
{
    running = true;
    update.beginLoad();
    // Dropped by every ending: a file read for an update that has ended is
    // never used.
    loader.load (file, std::move (stamp),
                 [this] (FirmwareFileProblem problem, FirmwareImage&& image)
                 { update.useLoadedFile (problem, std::move (image)); });
}

void FirmwareUpdateFlow::startRequested()
{
    if (!running)
        start (requestedFile, requestedStamp);
}

FirmwareUpdateFlow::State FirmwareUpdateFlow::getState() const noexcept
{
    if (running)
        return State::running;
    return requested ? State::requested : State::idle;
}

void FirmwareUpdateFlow::windowEnded (bool cancelled) { end (cancelled ? Ending::cancelled : Ending::finished); }

void FirmwareUpdateFlow::transferTimedOut() { end (Ending::timedOut); }

FirmwareUpdateFlow::Ending FirmwareUpdateFlow::endingOf (FirmwareUpdate::Ending e) noexcept
{
    switch (e)
    {
    case FirmwareUpdate::Ending::fileInvalid:
        return Ending::fileInvalid;
    case FirmwareUpdate::Ending::fileChanged:
        return Ending::fileChanged;
    case FirmwareUpdate::Ending::deviceNotFound:
        return Ending::deviceNotFound;
    case FirmwareUpdate::Ending::failed:
        return Ending::failed;
    case FirmwareUpdate::Ending::timedOut:
        return Ending::timedOut;
    case FirmwareUpdate::Ending::done:
        return Ending::done;
    case FirmwareUpdate::Ending::interrupted:
        return Ending::interrupted;
    case FirmwareUpdate::Ending::cutAtVerify:
        return Ending::cutAtVerify;
    }
    return Ending::failed;
}

void FirmwareUpdateFlow::end (Ending ending)
{
    if (!running)
        return;
    running = false;
    loader.drop();
    // The update has stopped by itself for every other ending; the window's
    // end leaves it mid-way.
    if (ending == Ending::finished || ending == Ending::cancelled)
        update.resetUpdateState();
    requested = false;
    requestedFile = juce::File();
    requestedStamp.reset();
    lastEnding = ending;
    if (callbacks.onEnded)
        callbacks.onEnded (ending);
}
