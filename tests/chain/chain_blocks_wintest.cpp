#include "chain/ChainFixtures.h"
#include "chain/ZDLevelMeter.h"
#include "chain/model/LevelMeterFrames.h"
#include "widgets/PictureLoader.h"

using chaintest::RoutingRig;

namespace
{
// A meter that counts its paints.
struct CountingMeter : ZDLevelMeter
{
    void paint (juce::Graphics& g) override
    {
        ++paints;
        ZDLevelMeter::paint (g);
    }
    std::atomic<int> paints{0};
};

// The chain view's part for this test: the four routing blocks at the ends
// of the two rows, the four meters beside "IN" and "OUT", the meters fed
// from the unit's level reports.
struct RoutingPanel : juce::Component, MIDIListener
{
    explicit RoutingPanel (MIDIMSGProcess& e) : engine (e)
    {
        const int types[] = {0, 1, 2, 1};
        for (int i = 0; i < 4; ++i)
            addAndMakeVisible (blocks.add (new ZDInputOutputView (types[i], i)));
        for (int i = 0; i < 4; ++i)
            addAndMakeVisible (meters.add (new CountingMeter()));
        for (auto* text : {"IN", "OUT"})
        {
            auto* label = labels.add (new juce::Label ({}, text));
            label->setColour (juce::Label::textColourId, juce::Colour (0xff96897d));
            label->setFont (juce::Font (11.0f, juce::Font::bold));
            addAndMakeVisible (label);
        }
        engine.addListener (this);
        setSize (600, 200);
    }
    ~RoutingPanel() override { engine.removeListener (this); }

    void chainNodeValueChanged (int which, short value) override
    {
        if (juce::isPositiveAndBelow (which, meters.size()))
            meters[which]->level = LevelMeterFrames::levelFor (value);
    }
    void deviceDisconnected() override
    {
        for (auto* m : meters)
            m->level = 0.0f;
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff292724));
        g.setColour (juce::Colour (0xffd9b776));
        g.drawHorizontalLine (50, 140.0f, 460.0f);
        g.drawHorizontalLine (150, 140.0f, 460.0f);
    }
    void resized() override
    {
        blocks[0]->setBounds (10, 10, 130, 80);
        blocks[1]->setBounds (460, 10, 130, 80);
        blocks[2]->setBounds (10, 131, 130, 38);
        blocks[3]->setBounds (460, 110, 130, 80);
        labels[0]->setBounds (150, 84, 30, 24);
        labels[1]->setBounds (420, 84, 36, 24);
        meters[0]->setBounds (180, 86, 97, 9);
        meters[1]->setBounds (180, 98, 97, 9);
        meters[2]->setBounds (320, 86, 97, 9);
        meters[3]->setBounds (320, 98, 97, 9);
    }

    MIDIMSGProcess& engine;
    juce::OwnedArray<ZDInputOutputView> blocks;
    juce::OwnedArray<CountingMeter> meters;
    juce::OwnedArray<juce::Label> labels;
};

juce::JUCEApplicationBase* noApplication() { return nullptr; }

// Counted as a standalone app, JUCE installs its X error handlers, which
// report the virtual display's missing window-manager atoms and go on.
struct StandaloneScope
{
    StandaloneScope() { juce::JUCEApplicationBase::createInstance = &noApplication; }
    ~StandaloneScope() { juce::JUCEApplicationBase::createInstance = nullptr; }
};

void saveScreenshot (juce::Component& c, const juce::String& name)
{
    const auto image = c.createComponentSnapshot (c.getLocalBounds());
    auto file = testsupport::binaryDir().getChildFile ("screenshots").getChildFile (name + ".png");
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

int totalPaints (RoutingPanel& panel)
{
    int n = 0;
    for (auto* m : panel.meters)
        n += m->paints.load();
    return n;
}

void resetPaints (RoutingPanel& panel)
{
    for (auto* m : panel.meters)
        m->paints = 0;
}
} // namespace

TEST (ChainBlocksWindow, FourBlocksAndFourMetersDrivenByTheUnit)
{
    StandaloneScope standalone;
    const testsupport::ScopedStagedResources staged;
    juce::ImageCache::releaseUnusedImages();
    clearMissingPictures();
    RoutingRig rig;
    auto& edit = rig.edit();
    edit.set (PatchRecord::inputSource.at (0), 1);
    edit.setFloat (PatchRecord::inputParams.at (0, 1, 0), 3.0f);
    edit.setFloat (PatchRecord::inputParams.at (0, 1, 1), -6.0f);
    edit.set (PatchRecord::outputTarget.at (0), 2);
    edit.set (PatchRecord::inputSource.at (1), 5);
    edit.set (PatchRecord::outputTarget.at (1), 0);
    edit.setFloat (PatchRecord::outputParams.at (1, 0, 0), -61.0f);
    edit.setFloat (PatchRecord::outputParams.at (1, 0, 1), 25.0f);

    juce::DocumentWindow window ("Routing blocks", juce::Colour (0xff5a4e37), 0, true);
    auto* panel = new RoutingPanel (rig.engine);
    window.setUsingNativeTitleBar (false);
    window.setContentOwned (panel, true);
    window.setTopLeftPosition (40, 40);
    window.setVisible (true);
    ASSERT_TRUE (testsupport::pumpUntil ([panel] { return panel->isShowing(); }));

    EXPECT_EQ (panel->blocks[0]->getSourceBox().getText(), "FX RTN");
    EXPECT_EQ (panel->blocks[1]->getSourceBox().getText(), "Chain B");
    EXPECT_EQ (panel->blocks[2]->getSourceBox().getText(), "Chain A");
    EXPECT_EQ (panel->blocks[3]->getSourceBox().getText(), "Output");
    EXPECT_EQ (panel->blocks[0]->getSlider (0)->getTextFromValue (3.0), "Stereo");
    EXPECT_TRUE (panel->blocks[2]->getSlider (0)->getBounds().isEmpty());

    // The unit reports input and output levels.
    rig.unit.send (simunit::formatNibble, 0x00002F00, {0x00, 40, 0x00, 75});
    rig.unit.send (simunit::formatNibble, 0x00003000, {0x00, 100, 0x00, 20});
    rig.deliver();
    testsupport::pumpMessages (150);
    const int expected[] = {6, 11, 15, 3};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (LevelMeterFrames::frameFor (panel->meters[i]->level), expected[i]) << i;
    EXPECT_GT (totalPaints (*panel), 0);
    saveScreenshot (window, "chain_routing_blocks");
    EXPECT_EQ (missingPictures().joinIntoString (", "), juce::String());

    // A hidden meter does not repaint.
    window.setVisible (false);
    testsupport::pumpMessages (50);
    resetPaints (*panel);
    testsupport::pumpMessages (300);
    EXPECT_EQ (totalPaints (*panel), 0);

    window.setVisible (true);
    ASSERT_TRUE (testsupport::pumpUntil ([panel] { return totalPaints (*panel) > 0; }));

    // After a disconnection every meter shows frame 0.
    rig.unit.unplug();
    for (int i = 0; i < 20 && panel->meters[0]->level != 0.0f; ++i)
        rig.ticks (1);
    for (auto* m : panel->meters)
        EXPECT_EQ (m->level, 0.0f);
}
