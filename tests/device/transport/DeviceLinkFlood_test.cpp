// The simulated unit floods the host from its own thread while the ports
// close and reopen and listeners come and go. Built alone for the
// ThreadSanitizer run; a bounded, seeded run in the ordinary one too.
#include "simunit/DeviceLinkRig.h"
#include "support/EventRecorder.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <limits>
#include <memory>
#include <thread>

using simunit::DeviceLinkRig;
using testsupport::EventRecorder;

namespace
{
struct DeliveryCount : public MIDIMessageListener
{
    void messageReceived (const juce::MidiMessage&) override { ++messages; }
    void connectionEvent (ConnectionEvent) override {}
    int messages = 0;
};

void floodWhileTheHostChurns (std::uint32_t seed, int steps, int messagesPerFlood)
{
    DeviceLinkRig rig;
    rig.unit.ignoreRequest (CMD_TEMPLATE_NAMES);
    rig.connect();
    ASSERT_TRUE (rig.manager.isCanSendUserMsg());

    DeliveryCount delivered;
    rig.manager.addMessageListener (&delivered);
    juce::Random random ((juce::int64)seed);
    std::vector<std::unique_ptr<testsupport::EventRecorder>> listeners;
    int reopenings = 0;

    int floods = 1;
    rig.unit.startFlood (seed, messagesPerFlood);
    for (int step = 0; step < steps; ++step)
    {
        // Keep the unit's thread busy for the whole run.
        if (rig.unit.floodMessagesDelivered() == floods * messagesPerFlood)
            rig.unit.startFlood (seed + (std::uint32_t)floods++, messagesPerFlood);

        switch (random.nextInt (8))
        {
        case 0:
            rig.unit.unplug();
            break;
        case 1:
            if (!rig.unit.isPluggedIn())
                ++reopenings;
            rig.unit.plugIn();
            break;
        case 2:
            rig.engine.handleDeviceDisconnected();
            break;
        case 3:
            listeners.push_back (std::make_unique<testsupport::EventRecorder> (rig.engine));
            break;
        case 4:
            if (!listeners.empty())
                listeners.erase (listeners.begin() + random.nextInt ((int)listeners.size()));
            break;
        case 5:
            rig.engine.sendRequest (CMD_TEMPLATE_NAMES, SysEx::idx4 (random.nextInt (10)));
            break;
        default:
            rig.clock.advance (random.nextInt (30) * 20);
            break;
        }
        rig.clock.runPending();
    }
    ASSERT_TRUE (rig.unit.waitForFlood());
    rig.clock.advance (30 * MIDIManager::tickIntervalMs);

    EXPECT_EQ (rig.unit.floodMessagesDelivered(), floods * messagesPerFlood);
    EXPECT_TRUE (rig.unit.failures().empty());
    EXPECT_GT (reopenings, 0);
    EXPECT_GT (delivered.messages, 0);
    std::printf ("seed %u: %d floods, %d reopenings, %d messages delivered\n", seed, floods, reopenings,
                 delivered.messages);
    rig.manager.removeMessageListener (&delivered);
}
} // namespace

TEST (DeviceLinkFlood, FramesFromTheUnitsThreadMeetPortChurnAndListenerChurn)
{
    for (const std::uint32_t seed : {11u, 2027u, 90210u})
        floodWhileTheHostChurns (seed, 3000, 500);
}

// A flood held at a message (the host's input never returns) fails the wait
// for it, named, once it has delivered nothing for the wait's limit.
TEST (DeviceLinkFlood, AWaitForAFloodThatStallsFailsNamingIt)
{
    ManualScheduler clock;
    simunit::SimulatedUnit unit (clock);
    unit.plugIn();
    juce::WaitableEvent released;
    std::atomic<bool> held{false};
    auto input = unit.openInput (unit.unitInputIdentifier(),
                                 [&] (const juce::String&, const juce::MidiMessage&)
                                 {
                                     if (!held.exchange (true))
                                         released.wait (testsupport::patientMs);
                                 });
    input->start();
    unit.startFlood (7, 100);
    bool ended = true;
    EXPECT_NONFATAL_FAILURE (ended = unit.waitForFlood (100),
                             "the simulated unit's flood has delivered nothing in 100 ms");
    EXPECT_FALSE (ended);
    // Let go, it delivers the rest and ends.
    released.signal();
    EXPECT_TRUE (unit.waitForFlood());
    EXPECT_EQ (unit.floodMessagesDelivered(), 100);
    input = nullptr;
}

// A unit that goes mid-flood stops it at its next message, whatever it had
// left to send: its end does not wait for the rest.
TEST (DeviceLinkFlood, TheUnitsEndStopsItsFlood)
{
    ManualScheduler clock;
    auto unit = std::make_unique<simunit::SimulatedUnit> (clock);
    unit->startFlood (7, std::numeric_limits<int>::max());
    ASSERT_TRUE (testsupport::awaitWithin (
        "the flood has not started",
        [&unit] (int ms)
        {
            const auto until = juce::Time::getMillisecondCounter() + (juce::uint32)ms;
            while (unit->floodMessagesDelivered() == 0 && juce::Time::getMillisecondCounter() < until)
                std::this_thread::yield();
            return unit->floodMessagesDelivered() > 0;
        }));
    const auto started = juce::Time::getMillisecondCounter();
    unit = nullptr;
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, (juce::uint32)testsupport::patientMs / 2);
}
