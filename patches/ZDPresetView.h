#pragma once

#include "patches/ZDPresetTreeView.h"
#include "shell/DialogService.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The patch list panel as far as the editor screen wires it: the patch tree
// (while a device link is live), its row menu turned into the owner's
// command messages, the copy and paste clipboard and the patches chosen for
// an export. The search field, style filter, clearing and styling come with
// the panel itself.
class ZDPresetView : public juce::Component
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

    ZDPresetView (juce::Component* owner, DialogService& dialogs);
    ~ZDPresetView() override;

    void resized() override;

    // The row menu's choice for a patch slot.
    void menuChosen (int menuResult, int patch);

    // The patches an export writes: the selected rows.
    juce::Array<short> getSelectedPatches() const;
    // The copy source and paste target of the row menu.
    PatchClipboard& getClipboard() noexcept { return tree != nullptr ? tree->clipboard : ownClipboard; }

    juce::Component* const owner;
    std::unique_ptr<ZDPresetTreeView> tree;

private:
    DialogService& dialogs;
    ZDAlertWindowLookAndFeel alertLook;
    PatchClipboard ownClipboard;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZDPresetView)
};
