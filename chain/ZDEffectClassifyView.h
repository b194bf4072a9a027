#pragma once

#include "chain/BrowserLists.h"
#include "chain/DescriptionView.h"
#include "chain/NormalView.h"
#include "device/engine/MIDIListener.h"
#include "device/records/PatchRecord.h"
#include "widgets/SearchBar.h"

class DataManager;
class DescriptionModel;
class DeviceContext;

// The effect browser below the chain: the category, sub-category and
// algorithm lists (dimming and refusing what the unit cannot run at the
// selected position), a search over the algorithms, the description pane
// and the parameter panel of the selected module. The chain view applies
// every choice to the module first (it listens after the browser, so it is
// told first); the browser then shows what was applied. Message thread only.
class ZDEffectClassifyView : public juce::Component,
                             public juce::TextEditor::Listener,
                             public juce::Button::Listener,
                             public ZDEffectClassifyViewListener,
                             public ZDEffectChainViewImageButtonListener,
                             public MIDIListener,
                             public juce::FocusChangeListener
{
public:
    ZDEffectClassifyView (DeviceContext& device, const DataManager& catalogue, const DescriptionModel* descriptions,
                          ViewEvents& viewEvents);
    ~ZDEffectClassifyView() override;

    void paint (juce::Graphics&) override {}
    void resized() override;

    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override {}
    void buttonClicked (juce::Button*) override {}

    void categorySelected (EffectModel* category, int categoryNumber) override;
    void selectCategoryRow (int row) override;
    void subCategorySelected (const juce::String& categoryName, const juce::String& subCategory, int row) override;
    void selectSubCategoryRow (int row) override;
    void algorithmSelected (int categoryNumber, int listKind, const juce::String& categoryName, int algorithmCode,
                            const juce::String& algorithmName, int row) override;
    void selectAlgorithmRow (int row) override;

    void imageButtonDragged (int, int, ZDEffectChainViewImageButton*, bool) override {}
    void cellDragged (int, int, CollectionCell*, bool) override {}
    void cellClicked (CollectionCell* cell) override;

    void moduleAlgorithmChanged (short module) override;
    void irNamesUpdated (short irSlot, bool all) override;
    void dspUsageChanged (int value) override;

    void globalFocusChanged (juce::Component*) override;
    // A press on a list gives it the keyboard until the focus goes elsewhere.
    void mouseDown (const juce::MouseEvent&) override;

    // Brings the lists, the description and the panel into line with the
    // selected module; sends nothing and tells no listener.
    void syncToSelectedSlot();
    // Another patch is in the edit buffer and the chain view, told after
    // this, clicks its selected slot again. When that slot now holds another
    // module the click moves the browser there, so nothing is built here
    // for the old module's index; otherwise the browser syncs now.
    void patchSwitched (int selectedPosition);
    // Adds a receiver of the lists' and the panel's choices (after the
    // browser itself, so it is told first).
    void addChoiceListener (ZDEffectClassifyViewListener* listener);

    // The panel's "importIR" button was pressed.
    void setOnImportIR (std::function<void()> f) { onImportIR = std::move (f); }

    // The set the category and sub-category lists chose; the search filters it.
    EffectModel* getListing() const noexcept { return listing; }
    // The DSP usage last reported, -1 before any.
    int getDspValue() const noexcept { return lastDspValue; }

    // The browser's parts, as a user reaches them.
    juce::ListBox& getCategoryList() noexcept { return categoryList; }
    juce::ListBox& getSubCategoryList() noexcept { return subCategoryList; }
    juce::ListBox& getAlgorithmList() noexcept { return algorithmList; }
    ZDPatchListModel& getCategoryListModel() noexcept { return categoryListModel; }
    ZDCategoryListboxModel& getSubCategoryListModel() noexcept { return subCategoryListModel; }
    ZDAlgorithmListBoxModel& getAlgorithmListModel() noexcept { return algorithmListModel; }
    DescriptionView& getDescriptionView() const noexcept { return *descriptionView; }
    NormalView& getNormalView() const noexcept { return *normalView; }
    SearchBar& getSearchBar() noexcept { return searchBar; }

private:
    PatchRecord& edit() const;
    const ZDIRManager* irs() const;
    void showSet (EffectModel* set);
    void setListing (EffectModel* set, std::unique_ptr<EffectModel> owned);
    void applyDspValue (int value);
    void showAlgorithm (int categoryNumber, const juce::String& algorithmName);
    void endSearch();
    const DescriptionItem* descriptionOf (int categoryNumber, const juce::String& name) const;
    void selectRowQuietly (juce::ListBox& list, int row);

    std::function<void()> onImportIR;
    juce::Label titleLabel;
    juce::ListBox categoryList, subCategoryList, algorithmList;
    ZDPatchListModel categoryListModel;
    ZDCategoryListboxModel subCategoryListModel;
    ZDAlgorithmListBoxModel algorithmListModel;
    std::unique_ptr<DescriptionView> descriptionView;
    std::unique_ptr<NormalView> normalView;
    int currentModule = 0;
    std::unique_ptr<EffectModel> noneCategory;
    SearchBar searchBar{this, this};
    int lastDspValue = -1;

    DeviceContext& device;
    const DataManager& catalogue;
    const DescriptionModel* descriptions = nullptr;
    EffectModel* listing = nullptr;
    std::unique_ptr<EffectModel> ownedListing, ownedResult;
    bool setChangedSinceDsp = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZDEffectClassifyView)
};
