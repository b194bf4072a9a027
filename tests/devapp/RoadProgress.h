#pragma once

#include "app/MainComponent.h"
#include "devapp/DevUnit.h"
#include "shell/GetPresetsThread.h"
#include "shell/ShellFixtures.h"
#include "update/ProgressThread.h"

#include <gtest/gtest.h>

namespace devapp
{
// How far a road over the development unit's paced link has come, as the
// unit and the program's progress windows show it. A repeated message (a
// handshake or a request sent again while the unit is silent) is no step.
inline juce::String roadProgress (const DevUnit& dev, const MainComponent& main)
{
    using Step = simunit::SimFirmwareUpdate::Step;
    const auto& unit = dev.unit;
    const auto frames = unit.receivedFrames();
    int steps = 0;
    for (size_t i = 0; i < frames.size(); ++i)
        if (i == 0 || frames[i].frame.command != frames[i - 1].frame.command ||
            frames[i].frame.payload != frames[i - 1].frame.payload)
            ++steps;
    juce::String progress;
    progress << unit.restarts() << " " << steps << " " << unit.updateMode.packetsAccepted();
    for (auto step :
         {Step::query, Step::sectionStart, Step::metadata, Step::sectionEnd, Step::deviceData, Step::verify})
        progress << " " << unit.updateMode.received (step);
    if (const auto* window = main.getTransferWindow())
        progress << " " << window->getMessage() << " " << window->currentProgress();
    if (const auto* window = main.getProgressWindow())
        progress << " " << window->getStatusText();
    return progress;
}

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
    text << "the unit: " << (unit.isPluggedIn() ? "plugged in" : "away") << ", mode " << unit.mode << ", restarts "
         << unit.restarts() << ", frames received " << (int)unit.receivedFrames().size() << "\n";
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

// Runs the message loop until `arrived` holds, for as long as the road over
// the paced link moves, however slowly a busy machine runs it. It fails
// only once nothing has moved for `stillMs`, saying where the road stood.
inline testing::AssertionResult roadEnds (const DevUnit& dev, const MainComponent& main,
                                          const std::function<bool()>& arrived,
                                          const shelltest::RecordingDialogs* dialogs = nullptr,
                                          int stillMs = testsupport::patientMs)
{
    const auto started = juce::Time::getMillisecondCounter();
    auto lastMoved = started;
    auto last = roadProgress (dev, main);
    juce::StringArray alertsSeen;
    for (;;)
    {
        if (testsupport::pumpUntil (arrived, 100))
            return testing::AssertionSuccess();
        for (const auto& alert : alertsOnScreen (main))
            alertsSeen.addIfNotAlreadyThere (alert);
        const auto now = juce::Time::getMillisecondCounter();
        if (const auto progress = roadProgress (dev, main); progress != last)
        {
            last = progress;
            lastMoved = now;
        }
        else if (now - lastMoved > (juce::uint32)stillMs)
        {
            return testing::AssertionFailure()
                   << "the road stood still for " << stillMs << " ms, " << (now - started)
                   << " ms after the wait began; " << whereTheRoadStood (dev, main, alertsSeen, dialogs);
        }
    }
}
} // namespace devapp
