#pragma once

#include "app/MainComponent.h"
#include "devapp/DevUnit.h"
#include "shell/GetPresetsThread.h"
#include "shell/ShellFixtures.h"
#include "update/ProgressThread.h"

#include <gtest/gtest.h>

#include <set>

namespace devapp
{
// How far a road over the development unit's paced link has come, as the
// unit and the program's progress windows show it. Only what was never
// there before is a step: a message sent again, alone or in turn with
// others (a handshake, a request repeated while the unit is silent), or a
// window's text shown again, is none. After each of the unit's restarts the
// road starts anew.
class RoadProgress
{
public:
    RoadProgress (const DevUnit& d, const MainComponent& m) : dev (d), main (m) {}

    // Looks again: whether anything new has come since the last look.
    bool movedOn()
    {
        using Step = simunit::SimFirmwareUpdate::Step;
        const auto& unit = dev.unit;
        const juce::String road = "after " + juce::String (unit.restarts()) + " restarts: ";
        bool moved = false;
        const auto add = [&] (const juce::String& fact) { moved = seen.insert (road + fact).second || moved; };
        const auto frames = unit.receivedFrames();
        // A log cleared by the test is read again from its start.
        if (framesRead > frames.size())
            framesRead = 0;
        for (; framesRead < frames.size(); ++framesRead)
        {
            const auto& frame = frames[framesRead].frame;
            add ("frame " + juce::String::toHexString ((juce::int64)frame.command) + " " +
                 juce::String::toHexString (frame.payload.data(), (int)frame.payload.size(), 0));
        }
        // The update's messages are no frames: what the unit made of them.
        const auto& update = unit.updateMode;
        add ("packets taken " + juce::String (update.packetsAccepted()));
        for (auto step : {Step::query, Step::sectionStart, Step::metadata, Step::packet, Step::sectionEnd,
                          Step::deviceData, Step::verify})
            if (update.received (step) > 0)
                add ("update message " + juce::String ((int)step));
        for (const int section : update.sectionsOpened())
            add ("section opened " + juce::String (section));
        add ("sections taken " + juce::String ((int)update.sections().size()));
        add (update.verified() ? "verified" : "not verified");
        if (const auto* window = main.getTransferWindow())
            add ("transfer window " + window->getMessage() + " at " + juce::String (window->currentProgress()));
        if (const auto* window = main.getProgressWindow())
            add ("update window " + window->getStatusText());
        return moved;
    }

private:
    const DevUnit& dev;
    const MainComponent& main;
    std::set<juce::String> seen;
    size_t framesRead = 0;
};

// The alerts on the screen, each as "TITLE. MESSAGE" on one line; the
// progress windows, told apart, are left out.
inline juce::StringArray alertsOnScreen (const MainComponent& main)
{
    const auto* transfer = main.getTransferWindow();
    const auto* update = main.getProgressWindow();
    juce::StringArray alerts;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i));
            alert != nullptr && alert->isShowing() && (transfer == nullptr || alert != transfer->getAlertWindow()) &&
            (update == nullptr || alert != update->getAlertWindow()))
            alerts.add (alert->getDescription().replace ("\n", " "));
    return alerts;
}

// Where the road stood: the progress windows' text, the update messages
// the unit took and every alert seen.
inline juce::String whereTheRoadStood (const DevUnit& dev, const MainComponent& main,
                                       const juce::StringArray& alertsSeen, const shelltest::RecordingDialogs* dialogs)
{
    using Step = simunit::SimFirmwareUpdate::Step;
    const auto& unit = dev.unit;
    juce::String text;
    text << "the update window: ";
    if (const auto* window = main.getProgressWindow())
        text << "\"" << window->getStatusText().replace ("\n", " ") << "\"\n";
    else
        text << "none\n";
    text << "the transfer window: ";
    if (const auto* window = main.getTransferWindow())
        text << "\"" << window->getTitle() << ": " << window->getMessage() << "\" at " << window->currentProgress()
             << "\n";
    else
        text << "none\n";
    const auto frames = unit.receivedFrames();
    text << "the unit: " << (unit.isPluggedIn() ? "plugged in" : "away") << ", mode " << unit.mode << ", restarts "
         << unit.restarts() << ", frames received " << (int)frames.size() << ", the last:";
    for (size_t i = frames.size() - juce::jmin<size_t> (frames.size(), 6); i < frames.size(); ++i)
        text << " " << juce::String::toHexString ((juce::int64)frames[i].frame.command);
    text << "\n";
    text << "the update's packets: " << unit.updateMode.received (Step::packet) << " sent, "
         << unit.updateMode.packetsAccepted() << " taken; queries " << unit.updateMode.received (Step::query)
         << ", sections opened " << unit.updateMode.received (Step::sectionStart) << ", ended "
         << unit.updateMode.received (Step::sectionEnd) << ", verify " << unit.updateMode.received (Step::verify)
         << (unit.updateMode.verified() ? " (verified)" : "") << "\n";
    text << "alerts seen on the screen:";
    for (const auto& alert : alertsSeen)
        text << "\n  " << alert;
    text << (alertsSeen.isEmpty() ? " none\n" : "\n");
    if (dialogs != nullptr)
    {
        text << "alerts and questions asked:";
        for (const auto& asked : dialogs->shown)
            text << "\n  " << asked.replace ("\n", " ");
        text << (dialogs->shown.isEmpty() ? " none\n" : "\n");
    }
    return text;
}

// How long a wait on a road takes at most, however it moves: a road that
// keeps moving and never arrives fails too. Many times what the longest
// road takes on a busy machine.
constexpr int roadTotalMs = 6 * testsupport::patientMs;

// Runs the message loop until `arrived` holds, for as long as the road over
// the paced link moves, however slowly a busy machine runs it. It fails once
// nothing new has come for `stillMs`, or after `totalMs` in all, saying
// where the road stood.
inline testing::AssertionResult roadEnds (const DevUnit& dev, const MainComponent& main,
                                          const std::function<bool()>& arrived,
                                          const shelltest::RecordingDialogs* dialogs = nullptr,
                                          int stillMs = testsupport::patientMs, int totalMs = roadTotalMs)
{
    const auto started = juce::Time::getMillisecondCounter();
    auto lastMoved = started;
    RoadProgress progress (dev, main);
    progress.movedOn();
    juce::StringArray alertsSeen;
    for (;;)
    {
        if (testsupport::pumpUntil (arrived, 100))
            return testing::AssertionSuccess();
        for (const auto& alert : alertsOnScreen (main))
            alertsSeen.addIfNotAlreadyThere (alert);
        const auto now = juce::Time::getMillisecondCounter();
        if (progress.movedOn())
            lastMoved = now;
        else if (now - lastMoved > (juce::uint32)stillMs)
            return testing::AssertionFailure()
                   << "the road brought nothing new for " << stillMs << " ms, " << (now - started)
                   << " ms after the wait began; " << whereTheRoadStood (dev, main, alertsSeen, dialogs);
        if (now - started > (juce::uint32)totalMs)
            return testing::AssertionFailure()
                   << "the road has not arrived in " << totalMs << " ms, moving all the while; "
                   << whereTheRoadStood (dev, main, alertsSeen, dialogs);
    }
}
} // namespace devapp
