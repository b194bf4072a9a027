#pragma once

#include "patches/PatchTreeRig.h"
#include "patches/PatchViewFixtures.h"
#include "patches/PatchViewsTestAccess.h"
#include "patches/ZDPresetView.h"
#include "widgets/PictureLoader.h"

namespace patchtest
{
// Stands in for the editor screen: its background, and a record of the
// panel's command messages.
struct CommandRecorder : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff1e1d1b));
        const auto picture = loadPicture ("Background/background.png");
        if (picture.isValid())
            g.drawImage (picture, getLocalBounds().toFloat());
    }
    void handleCommandMessage (int id) override { messages.add (id); }
    juce::Array<int> messages;
};

// The patch panel on its own against the simulated unit at the end of the
// connection road, in an editor-sized host, its questions answered by the
// test.
struct PatchPanelRig : PatchTreeRig
{
    explicit PatchPanelRig (float scale = 1.0f) : PatchTreeRig (scale)
    {
        tree.reset();
        host.setSize (scaled (1020), scaled (570));
        panel = std::make_unique<ZDPresetView> (&host, rig.device, dialogs, viewEvents);
        host.addAndMakeVisible (*panel);
        // Where the editor screen puts its patch column.
        panel->setBounds (scaled (4), scaled (38), scaled (222), scaled (526));
        rig.unit.clearLog();
    }
    ~PatchPanelRig() { panel.reset(); }

    ZDPresetTreeView& panelTree() { return panel->getPresetTree(); }
    ZDValueTreeItem* panelRow (int slot)
    {
        for (auto* r : panelTree().getTreeView().patchRows())
            if (r->getPatchIndex() == slot)
                return r;
        return nullptr;
    }
    std::vector<int> shownPatches()
    {
        std::vector<int> shown;
        for (auto* r : panelTree().getTreeView().patchRows())
            shown.push_back (r->getPatchIndex());
        return shown;
    }
    // Selects exactly these rows.
    void selectRows (std::initializer_list<int> slots)
    {
        bool first = true;
        for (int s : slots)
        {
            panelRow (s)->setSelected (true, first);
            first = false;
        }
        for (auto* r : panelTree().getTreeView().patchRows())
            r->setHighlighted (false);
    }
    // Types into the search field; the field tells the panel on the message loop.
    void search (const juce::String& text)
    {
        ZDPresetViewTestAccess::searchBar (*panel).getTextBox().setText (text, true);
        pump();
    }
    static void pump (int ms = 30) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    patchestest::ScriptedDialogs dialogs;
    CommandRecorder host;
    std::unique_ptr<ZDPresetView> panel;
};
// The panel on the editor stand-in as one screen for a window: a user-style
// patch's information row open, and the style manager over it when asked.
struct PatchPanelScreen : juce::Component
{
    explicit PatchPanelScreen (bool withStyleManager, float scale = 0.0f) : t (scale)
    {
        auto& patch = t.rig.presets.getPatch (1);
        patch.set (PatchRecord::style, 12);
        const juce::String author ("Lumora"), note ("Warm lead, neck pickup");
        patch.setTextBytes (PatchRecord::author, (const std::uint8_t*)author.toRawUTF8(), author.length());
        patch.setTextBytes (PatchRecord::note, (const std::uint8_t*)note.toRawUTF8(), note.length());
        t.rig.presets.makeCurrent (1);
        t.panelTree().currentPresetUpdated();
        t.panelRow (1)->setOpen (true);
        addAndMakeVisible (t.host);
        setSize (t.host.getWidth(), t.host.getHeight());
        if (withStyleManager)
            t.panel->openStyleManager();
    }
    PatchPanelRig t;
};
} // namespace patchtest
