#include "device/context/DeviceContext.h"
#include "simunit/LoopbackTransport.h"
#include "support/ShellStandIn.h"

#include <gtest/gtest.h>

namespace
{
struct ContextRig
{
    ManualScheduler clock;
    simunit::LoopbackTransport transport;
    testsupport::ShellStandIn shell{clock};
    DeviceContext device{transport, clock, &shell};
};

} // namespace

// The parts a view is handed are the ones the graph works on: the link
// writes the context's own stores.
TEST (DeviceContext, TheLinkWorksOnTheContextsOwnStores)
{
    ContextRig rig;
    auto stores = rig.device.getStores();
    EXPECT_EQ (&rig.device.getLink().stores.presets, &rig.device.getPresets());
    EXPECT_EQ (&rig.device.getLink().stores.globals, &rig.device.getGlobals());
    EXPECT_EQ (&rig.device.getLink().stores.irs, &rig.device.getIRs());
    EXPECT_EQ (&stores.presets, &rig.device.getPresets());
    EXPECT_EQ (&rig.device.getEngine().getManager(), &rig.device.getManager());
}

TEST (DeviceContext, AResetClearsTheWholeGraphInPlace)
{
    ContextRig rig;
    auto& presets = rig.device.getPresets();
    auto* firstPatch = &presets.getPatch (0);
    auto* engine = &rig.device.getEngine();

    presets.getPatch (7).setDataLoaded (true);
    presets.makeCurrent (7);
    presets.setRequestedPatch (9);
    rig.device.getLink().requests.markTemplateApplied();
    rig.device.getGlobals().getGlobalRecord().set (GlobalRecord::currentPatch, 12);
    rig.device.getIRs().rename (40, "Changed");
    rig.device.getEngine().setTransmissionState (TRANSMISSION_RECEIVING, TRANSMISSION_PATCH_DATA, false);
    bool postedRan = false;
    rig.device.getEngine().post ([&postedRan] { postedRan = true; });
    rig.device.getLink().jobs.fetch().start ({3, 4});

    rig.device.reset();
    rig.clock.runPending();
    EXPECT_FALSE (postedRan); // nothing of before the reset runs after it
    EXPECT_FALSE (rig.device.getLink().jobs.fetch().active());
    EXPECT_TRUE (rig.device.getLink().requests.quietNextPatchDownload()); // as the road starts

    // The same stores, as just built.
    EXPECT_EQ (&presets.getPatch (0), firstPatch);
    EXPECT_EQ (&rig.device.getEngine(), engine);
    EXPECT_FALSE (presets.getPatch (7).isDataLoaded());
    EXPECT_EQ (presets.getCurrentPatch(), 0);
    EXPECT_EQ (presets.getRequestedPatch(), -1);
    EXPECT_FALSE (rig.device.getLink().requests.templateApplied());
    EXPECT_EQ (rig.device.getGlobals().getGlobalRecord(), GlobalRecord());
    EXPECT_EQ (rig.device.getIRs().getName (40), ZDIRManager::defaultName (40));
    EXPECT_EQ (rig.device.getEngine().transmissionState(), TRANSMISSION_IDLE);
    EXPECT_EQ (rig.device.getEngine().handshakeState(), HandshakeState::waiting);

    // The new manager finds and opens the port on its first tick.
    rig.clock.advance (MIDIManager::tickIntervalMs);
    EXPECT_TRUE (rig.transport.isOpen());
}
