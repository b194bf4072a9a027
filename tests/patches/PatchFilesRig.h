#pragma once

#include "patches/ZDValueTreeItem.h"
#include "patches/model/PresetFile.h"
#include "shell/ShellRig.h"
#include "simunit/UnitCodes.h"

#include <atomic>
#include <memory>

namespace patchestest
{
// The editor on the simulated unit, with what the patch-file work needs.
struct PatchFilesRig : shelltest::EditorScreenRig
{
    using EditorScreenRig::EditorScreenRig;

    // Selects exactly these rows of the patch tree. The current patch's row
    // always shows selected: the first row given becomes the current patch
    // (of the store alone).
    void selectRows (std::initializer_list<int> slots)
    {
        if (slots.size() > 0)
            presets().setCurrentPatch (*slots.begin());
        auto& tree = view().getPatchPanel().getPresetTree().getTreeView();
        tree.clearSelectedItems();
        for (auto* row : tree.patchRows())
            for (int s : slots)
                if (row->getPatchIndex() == s)
                    row->setSelected (true, false);
        // Rows mark themselves when painted. An empty selection lasts only
        // until the current patch's row is painted again.
        if (slots.size() > 0)
            testsupport::pumpMessages (5);
        for (auto* row : tree.patchRows())
            row->setHighlighted (row->isSelected());
    }

    // The patches are read already (their stored records taken as they are).
    void markLoaded (std::initializer_list<int> slots)
    {
        for (int s : slots)
            presets().getPatch (s).setDataLoaded (true);
    }

    // Exports the selection into the folder as after its choice, and waits
    // for the export's last alert when one is expected.
    void exportInto (const juce::File& folder)
    {
        controller().getPatchFiles().setExportFolder (folder.getFullPathName());
        controller().getPatchFiles().exportPresetFile();
    }
    // The clock runs for a read of unloaded patches; each tick waits for the
    // writer first.
    bool waitForExportEnd()
    {
        return runUntil ([this] { return dialogs.count ("alert Export Patch / Export") == 1; }, 100);
    }

    // Holds the export's writer at its first file until this rig's clock has
    // run the progress window's watchdog out since then, or `realMs` of the
    // machine's time have passed: a wait that ticks the clock while the
    // writer works meets the watchdog every time.
    void holdExportWriter (int realMs)
    {
        auto gate = std::make_shared<WriterGate>();
        controller().getPatchFiles().setExportFileWriter (
            [gate, realMs] (const PresetFile& file, const juce::File& target)
            {
                if (!gate->held.exchange (true))
                    gate->opened.wait (realMs);
                return file.save (target);
            });
        writerWatch = clock.createTimer (
            [this, gate]
            {
                if (!gate->held)
                    return;
                if (heldSince < 0)
                    heldSince = clock.now();
                if (clock.now() - heldSince > MainComponent::transferTimeoutMs)
                    gate->opened.signal();
            });
        writerWatch->startTimer (MIDIManager::tickIntervalMs);
    }

private:
    struct WriterGate
    {
        std::atomic<bool> held{false};
        juce::WaitableEvent opened{true};
    };
    juce::int64 heldSince = -1;
    std::unique_ptr<SchedulerTimer> writerWatch;
};

inline juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}
} // namespace patchestest
