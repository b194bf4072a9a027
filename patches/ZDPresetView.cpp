/*
 * Carries out the patch column: a search field and a style combo feed applyFilter, which rebuilds
 * the preset tree with the search text and style index and marks it filtered when either is set.
 * The tree's row menu reports back through onPresetMenuResult. Import, export, rename and paste
 * become command messages posted to ownerView, while copy goes to the tree's clipboard. Clear and
 * catalog run as PatchBatches over the selected patches that are still visible. A lock of the
 * device screen resets both filters later on the message thread, and the style manager window is
 * built on first use and kept.
 */
#include "patches/ZDPresetView.h"

#include "constants/ConstVar.h"
#include "patches/ZDPresetInformationView.h"
#include "patches/model/PatchBatches.h"

ZDPresetView::ZDPresetView (juce::Component* owner, DeviceContext& d, DialogService& dl, ViewEvents& v)
    : ownerView (owner), searchBar (this, this), device (d), dialogs (dl), viewEvents (v)
{
    addAndMakeVisible (searchBar);
    searchBar.getTextBox().setText ({}, false);

    addAndMakeVisible (styleFilter);
    styleFilter.setMenuParent (this);
    // Index -1 together with the "All" text is the unfiltered state; applyFilter and
    // resetFiltersAfterLock read it the same way.
    styleFilter.setMode (1);
    styleFilter.setSelectedIndex (-1);
    styleFilter.setText (TRANS ("All"));
    styleFilter.setOnManage ([this] { openStyleManager(); });
    styleFilter.setOnSelect ([this] (juce::int16 style) { onStyleFilterChosen (style); });
    // The lambda captures the preset store by reference, so each name is looked up when the combo
    // asks rather than copied now.
    styleFilter.setStyleName ([&presets = device.getPresets()] (int style) { return presets.getStyleName (style); });

    addAndMakeVisible (titleLabel);
    titleLabel.setText (TRANS ("Patch List"), juce::dontSendNotification);
    titleLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    titleLabel.setFont (juce::Font (scaledf (12)));

    presetTree = std::make_unique<ZDPresetTreeView> (device, viewEvents);
    presetTree->setMainView (ownerView);
    // The tree calls this factory for each information row it shows, so every panel gets the same
    // owner, services and events as this view.
    presetTree->setInformationViewFactory (
        [this] (int patch, PopupMenuLookAndFeel* look) -> std::unique_ptr<juce::Component>
        { return std::make_unique<ZDPresetInformationView> (patch, ownerView, look, device, dialogs, viewEvents); });
    addAndMakeVisible (*presetTree);
    presetTree->setMenuHandler ([this] (int result, int patch) { onPresetMenuResult (result, patch); });

    auto& engine = device.getEngine();
    engine.removeListener (this);
    engine.addListener (this);
}

ZDPresetView::~ZDPresetView()
{
    styleWindow.reset();
    presetTree.reset();
    device.getEngine().removeListener (this);
}

void ZDPresetView::resized()
{
    titleLabel.setBounds (scaled (18), scaled (6), scaled (120), scaled (15));
    searchBar.setBounds (scaled (15), scaled (32), scaled (179), scaled (24));
    styleFilter.setBounds (scaled (98), 0, scaled (96), scaled (24));
    // The tree sits just under the search bar and keeps 20 scaled pixels of width and 60 of height
    // for the margins.
    presetTree->setBounds (scaled (7), scaled (55), getWidth() - scaled (20), getHeight() - scaled (60));
    titleLabel.setFont (juce::Font (scaledf (12)));
}

void ZDPresetView::applyFilter()
{
    const auto text = searchText();
    const int style = styleFilter.getSelectedIndex();
    // Only -1 with empty text counts as unfiltered, for example style 3 with no text is still
    // filtered, and a filtered tree refuses row drags.
    presetTree->setFilterActive (style != -1 || text.isNotEmpty());
    presetTree->rebuildPresetTree (text, style);
}

void ZDPresetView::textEditorTextChanged (juce::TextEditor&)
{
    applyFilter();
    const int current = device.getPresets().getCurrentPatch();
    // After the rebuild, the current patch's row scrolls into view if it passed the filter; if it
    // was filtered out, nothing scrolls.
    for (auto* row : presetTree->getTreeView().patchRows())
        if (row->getPatchIndex() == current)
            presetTree->getTreeView().scrollToKeepItemVisible (row);
}

void ZDPresetView::onStyleFilterChosen (juce::int16) { applyFilter(); }

void ZDPresetView::lockScreenListener()
{
    // Posted: the panel may be gone by the time it runs.
    juce::MessageManager::callAsync (
        [safe = juce::Component::SafePointer<ZDPresetView> (this)]
        {
            // A null SafePointer means the view was deleted before the posted call ran, so the
            // reset is skipped.
            if (safe != nullptr)
                safe->resetFiltersAfterLock();
        });
}

void ZDPresetView::resetFiltersAfterLock()
{
    // The text is set without notice, so applyFilter below runs once rather than once more from
    // textEditorTextChanged.
    searchBar.getTextBox().setText ({}, false);
    styleFilter.setSelectedIndex (-1);
    styleFilter.setText (TRANS ("All"));
    applyFilter();
}

void ZDPresetView::openStyleManager()
{
    // Without an owner, the window opens over the top-level component that holds this view.
    auto* host = ownerView != nullptr ? ownerView : getTopLevelComponent();
    // The window is built once and then reused, so a second Manage shows the same instance.
    if (styleWindow == nullptr)
        styleWindow = std::make_unique<EditStyleWindow> (device.getEngine(), device.getPresets(), dialogs, viewEvents);
    styleWindow->showOver (*host);
}

void ZDPresetView::post (int message)
{
    // With no owner the message is dropped and nothing happens.
    if (ownerView != nullptr)
        ownerView->postCommandMessage (message);
}

juce::Array<int> ZDPresetView::matchSelection (const juce::Array<int>& rows, bool closeRows)
{
    juce::Array<int> patches;
    const auto visible = presetTree->getTreeView().patchRows();
    // Order follows the request and only patches that have a visible row survive; for example rows
    // {3, 9} with only patch 3 shown give {3}.
    for (int s : rows)
        for (auto* row : visible)
            if (row->getPatchIndex() == s)
            {
                patches.add (s);
                if (closeRows && row->isOpen())
                    row->setOpen (false);
            }
    return patches;
}

void ZDPresetView::onPresetMenuResult (int result, int patch)
{
    auto& presets = device.getPresets();
    // Built up front but used only by the style path at the end; clear builds its own inside the
    // dialog answer.
    PatchBatches batches (device.getEngine(), presets, device.getLink().requests);
    // Dialog answers arrive after this call returns, by which time the view may be gone; the
    // callbacks check this weak reference first.
    juce::WeakReference<ZDPresetView> safe (this);
    switch (result)
    {
    case menuImport:
        return post (MSG_SHOW_IMPORT_PRESET);
    case menuExport:
        return post (MSG_SHOW_EXPORT_PRESET);
    case menuRename:
        return post (MSG_SHOW_RENAME_PRESET);
    case menuCopy:
        presetTree->getClipboard().copy (patch);
        return;
    case menuPaste:
        dialogs.askQuestion ("Copy Patches", "Are you sure to overwrite the selected patch?", "OK", alertLook,
                             [safe, patch] (int answer)
                             {
                                 // Only answer 1 goes on; any other answer leaves the clipboard
                                 // and the patches as they are.
                                 if (safe == nullptr || answer != 1)
                                     return;
                                 // The target is stored before the message is posted, so the
                                 // owner's paste handler finds it already set.
                                 safe->presetTree->getClipboard().setPasteTarget (patch);
                                 safe->post (MSG_PASTE_PRESET);
                             });
        return;
    case menuClear:
    {
        // Each patch once, and only patches, whatever the rows repeat.
        const auto rows = PatchBatches::patchesOf (presetTree->getSelectedPresetRows());
        dialogs.askQuestion ("Clear Patches", PatchBatches::clearQuestion (rows.size()), "OK", alertLook,
                             [safe, rows] (int answer)
                             {
                                 if (safe == nullptr || answer != 1)
                                     return;
                                 auto& d = safe->device;
                                 // The rows captured when the menu was used are checked again
                                 // against the rows visible at answer time, so a patch filtered
                                 // out meanwhile is not cleared.
                                 PatchBatches (d.getEngine(), d.getPresets(), d.getLink().requests)
                                     .clear (safe->matchSelection (rows, false));
                             });
        return;
    }
    default:
        break;
    }
    // Style results start at menuFirstStyle (7); for example result 9 gives style 2, and results
    // below 7 or styles the manager rejects do nothing.
    const int style = result - menuFirstStyle;
    if (result < menuFirstStyle || !PresetManager::isValidStyle (style))
        return;
    // Passing true closes each matched row's information row before the batch changes its style.
    batches.catalog (matchSelection (PatchBatches::patchesOf (presetTree->getSelectedPresetRows()), true), style);
}
