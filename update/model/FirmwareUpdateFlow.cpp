#include "update/model/FirmwareUpdateFlow.h"

#include "constants/RegularFile.h"
#include "device/engine/ConnectionCommands.h"

#include <utility>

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
FirmwareUpdateFlow::FirmwareUpdateFlow (MIDIMSGProcess& e, FirmwareVerifyKey key, Callbacks c)
    : engine (e), callbacks (std::move (c)),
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
                                        [this] { return !callbacks.windowOpen || callbacks.windowOpen(); }})
{
    engine.addListener (this);
}

FirmwareUpdateFlow::~FirmwareUpdateFlow() { engine.removeListener (this); }

std::optional<FirmwareUpdateFlow::Ending> FirmwareUpdateFlow::judgeChoice (const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || !isRegularFile (file))
        return Ending::fileRefused;
    return std::nullopt;
}

void FirmwareUpdateFlow::request (const juce::File& file, std::shared_ptr<const FirmwareRead> read)
{
    requested = true;
    // Asked in update mode, the unit is there already.
    unitBack = engine.deviceMode() == 0;
    requestedFile = file;
    requestedRead = std::move (read);
}

void FirmwareUpdateFlow::deviceStateChanged (int mode)
{
    if (requested && mode == 0)
        unitBack = true;
}

void FirmwareUpdateFlow::deviceDisconnected()
{
    // A unit back later is asked anew.
    readinessOpen = false;
    // While the choice is read the update has not told the unit anything:
    // the loss is the flow's to tell.
    if (reading)
        return end (Ending::interrupted);
    // A running update's loss is its own; before the unit is back, the loss
    // is its restart into its update mode.
    if (requested && unitBack && !running)
        forgetRequest (Ending::interrupted);
}

FirmwareUpdateFlow::Next FirmwareUpdateFlow::whenInUpdateMode() const noexcept
{
    if (!requested)
        return Next::showConnectedView;
    return requestedFile != juce::File() ? Next::startRequested : Next::queryReady;
}

FirmwareUpdateFlow::Next FirmwareUpdateFlow::whenReadyInUpdateMode() const noexcept
{
    // The readiness query is repeated until answered: a late answer comes
    // twice, also after its chooser was closed or its file refused.
    if (choosing || running)
        return Next::nothing;
    if (requestedFile != juce::File())
        return Next::startRequested;
    return readinessOpen ? Next::chooseFile : Next::nothing;
}

void FirmwareUpdateFlow::start (const juce::File& file, std::shared_ptr<const FirmwareRead> read)
{
    // FirmwareUpdate::start would reset the update under way; the open
    // chooser's choice would find one running.
    if (running || choosing)
        return;
    running = true;
    run (file, std::move (read));
}

void FirmwareUpdateFlow::run (const juce::File& file, std::shared_ptr<const FirmwareRead> read)
{
    if (read == nullptr)
        return update.start (FirmwareFileProblem::unreadable, nullptr);
    // The user saw what the read found: a file written since is told, not
    // sent unseen or read again behind the user's back.
    const auto problem = read->identity && !read->isStill (file) ? FirmwareFileProblem::changed : read->problem;
    update.start (problem, read->image);
}

void FirmwareUpdateFlow::startRequested()
{
    if (requested)
        start (requestedFile, requestedRead);
}

void FirmwareUpdateFlow::choiceOpened()
{
    readinessOpen = false;
    if (!running)
        choosing = true;
}

void FirmwareUpdateFlow::choiceDropped() { choosing = false; }

void FirmwareUpdateFlow::fileChosen (const juce::File& file)
{
    choosing = false;
    if (running)
        return;
    running = true;
    reading = true;
    chosenFile = file;
}

void FirmwareUpdateFlow::fileRead (std::shared_ptr<const FirmwareRead> read)
{
    // Ended while it was read: nothing starts.
    if (!reading)
        return;
    reading = false;
    run (std::exchange (chosenFile, juce::File()), std::move (read));
}

FirmwareUpdateFlow::State FirmwareUpdateFlow::getState() const noexcept
{
    if (running)
        return State::running;
    if (choosing)
        return State::choosing;
    return requested ? State::requested : State::idle;
}

void FirmwareUpdateFlow::windowEnded (bool cancelled) { end (cancelled ? Ending::cancelled : Ending::finished); }

void FirmwareUpdateFlow::transferTimedOut() { end (Ending::timedOut); }

bool FirmwareUpdateFlow::givenUp (int command)
{
    // The readiness query is no part of a running update.
    if (!ConnectionCommands::isQueryReady (command))
    {
        transferTimedOut();
        return false;
    }
    // A question left open by an update started since is the update's.
    const bool open = std::exchange (readinessOpen, false);
    return open && !running && !choosing;
}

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
    reading = false;
    chosenFile = juce::File();
    // The update has stopped by itself for every other ending; the window's
    // end leaves it mid-way.
    if (ending == Ending::finished || ending == Ending::cancelled)
        update.resetUpdateState();
    forgetRequest (ending);
}

void FirmwareUpdateFlow::forgetRequest (Ending ending)
{
    requested = false;
    unitBack = false;
    requestedFile = juce::File();
    requestedRead = nullptr;
    lastEnding = ending;
    if (callbacks.onEnded)
        callbacks.onEnded (ending);
}
