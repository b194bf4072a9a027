#pragma once

#include "chain/ChainListeners.h"
#include "chain/model/AlgorithmAvailability.h"
#include "shell/ViewEvents.h"
#include "widgets/PictureLoader.h"
#include "widgets/PopupMenuLookAndFeel.h"
#include "widgets/ScaledPictures.h"

#include <juce_gui_basics/juce_gui_basics.h>

class EffectModel;
class MIDIMSGProcess;
class ZDIRManager;

// The receivers of one list's or the panel's choices, without duplicates,
// told from the last added to the first; one may leave during the walk.
using ClassifyListeners = juce::ListenerList<ZDEffectClassifyViewListener>;

// What the three lists share: the selected row's fill by focus, dimmed rows
// and the row last accepted.
class BrowserListBase : public juce::ListBoxModel
{
public:
    ClassifyListeners& getListeners() noexcept { return listeners; }
    // The row whose choice was last taken (a refused row goes back to it).
    int getLastAcceptedRow() const noexcept { return lastAcceptedRow; }
    void setLastAcceptedRow (int row) noexcept { lastAcceptedRow = row; }
    // The list has the keyboard: its selected row is filled brighter.
    void setHasFocus (bool f) noexcept { hasFocus = f; }

protected:
    void paintRowBase (juce::Graphics&, int row, int width, int height, bool selected, bool unavailable);

private:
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
    void addRow (EffectModel* category) { rows.add (category); }

private:
    juce::Array<EffectModel*> rows;
    HeldPictures pictures;
    ScaledPictures drawn{32}; // a row's icon each, and the arrow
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
    // The category whose texts are listed; null lists nothing.
    EffectModel* getCategory() const noexcept { return category; }
    void setCategory (EffectModel* c) noexcept { category = c; }

private:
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

    // The listed set, the kind of list and whether it is a search's result.
    EffectModel* getAlgorithmSet() const noexcept { return algorithmSet; }
    void setAlgorithmSet (EffectModel* set) noexcept { algorithmSet = set; }
    int getListKind() const noexcept { return listKind; }
    void setListKind (int kind) noexcept { listKind = kind; }
    bool isSearchActive() const noexcept { return searchActive; }
    void setSearchActive (bool a) noexcept { searchActive = a; }
    // Where the menu's result goes; nowhere when unset.
    void setViewEvents (ViewEvents* events) noexcept { viewEvents = events; }

private:
    EffectModel* algorithmSet = nullptr;
    PopupMenuLookAndFeel menuLookAndFeel;
    int listKind = LIST_KIND_ALL;
    bool searchActive = false;
    const ZDIRManager* irs = nullptr;
    ViewEvents* viewEvents = nullptr;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
};
