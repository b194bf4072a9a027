#pragma once

#include "chain/ChainListeners.h"
#include "chain/model/AlgorithmAvailability.h"
#include "shell/ViewEvents.h"
#include "widgets/PictureLoader.h"
#include "widgets/PopupMenuLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

class EffectModel;
class MIDIMSGProcess;
class ZDIRManager;

// The receivers of one list's or the panel's choices, without duplicates,
// told from the last added to the first; one may leave during the walk.
using ClassifyListeners = juce::ListenerList<ZDEffectClassifyViewListener>;

// What the three lists share: the selected row's fill by focus, dimmed rows
// and the row last accepted.
struct BrowserListBase : juce::ListBoxModel
{
    void paintRowBase (juce::Graphics&, int row, int width, int height, bool selected, bool unavailable);

    ClassifyListeners listeners;
    int lastAcceptedRow = -1;
    bool hasFocus = false;
};

// The category list: "None" and then the catalogue's categories.
class ZDPatchListModel : public BrowserListBase
{
public:
    ~ZDPatchListModel() override;
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked (int, const juce::MouseEvent&) override {}
    void selectedRowsChanged (int row) override;

    bool isRowUnavailable (int row) const;

    juce::Array<EffectModel*> rows;

private:
    HeldPictures pictures;
};

// The sub-category list: the chosen category's texts, "All" first.
class ZDCategoryListboxModel : public BrowserListBase
{
public:
    ~ZDCategoryListboxModel() override;
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked (int, const juce::MouseEvent&) override {}
    void selectedRowsChanged (int row) override;

    bool isRowUnavailable (int row) const;

    EffectModel* category = nullptr;
};

// The algorithm list, with the user IR rows' menu.
class ZDAlgorithmListBoxModel : public BrowserListBase
{
public:
    explicit ZDAlgorithmListBoxModel (const ZDIRManager* irs);
    ~ZDAlgorithmListBoxModel() override;
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void selectedRowsChanged (int row) override;

    bool isRowUnavailable (int row) const;
    juce::String rowName (int row) const;
    juce::PopupMenu buildUserIRMenu();
    // The menu's result for a wire slot, passed to every device listener
    // (the editor screen acts on it); 0 when it was dismissed.
    void userIRMenuChosen (int result, int wireSlot, const juce::String& name);
    // The name the menu passes for a wire slot the row menu accepted.
    juce::String userIRName (int row) const;

    EffectModel* algorithmSet = nullptr;
    PopupMenuLookAndFeel menuLookAndFeel;
    int listKind = LIST_KIND_ALL;
    bool searchActive = false;
    const ZDIRManager* irs = nullptr;
    // Where the menu's result goes; nowhere when unset.
    ViewEvents* viewEvents = nullptr;

private:
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
};
