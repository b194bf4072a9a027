#pragma once

#include "device/context/DeviceContext.h"
#include "patches/EditStyleWindow.h"
#include "patches/ZDPresetTreeView.h"
#include "shell/DialogService.h"
#include "widgets/SearchBar.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"
#include "widgets/ZDGradientsCombox.h"

// The patch column of the editor screen: the title, the search field, the
// style filter and the patch tree, kept filtered by the two; it carries out
// the row menu's actions (import, export and rename are the editor screen's,
// copy and paste go through the tree's clipboard, clear and catalog are
// batches sent from here) and shows the style manager.
class ZDPresetView : public juce::Component,
                     public juce::DragAndDropContainer,
                     public juce::Button::Listener,
                     public juce::TextEditor::Listener,
                     public MIDIListener
{
public:
    // Command messages posted to the editor screen.
    enum
    {
        MSG_SHOW_RENAME_PRESET = 231,
        MSG_SHOW_IMPORT_PRESET = 232,
        MSG_SHOW_EXPORT_PRESET = 233,
        MSG_PASTE_PRESET = 235
    };
    // Row menu results: 7..66 give style result - 7.
    enum
    {
        menuImport = 1,
        menuExport,
        menuRename,
        menuCopy,
        menuPaste,
        menuClear,
        menuFirstStyle
    };

    // ownerView: the editor screen, which gets the command messages, hosts
    // the row menus and the style manager (not owned; may be null in tests).
    ZDPresetView (juce::Component* ownerView, DeviceContext& device, DialogService& dialogs, ViewEvents& viewEvents);
    ~ZDPresetView() override;

    void paint (juce::Graphics&) override {}
    void resized() override;

    void buttonClicked (juce::Button*) override {}
    void textEditorReturnKeyPressed (juce::TextEditor&) override {}
    void textEditorFocusLost (juce::TextEditor&) override {}
    void textEditorTextChanged (juce::TextEditor&) override;
    void lockScreenListener() override;

    void onPresetMenuResult (int result, int patch);
    void onStyleFilterChosen (juce::int16 style);
    void openStyleManager();
    // The search emptied and "All" shown, the tree unfiltered.
    void resetFiltersAfterLock();

    // The patches of the selected rows as the visible rows show them, in the
    // order of the selection; `closeRows` closes each matched row.
    juce::Array<int> matchSelection (const juce::Array<int>& rows, bool closeRows);

    juce::String searchText() { return searchBar.getTextBox().getText(); }

    // The patch tree: the editor screen's commands read its selection and
    // its clipboard.
    ZDPresetTreeView& getPresetTree() noexcept { return *presetTree; }

private:
    friend struct ZDPresetViewTestAccess;

    void applyFilter();
    void post (int message);

    ZDGradientsCombox styleFilter;
    ZDAlertWindowLookAndFeel alertLook;
    juce::Label titleLabel;
    juce::Component* ownerView = nullptr;
    std::unique_ptr<ZDPresetTreeView> presetTree;
    SearchBar searchBar;
    std::unique_ptr<EditStyleWindow> styleWindow;

    DeviceContext& device;
    DialogService& dialogs;
    ViewEvents& viewEvents;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ZDPresetView)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZDPresetView)
};
