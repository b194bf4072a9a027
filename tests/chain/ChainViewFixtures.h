#pragma once

#include "chain/ChainFixtures.h"
#include "chain/ZDEffectChainView.h"
#include "effects/model/CatalogueXml.h"
#include "effects/model/DataManager.h"
#include "shell/ShellFixtures.h"

namespace chaintest
{
// Counts the chain view's layout events on the views' broadcaster.
struct LayoutEvents : ViewListener
{
    explicit LayoutEvents (ViewEvents& e) : events (e) { events.addListener (this); }
    ~LayoutEvents() override { events.removeListener (this); }
    void chainLayoutChanged() override { ++count; }

    ViewEvents& events;
    int count = 0;
};

// The chain view on a live device context connected to the simulated unit,
// the shipped catalogue (from the resources staged by the caller), dialogs the test answers and the editor screen's
// size for the view (750 x 205 at the UI scale in force when made), the
// views' broadcaster with its layout events counted. Module
// edits go into both the program's edit buffer and the unit's, so the two
// can be compared after every edit.
struct ChainViewRig : RoutingRig
{
    ChainViewRig()
    {
        for (int p = 0; p < 12; ++p)
            placeModule (p, p, -1, -1, false);
        setNodes (-1, -1);
    }

    // Module m at chain position p with a type, a code and its switch.
    void placeModule (int p, int m, int type, int code, bool on = true)
    {
        edit().set (PatchRecord::chainOrder.at (p), m);
        model.editBuffer.chainOrder[(size_t)p] = (std::int16_t)m;
        if (m < 0 || m >= 12)
            return;
        edit().set (PatchRecord::moduleType.at (m), type);
        edit().set (PatchRecord::algorithmCode.at (m), code);
        edit().set (PatchRecord::moduleOn.at (m), on ? 1 : 0);
        model.editBuffer.moduleType[(size_t)m] = (std::int16_t)type;
        model.editBuffer.algorithm[(size_t)m] = (std::uint32_t)code;
        model.editBuffer.moduleOn[(size_t)m] = on ? 1 : 0;
    }
    void setNodes (int split, int mixer)
    {
        edit().set (PatchRecord::splitPosition, split);
        edit().set (PatchRecord::mixerPosition, mixer);
        model.editBuffer.splitPosition = (std::int16_t)split;
        model.editBuffer.mixerPosition = (std::int16_t)mixer;
    }
    // Chain B's input source and chain A's output target, in both buffers.
    void setSerialRouting (int inputB, int outputA)
    {
        edit().set (PatchRecord::inputSource.at (1), inputB);
        edit().set (PatchRecord::outputTarget.at (0), outputA);
        model.editBuffer.inputSource[1] = (std::uint32_t)inputB;
        model.editBuffer.outputTarget[0] = (std::uint32_t)outputA;
    }
    // The node editor's fields in both buffers.
    void setNodeValues (int splitMode)
    {
        edit().set (PatchRecord::splitMode, splitMode);
        model.editBuffer.splitMode = (std::int16_t)splitMode;
        for (int p = 0; p < 25; ++p)
        {
            edit().setFloat (PatchRecord::splitParams.at (p), (float)p);
            edit().setFloat (PatchRecord::mixerParams.at (p), (float)p);
            model.editBuffer.splitParams[(size_t)p] = model.editBuffer.mixerParams[(size_t)p] =
                simunit::floatBits ((float)p);
        }
    }
    // The chain's make-up, nodes, routing ends and node values match the
    // unit's copy.
    void expectChainMatchesUnit()
    {
        const auto& u = model.editBuffer;
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ (edit().get (PatchRecord::chainOrder.at (k)), u.chainOrder[(size_t)k]) << "position " << k;
        EXPECT_EQ (edit().get (PatchRecord::splitPosition), u.splitPosition);
        EXPECT_EQ (edit().get (PatchRecord::mixerPosition), u.mixerPosition);
        EXPECT_EQ ((std::uint32_t)edit().get (PatchRecord::inputSource.at (1)), u.inputSource[1]);
        EXPECT_EQ ((std::uint32_t)edit().get (PatchRecord::outputTarget.at (0)), u.outputTarget[0]);
        EXPECT_EQ (edit().get (PatchRecord::splitMode), u.splitMode);
        for (int p = 0; p < 25; ++p)
        {
            EXPECT_EQ ((std::uint32_t)edit().get (PatchRecord::splitParams.at (p)), u.splitParams[(size_t)p]) << p;
            EXPECT_EQ ((std::uint32_t)edit().get (PatchRecord::mixerParams.at (p)), u.mixerParams[(size_t)p]) << p;
        }
    }
    int firstCode (int type) const { return catalogue.getModel (type)->algorithms[0]->code; }

    // A full chain of twelve categories, a user IR on A5 (user IR 4, named
    // "Studio Cab"), the split on node position 3 and the mixer on 6.
    void fillFullChain()
    {
        const int types[] = {0, 3, 4, 6, 7, 8, 9, 10, 11, 1, 2, 15};
        for (int p = 0; p < 12; ++p)
            placeModule (p, p, types[p], types[p] == 7 ? 0x0A100000 + 4 : firstCode (types[p]), p != 9);
        irs.rename (34, "Studio Cab");
        setNodes (2, 5);
    }

    std::unique_ptr<ZDEffectChainView> makeView()
    {
        auto v = std::make_unique<ZDEffectChainView> (device, dialogs, catalogue, viewEvents);
        v->setSize (scaled (750), scaled (205));
        return v;
    }

    // The frames the unit received: "01000A00 raw: 00 00 00 03",
    // "00005500: 00 06" (decoded by its own reader).
    juce::StringArray frames() const
    {
        juce::StringArray out;
        for (const auto& r : unit.receivedFrames())
            out.add (testsupport::hexCode (r.frame.command).toUpperCase() +
                     (r.frame.format == simunit::formatRaw ? " raw: " : ": ") +
                     testsupport::hexBytes (r.frame.payload, " "));
        return out;
    }

    const DataManager catalogue{catalogue::dataFile ("algorithm.xml")};
    shelltest::RecordingDialogs dialogs;
    // The editor screen's broadcaster, shared by the views a test makes.
    ViewEvents viewEvents;
    LayoutEvents layoutEvents{viewEvents};
};

// The rig with the staged resources of its own (tests that stage nothing else).
struct StagedChainViewRig : testsupport::ScopedStagedResources, ChainViewRig
{
};

// The chain view on a full chain, serial, against the simulated unit, as the
// drag tests start it: what the unit and the listeners heard so far cleared.
// Positions are those of a 750 x 205 view at scale 1.
struct DragRig : StagedChainViewRig
{
    DragRig()
    {
        fillFullChain();
        setSerialRouting (0, 0);
        setNodeValues (0);
        view = makeView();
        view->currentPresetUpdated();
        unit.clearLog();
        heard.events.clear();
        layoutEvents.count = 0;
    }
    // Sends what was asked and lets the unit's answers come back.
    juce::StringArray sent()
    {
        deliver();
        return frames();
    }
    int modules (int p) const { return view->getCells()[p]->getModule(); }

    std::unique_ptr<ZDEffectChainView> view;
};

// The skin walk's and the window test's chain screen: the view on a full
// chain with a user IR, a split and a mixer, on the editor's background.
struct ChainViewScreen : juce::Component
{
    ChainViewScreen()
    {
        rig.fillFullChain();
        view = rig.makeView();
        view->currentPresetUpdated();
        for (int i = 0; i < 4; ++i)
            view->levelMeter (i)->setLevel (0.2f + 0.2f * (float)i);
        view->cellClicked (view->getCells()[4]);
        addAndMakeVisible (*view);
        setSize (view->getWidth() + scaled (20), view->getHeight() + scaled (20));
    }
    void resized() override { view->setTopLeftPosition (scaled (10), scaled (10)); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff292724)); }

    ChainViewRig rig;
    std::unique_ptr<ZDEffectChainView> view;
};
// The chain view on a screen of the editor's size, its node buttons opening
// the node editor over the whole screen; opened for `node` when asked.
struct NodeEditorScreen : juce::Component
{
    explicit NodeEditorScreen (ZDEffectChainView_NodeType node = NODE_NONE)
    {
        rig.fillFullChain();
        rig.setSerialRouting (0, 0);
        rig.setNodeValues (1);
        auto& e = rig.edit();
        auto& u = rig.model.editBuffer;
        const float split[] = {80, -10, 65, 20}, mixer[] = {90, -20, 75, 15, 1, 50, 0};
        for (int p = 0; p < 4; ++p)
        {
            e.setFloat (PatchRecord::splitParams.at (p), split[p]);
            u.splitParams[(size_t)p] = simunit::floatBits (split[p]);
        }
        for (int p = 0; p < 7; ++p)
        {
            e.setFloat (PatchRecord::mixerParams.at (p), mixer[p]);
            u.mixerParams[(size_t)p] = simunit::floatBits (mixer[p]);
        }
        view = rig.makeView();
        view->currentPresetUpdated();
        view->setOnNodeDoubleClicked ([this] (ZDEffectChainViewImageButton* b)
                                      { view->showNodeAdjustWindow (b, *this); });
        addAndMakeVisible (*view);
        setSize (scaled (1020), scaled (600));
        if (node != NODE_NONE)
            view->showNodeAdjustWindow (view->nodeButton (node == NODE_SPLIT ? 2 : 5), *this);
    }
    void resized() override
    {
        view->setTopLeftPosition (scaled (135), scaled (330));
        if (auto* w = view->getNodeAdjustWindow(); w != nullptr && w->getParentComponent() == this)
            w->setBounds (getLocalBounds());
    }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff292724)); }

    ChainViewRig rig;
    std::unique_ptr<ZDEffectChainView> view;
};
} // namespace chaintest
