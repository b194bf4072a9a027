#pragma once

#include "chain/ZDInputOutputView.h"
#include "chain/ZDLevelMeter.h"
#include "chain/model/LevelMeterFrames.h"
#include "simunit/DataLinkRig.h"
#include "widgets/PictureLoader.h"
#include "widgets/VolumnLookAndFeel.h"
#include "widgets/WidgetFixtures.h"

namespace chaintest
{
// A live device context on the simulated unit, connected without a
// read-out, with the unit taking the routing edits it is sent and the
// listener events written down.
struct RoutingRig : simunit::DataLinkRig
{
    RoutingRig()
    {
        for (std::uint32_t code : {0x01000D00u, 0x01000E00u, 0x01000F00u, 0x01001000u})
            unit.ignoreRequest (code);
        connectQuietly();
        unit.clearLog();
        heard.events.clear();
    }

    // The routing frames the unit received, decoded by its own reader:
    // "01000F00: 00 00 00 00 00 01".
    juce::StringArray framesReceived() const
    {
        juce::StringArray frames;
        for (const auto& r : unit.receivedFrames())
            frames.add (testsupport::hexCode (r.frame.command).toUpperCase() + ": " +
                        testsupport::hexBytes (r.frame.payload, " "));
        return frames;
    }

    PatchRecord& edit() { return presets.getEditBuffer(); }

    testsupport::EventRecorder heard{engine};
};

// Writes every block's choice-change into the same list as the device
// events, so their order shows.
struct BlockListener : ZDInputOutputViewListener
{
    explicit BlockListener (testsupport::EventRecorder& r) : recorder (r) {}
    void inputOutputChanged (ZDInputOutputView* block, juce::ComboBox* box) override
    {
        recorder.add ("inputOutputChanged " + juce::String (block->getIndex()) + " " +
                      juce::String (box->getSelectedId()));
    }
    testsupport::EventRecorder& recorder;
};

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

// The chain view's part for these tests: the four routing blocks at the
// ends of the two rows (chain B's input collapsed), the four meters beside
// "IN" and "OUT", fed from the unit's level reports. Laid out at the UI
// scale in force when made.
struct RoutingPanel : juce::Component, MIDIListener
{
    RoutingPanel (MIDIMSGProcess& e, PresetManager& presets) : engine (e)
    {
        const ZDInputOutputView::Display types[] = {ZDInputOutputView::fullDisplay, ZDInputOutputView::outputDisplay,
                                                    ZDInputOutputView::collapsedDisplay,
                                                    ZDInputOutputView::outputDisplay};
        for (int i = 0; i < 4; ++i)
            addAndMakeVisible (blocks.add (new ZDInputOutputView (types[i], i, e, presets)));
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
        setSize (scaled (600), scaled (200));
    }
    ~RoutingPanel() override { engine.removeListener (this); }

    void chainNodeValueChanged (int which, short value) override
    {
        if (juce::isPositiveAndBelow (which, meters.size()))
            meters[which]->setLevel (LevelMeterFrames::levelFor (value));
    }
    void deviceDisconnected() override
    {
        for (auto* m : meters)
            m->setLevel (0.0f);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff292724));
        g.setColour (juce::Colour (0xffd9b776));
        g.drawHorizontalLine (scaled (50), scaledf (140), scaledf (460));
        g.drawHorizontalLine (scaled (150), scaledf (140), scaledf (460));
    }
    void resized() override
    {
        const auto place = [] (juce::Component& c, int x, int y, int w, int h)
        { c.setBounds (scaled (x), scaled (y), scaled (w), scaled (h)); };
        place (*blocks[0], 10, 10, 130, 80);
        place (*blocks[1], 460, 10, 130, 80);
        place (*blocks[2], 10, 131, 130, 38);
        place (*blocks[3], 460, 110, 130, 80);
        place (*labels[0], 150, 84, 30, 24);
        place (*labels[1], 420, 84, 36, 24);
        place (*meters[0], 180, 86, 97, 9);
        place (*meters[1], 180, 98, 97, 9);
        place (*meters[2], 320, 86, 97, 9);
        place (*meters[3], 320, 98, 97, 9);
    }

    MIDIMSGProcess& engine;
    juce::OwnedArray<ZDInputOutputView> blocks;
    juce::OwnedArray<CountingMeter> meters;
    juce::OwnedArray<juce::Label> labels;
};

// The skin walk's routing screen: the routing panel on a live context
// of its own with a choice and settings set, the meters at four levels, and
// a horizontal and a vertical picture slider of the volume look.
struct RoutingWalkScreen : juce::Component
{
    RoutingWalkScreen()
    {
        rig.edit().set (PatchRecord::outputTarget.at (0), 1);
        rig.edit().setFloat (PatchRecord::outputParams.at (0, 1, 1), -25.0f);
        panel = std::make_unique<RoutingPanel> (rig.engine, rig.presets);
        for (int i = 0; i < 4; ++i)
            panel->meters[i]->setLevel (0.3f * (float)i);
        addAndMakeVisible (*panel);

        look.setTrackImage (loadPicture ("Background/volume_background.png"));
        for (auto* slider : {&volume, &band})
        {
            slider->setLookAndFeel (&look);
            slider->setRange (0, 100, 1);
            slider->setValue (70, juce::dontSendNotification);
            panel->addAndMakeVisible (slider);
        }
        volume.setSliderStyle (juce::Slider::LinearHorizontal);
        volume.setTextBoxStyle (juce::Slider::TextBoxRight, false, scaled (40), scaled (16));
        band.setSliderStyle (juce::Slider::LinearVertical);
        band.setTextBoxStyle (juce::Slider::TextBoxBelow, false, scaled (40), scaled (16));
        volume.setBounds (scaled (160), scaled (20), scaled (200), scaled (24));
        band.setBounds (scaled (380), scaled (10), scaled (40), scaled (70));
        setSize (panel->getWidth(), panel->getHeight());
    }
    ~RoutingWalkScreen() override
    {
        volume.setLookAndFeel (nullptr);
        band.setLookAndFeel (nullptr);
    }

    RoutingRig rig;
    std::unique_ptr<RoutingPanel> panel;
    VolumnLookAndFeel look;
    juce::Slider volume, band;
};
} // namespace chaintest
