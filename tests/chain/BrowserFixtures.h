#pragma once

#include "chain/ChainViewFixtures.h"
#include "chain/ZDEffectClassifyView.h"
#include "constants/AppConstants.h"
#include "effects/model/DescriptionModel.h"

namespace chaintest
{
constexpr int dlyType = 10, drvType = 3, irType = 7;

// The effect browser on the chain view's rig, wired as the editor screen
// wires it: a delay (Analog Delay M) on A1 and selected, a DRV on A2 and user
// IR 4 on A5.
struct BrowserRig : ChainViewRig
{
    BrowserRig()
    {
        placeModule (0, 0, dlyType, firstCode (dlyType)); // Analog Delay M
        placeModule (1, 1, drvType, firstCode (drvType));
        placeModule (4, 4, irType, 0x0A100000 + 4);
        chain = makeView();
        chain->currentPresetUpdated();
        chain->cellClicked (chain->getCells()[0]);
        browser = std::make_unique<ZDEffectClassifyView> (device, catalogue, &descriptions, viewEvents);
        browser->addChoiceListener (chain.get());
        for (auto* cell : chain->getCells())
            cell->addListener (browser.get());
        browser->setSize (scaled (789), scaled (240));
        unit.clearLog();
    }
    ~BrowserRig()
    {
        browser = nullptr;
        chain = nullptr;
    }

    // Clicks a cell as the chain view's own click does: the chain view
    // selects it, then the browser follows.
    void click (int position)
    {
        chain->cellClicked (chain->getCells()[position]);
        browser->cellClicked (chain->getCells()[position]);
        deliver();
    }
    void setStates (int value)
    {
        for (auto* c : catalogue.effectModels)
            for (auto* a : c->algorithms)
                a->state = value;
    }
    const ZDKnob* knob (int id) const
    {
        for (auto* k : browser->getNormalView().getWidgets()->getKnobs())
            if (k->getParamId() == id)
                return k;
        return nullptr;
    }
    ZDSwitch* sw (int id) const
    {
        for (auto* s : browser->getNormalView().getWidgets()->getSwitches())
            if ((int)s->getProperties()[AppConstants::PARAM_ID] == id)
                return s;
        return nullptr;
    }

    const DescriptionModel descriptions{catalogue::dataFile ("description.xml")};
    std::unique_ptr<ZDEffectChainView> chain;
    std::unique_ptr<ZDEffectClassifyView> browser;
};

// The rig with the staged resources of its own (tests that stage nothing else).
struct StagedBrowserRig : testsupport::ScopedStagedResources, BrowserRig
{
};

// The skin walk's browser: the delay with its sync switch on, or the IR
// category listed with a named user IR chosen; with unknownAlgorithm, a
// patch change has left A1 an IR module with a code the catalogue lacks.
struct BrowserScreen : juce::Component
{
    explicit BrowserScreen (bool irListed, bool unknownAlgorithm = false)
    {
        auto& b = *rig.browser;
        rig.setStates (0);
        b.dspUsageChanged (60);
        rig.chain->dspUsageChanged (60);
        if (irListed)
        {
            rig.irs.rename (34, "Studio Cab");
            rig.click (4);
            b.getAlgorithmList().selectRow (34);
        }
        else
            rig.sw (4)->setToggleState (true, juce::sendNotificationSync);
        rig.deliver();
        if (unknownAlgorithm)
        {
            rig.placeModule (0, 0, irType, 0x7000B);
            b.syncToSelectedSlot();
        }
        addAndMakeVisible (b);
        setSize (b.getWidth() + scaled (20), b.getHeight() + scaled (20));
    }
    void resized() override { rig.browser->setTopLeftPosition (scaled (10), scaled (10)); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff292724)); }

    BrowserRig rig;
};
} // namespace chaintest
