#pragma once

#include "patches/PatchTreeRig.h"
#include "patches/PatchViewFixtures.h"
#include "patches/ZDPresetView.h"

namespace patchtest
{
// Stands in for the editor screen: writes down the panel's command messages.
struct CommandRecorder : juce::Component
{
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
        rig.device.makeLive();
        host.setSize (1020, 570);
        panel = std::make_unique<ZDPresetView> (&host, rig.device, dialogs);
        host.addAndMakeVisible (*panel);
        panel->setBounds (0, 0, scaled (205), 570);
        rig.unit.clearLog();
    }
    ~PatchPanelRig()
    {
        panel.reset();
    }

    ZDPresetTreeView& panelTree() { return *panel->presetTree; }
    ZDValueTreeItem* panelRow (int slot)
    {
        for (auto* r : panelTree().treeView.patchRows())
            if (r->patchIndex == slot)
                return r;
        return nullptr;
    }
    std::vector<int> shownPatches()
    {
        std::vector<int> shown;
        for (auto* r : panelTree().treeView.patchRows())
            shown.push_back (r->patchIndex);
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
        for (auto* r : panelTree().treeView.patchRows())
            r->highlighted = false;
    }
    // Types into the search field; the field tells the panel on the message loop.
    void search (const juce::String& text)
    {
        panel->searchBar.getTextBox().setText (text, true);
        pump();
    }
    static void pump (int ms = 30) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    patchestest::ScriptedDialogs dialogs;
    CommandRecorder host;
    std::unique_ptr<ZDPresetView> panel;
};
} // namespace patchtest
