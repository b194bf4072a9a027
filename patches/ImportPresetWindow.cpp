/*
 * Builds the import window around an ImportPreset panel that it holds as a member and shows
 * without owning. It wires the panel's Import to the given PresetImport, and its Cancel to the
 * owner's close callback followed by dismissing any open popup menus.
 */
#include "patches/ImportPresetWindow.h"

ImportPresetWindow::ImportPresetWindow (const juce::String& title, juce::Colour background,
                                        const juce::Array<juce::File>& f, const juce::Array<int>& selectedRows,
                                        const PresetManager& presets, DialogService& dialogs, PresetImport& importer,
                                        std::function<void()> closeOwnerWindows)
    : PassedOn (title, background, juce::DocumentWindow::closeButton, true), files (f),
      content (f, selectedRows, presets, dialogs)
{
    setContentNonOwned (&content, false);
    // The importer is captured by reference, so it must outlive this window for as long as Import
    // can be pressed.
    content.setOnImport ([&importer] (juce::Array<short> targets, juce::Array<juce::File> chosen)
                         { importer.startImport (targets, chosen); });
    content.setOnCancel (
        [close = std::move (closeOwnerWindows)]
        {
            if (close)
                close();
            juce::PopupMenu::dismissAllActiveMenus();
        });
}

ImportPresetWindow::~ImportPresetWindow() { clearContentComponent(); }

// Its title bar is hidden: a close request is its Cancel.
void ImportPresetWindow::closeButtonPressed()
{
    // A copy: Cancel deletes this window, the button with it.
    if (auto cancel = content.getCancelButton().onClick)
        cancel();
}
