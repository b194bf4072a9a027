#include "patches/ZDPresetView.h"

#include "constants/ConstVar.h"
#include "patches/model/PatchTreeRules.h"

ZDPresetView::ZDPresetView (juce::Component* o, DialogService& d) : owner (o), dialogs (d)
{
    if (auto* live = DeviceContext::getLive())
    {
        tree = std::make_unique<ZDPresetTreeView> (*live);
        tree->mainView = owner;
        tree->menuHandler = [this] (int result, int patch) { menuChosen (result, patch); };
        addAndMakeVisible (*tree);
    }
}

ZDPresetView::~ZDPresetView() = default;

void ZDPresetView::resized()
{
    // The patch bar and the browser overlap the panel's right edge, and the
    // screen's background ends above its bottom: the list keeps clear of both.
    if (tree != nullptr)
        tree->setBounds (0, 0, juce::jmin (getWidth(), scaled (207)), juce::jmax (0, getHeight() - scaled (22)));
}

void ZDPresetView::menuChosen (int result, int patch)
{
    if (owner == nullptr)
        return;
    switch (result)
    {
    case PatchTreeRules::MenuId::importPatches: owner->postCommandMessage (MSG_SHOW_IMPORT_PRESET); break;
    case PatchTreeRules::MenuId::exportPatches: owner->postCommandMessage (MSG_SHOW_EXPORT_PRESET); break;
    case PatchTreeRules::MenuId::rename: owner->postCommandMessage (MSG_SHOW_RENAME_PRESET); break;
    case PatchTreeRules::MenuId::copy:
        getClipboard().copy (patch);
        owner->postCommandMessage (MSG_COPY_PRESET);
        break;
    case PatchTreeRules::MenuId::paste:
    {
        juce::Component::SafePointer<ZDPresetView> self (this);
        dialogs.askQuestion ("Copy Patches", "Are you sure to overwrite the selected patch?", "OK", alertLook,
                             [self, patch] (int answer) {
                                 if (answer != 1 || self == nullptr || self->owner == nullptr)
                                     return;
                                 self->getClipboard().setPasteTarget (patch);
                                 self->owner->postCommandMessage (MSG_PASTE_PRESET);
                             });
        break;
    }
    default: break;
    }
}

juce::Array<short> ZDPresetView::getSelectedPatches() const
{
    juce::Array<short> patches;
    if (tree != nullptr)
        for (auto slot : tree->getSelectedPresetRows())
            patches.add ((short)slot);
    return patches;
}
