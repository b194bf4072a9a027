#pragma once

#include "device/MIDIListener.h"
#include "patches/model/PatchClipboard.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The patch list panel as far as the editor screen wires it: its owner
// (told with command messages), the copy and paste clipboard of its menu,
// the patches chosen for an export, and the answer to a request to select
// a patch. The tree of the 300 patches comes with the panel itself.
class ZDPresetView : public juce::Component, public MIDIListener
{
public:
    // What the panel's menu posts to its owner.
    enum Command
    {
        MSG_SHOW_RENAME_PRESET = 231,
        MSG_SHOW_IMPORT_PRESET = 232,
        MSG_SHOW_EXPORT_PRESET = 233,
        MSG_COPY_PRESET = 234,
        MSG_PASTE_PRESET = 235
    };

    explicit ZDPresetView (juce::Component* owner);
    ~ZDPresetView() override;

    void paint (juce::Graphics&) override;

    // Moves the selection one row towards the patch; the patch becomes current.
    void presetSelectRequested (short index) override;
    void currentPresetUpdated() override { repaint(); }
    void presetListItemChanged (int, short) override { repaint(); }

    // The patches an export writes: the selected rows (the current patch until
    // the tree can select several).
    juce::Array<short> getSelectedPatches() const;

    juce::Component* const owner;
    PatchClipboard clipboard;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZDPresetView)
};
