/*
 * Keeps an effect browser in step with one module of the edit buffer. It shows a category list
 * (row 0 a "none" entry, then the catalogue's categories), a sub-category list, an algorithm list,
 * a search bar, a description pane and a parameter panel. A choice in any list or in the panel
 * reaches this view, and any listener added through addChoiceListener, through the models'
 * listener lists. The view then narrows the algorithm set, shows the description and has the panel
 * write its defaults. Chain and engine events (cell clicks, patch switches, algorithm changes, IR
 * names, DSP reports) lead back to syncToSelectedSlot or applyDspValue, which reselect rows from
 * the edit buffer without notifications. The listing pointer and the owned sets must outlive
 * whatever set the algorithm model points at.
 */
#include "chain/ZDEffectClassifyView.h"

#include "chain/CollectionCell.h"
#include "chain/model/BrowserRules.h"
#include "chain/model/ChainLayout.h"
#include "constants/ConstVar.h"
#include "device/context/DeviceContext.h"
#include "device/reports/UnitCommands.h"
#include "effects/model/DataManager.h"
#include "effects/model/DescriptionModel.h"

namespace
{
// At least one pixel, because resized divides list heights by it; 21 design units scaled to the
// window.
int rowHeight() { return juce::jmax (1, scaled (21)); }

// Hooks a list to its model and makes the list's background and outline fully transparent.
void prepareList (juce::ListBox& list, juce::ListBoxModel& model)
{
    list.setModel (&model);
    list.setRowHeight (rowHeight());
    list.setColour (juce::ListBox::backgroundColourId, juce::Colour (0x00000000));
    list.setColour (juce::ListBox::outlineColourId, juce::Colour (0x00000000));
}
} // namespace

// Starts from currentModule's entries in the edit buffer: its module type picks the category row
// and its algorithm code picks the algorithm row, all selected without notifications so building
// the view tells no listener anything.
ZDEffectClassifyView::ZDEffectClassifyView (DeviceContext& context, const DataManager& data,
                                            const DescriptionModel* descriptionModel, ViewEvents& viewEvents)
    : algorithmListModel (&context.getIRs()), device (context), catalogue (data), descriptions (descriptionModel)
{
    algorithmListModel.setViewEvents (&viewEvents);

    addAndMakeVisible (searchBar);
    searchBar.getTextBox().setText ({}, false);

    addAndMakeVisible (titleLabel);
    titleLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    titleLabel.setText (TRANS ("Effects List"), juce::dontSendNotification);
    titleLabel.setFont (juce::Font (16.0f * ConstVar::getInstance()->rate));

    // A type the catalogue lacks, or -1 for an empty slot, leaves category null and selects row 0,
    // the none entry; otherwise the row is type + 1, so type 3 selects row 4.
    const int type = edit().get (PatchRecord::moduleType.at (currentModule));
    auto* category = catalogue.getModel (type);

    // The none entry is owned here and sits at row 0 ahead of the catalogue's categories, which is
    // why each category row is one more than its type.
    noneCategory = std::make_unique<EffectModel>();
    noneCategory->index = 0;
    noneCategory->unavailable = false;
    categoryListModel.addRow (noneCategory.get());
    for (auto* c : catalogue.effectModels)
        categoryListModel.addRow (c);
    categoryListModel.getListeners().add (this);
    prepareList (categoryList, categoryListModel);
    addAndMakeVisible (categoryList);
    selectRowQuietly (categoryList, category != nullptr ? type + 1 : 0);

    subCategoryListModel.setCategory (category);
    subCategoryListModel.getListeners().add (this);
    prepareList (subCategoryList, subCategoryListModel);
    addAndMakeVisible (subCategoryList);
    selectRowQuietly (subCategoryList, 0);

    algorithmListModel.getListeners().add (this);
    prepareList (algorithmList, algorithmListModel);
    addAndMakeVisible (algorithmList);
    // The whole category is both the listing and the shown set until a sub-category or a search
    // narrows it.
    setListing (category, nullptr);
    showSet (category);
    const AlgorithmModel* found = nullptr;
    if (category != nullptr)
    {
        // A code the category lacks gives a negative row; then no algorithm is selected and the
        // description and panel start empty.
        const int row = BrowserRules::rowOfCode (*category, edit().get (PatchRecord::algorithmCode.at (currentModule)));
        if (row >= 0)
        {
            found = category->algorithms[row];
            selectRowQuietly (algorithmList, row);
        }
    }

    descriptionView = std::make_unique<DescriptionView> (
        found != nullptr ? descriptionOf (category->index, found->name) : nullptr, irs());
    addAndMakeVisible (*descriptionView);

    normalView = std::make_unique<NormalView> (found, device, catalogue);
    normalView->getListeners().add (this);
    // The import callback may run after this view is gone; the safe pointer turns that into a
    // no-op, and an unset onImportIR is skipped too.
    juce::Component::SafePointer<ZDEffectClassifyView> self (this);
    normalView->setOnImportIR (
        [self]
        {
            if (self != nullptr && self->onImportIR)
                self->onImportIR();
        });
    addAndMakeVisible (*normalView);
    if (found != nullptr)
        normalView->loadFromRecord();

    // A list takes the arrow keys only once it was clicked, never because
    // the window handed the keyboard on (a closing window, a focused
    // component going away).
    for (auto* list : {&categoryList, &subCategoryList, &algorithmList})
    {
        list->setWantsKeyboardFocus (false);
        list->addMouseListener (this, true);
    }
    // Registered last, once every pane exists, because engine reports and focus changes call
    // straight into the panes.
    device.getEngine().addListener (this);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

ZDEffectClassifyView::~ZDEffectClassifyView()
{
    // Listeners are removed first so no engine, focus or mouse callback reaches a half-destroyed
    // view; the models are detached from the lists before either is destroyed as a member.
    for (auto* list : {&categoryList, &subCategoryList, &algorithmList})
        list->removeMouseListener (this);
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    device.getEngine().removeListener (this);
    categoryList.setModel (nullptr);
    subCategoryList.setModel (nullptr);
    algorithmList.setModel (nullptr);
    descriptionView = nullptr;
    normalView = nullptr;
}

// Every read here goes to currentModule's entries through PatchRecord's field tables, so the
// browser always mirrors that one module.
PatchRecord& ZDEffectClassifyView::edit() const { return device.getPresets().getEditBuffer(); }

const ZDIRManager* ZDEffectClassifyView::irs() const { return &device.getIRs(); }

// Null when no description model was given or it has no item for that category number and name.
const DescriptionItem* ZDEffectClassifyView::descriptionOf (int categoryNumber, const juce::String& name) const
{
    return descriptions != nullptr ? descriptions->getItem (categoryNumber, name) : nullptr;
}

// The listener hears the same choices this view hears from the three list models and the parameter
// panel; normalView must already exist, which the constructor ensures.
void ZDEffectClassifyView::addChoiceListener (ZDEffectClassifyViewListener* listener)
{
    categoryListModel.getListeners().add (listener);
    subCategoryListModel.getListeners().add (listener);
    algorithmListModel.getListeners().add (listener);
    normalView->getListeners().add (listener);
}

// Selecting without notification keeps listeners, this view included, from taking the row as the
// user's choice; a row of -1 clears the selection.
void ZDEffectClassifyView::selectRowQuietly (juce::ListBox& list, int row)
{
    // The list counts its rows only when updated; a selection past that count is dropped.
    list.updateContent();
    juce::SparseSet<int> rows;
    if (row >= 0)
        rows.addRange ({row, row + 1});
    list.setSelectedRows (rows, juce::dontSendNotification);
    // A row the browser selects counts as accepted: a refused click returns to it.
    if (auto* model = dynamic_cast<BrowserListBase*> (list.getModel()))
        model->setLastAcceptedRow (list.getSelectedRow());
    if (row >= 0)
        list.scrollToEnsureRowIsOnscreen (row);
}

void ZDEffectClassifyView::resized()
{
    const auto box = [] (double x, double y, double w, double h)
    { return juce::Rectangle<int> (scaled (x), scaled (y), scaled (w), scaled (h)); };
    searchBar.setBounds (box (90, 3, 170, 20));
    titleLabel.setBounds (box (0, 5, 80, 20));
    // A list shows whole rows only: the space below the last one stays empty
    // rather than showing half a row.
    const auto wholeRows = [] (juce::Rectangle<int> area)
    { return area.withHeight (juce::jmax (1, area.getHeight() / rowHeight()) * rowHeight()); };
    categoryList.setBounds (wholeRows (box (0, 30, 90, 185)));
    subCategoryList.setBounds (wholeRows (box (90, 30, 75, 185)));
    algorithmList.setBounds (wholeRows (box (165, 30, 100, 185)));
    descriptionView->setBounds (box (265, 0, 120, 230));
    normalView->setBounds (box (380, 0, 420, 240));
    titleLabel.setFont (juce::Font (12.0f * ConstVar::getInstance()->rate));
    for (auto* list : {&categoryList, &subCategoryList, &algorithmList})
    {
        list->setRowHeight (rowHeight());
        // A row scrolled to before the list had a height would hide the rows above it.
        list->getViewport()->setViewPosition (0, 0);
        if (list->getSelectedRow() >= 0)
            list->scrollToEnsureRowIsOnscreen (list->getSelectedRow());
    }
}

// listing is the set a search starts from; owned is a set built for it, such as a sub-category
// subset, or null when listing is a catalogue category.
void ZDEffectClassifyView::setListing (EffectModel* set, std::unique_ptr<EffectModel> owned)
{
    listing = set;
    // The old set goes only after nothing points at it any more.
    std::swap (ownedListing, owned);
}

// Points the algorithm model at set; only when set is the listing does it drop a search result and
// mark the list so the next DSP report redoes the selection. The result is freed only after the
// model has stopped pointing at it.
void ZDEffectClassifyView::showSet (EffectModel* set)
{
    algorithmListModel.setAlgorithmSet (set);
    if (set != listing)
        return;
    ownedResult = nullptr;
    setChangedSinceDsp = true;
    algorithmList.updateContent();
    algorithmList.repaint();
}

// The text is cleared without a change message, so textEditorTextChanged does not run for it.
void ZDEffectClassifyView::endSearch()
{
    searchBar.getTextBox().setText ({}, false);
    algorithmListModel.setSearchActive (false);
}

void ZDEffectClassifyView::applyDspValue (int value)
{
    // The unit reports its DSP value after every switch and slot choice;
    // the lists show it only through the rows it greys out, so a report
    // that greys out nothing new repaints nothing.
    const bool marksChanged = BrowserRules::applyDspValue (catalogue, value);
    if (auto* set = algorithmListModel.getAlgorithmSet())
    {
        // After a new set the selected row may be the old set's, so it is cleared before the edit
        // buffer's algorithm is looked up.
        if (setChangedSinceDsp)
            algorithmList.deselectAllRows();
        setChangedSinceDsp = false;
        // The edit buffer's algorithm is reselected when the shown set holds it; otherwise the
        // list scrolls back to its top.
        const int row = BrowserRules::rowOfCode (*set, edit().get (PatchRecord::algorithmCode.at (currentModule)));
        if (row >= 0)
            selectRowQuietly (algorithmList, row);
        else
            algorithmList.scrollToEnsureRowIsOnscreen (0);
        algorithmList.updateContent();
        if (marksChanged)
            algorithmList.repaint();
    }
    if (marksChanged)
    {
        categoryList.repaint();
        subCategoryList.repaint();
    }
}

void ZDEffectClassifyView::dspUsageChanged (int value)
{
    // Kept so later category and sub-category choices can grey out rows without waiting for
    // another report; -1 means no report yet.
    lastDspValue = value;
    applyDspValue (value);
}

// Category numbers count from 1 because the none entry is 0, so the catalogue model is looked up
// by number - 1; a number with no model leaves the panel without an algorithm.
void ZDEffectClassifyView::showAlgorithm (int categoryNumber, const juce::String& algorithmName)
{
    descriptionView->setItem (descriptionOf (categoryNumber, algorithmName));
    auto* category = catalogue.getModel (categoryNumber - 1);
    normalView->setAlgorithmModel (category != nullptr ? category->getAlgorithm (algorithmName) : nullptr);
    normalView->writeDefaults();
}

// categoryNumber 0 is the none row; any other choice is matched by name, ignoring case, against
// the catalogue, and the last match wins; a name with no match is handled like none.
void ZDEffectClassifyView::categorySelected (EffectModel* chosen, int categoryNumber)
{
    endSearch();
    algorithmListModel.setListKind (LIST_KIND_ALL);
    EffectModel* category = nullptr;
    if (chosen != nullptr && categoryNumber != 0)
        for (auto* c : catalogue.effectModels)
            if (c->name.equalsIgnoreCase (chosen->name))
                category = c;
    if (category == nullptr)
    {
        // Every pane is emptied: no sub-categories, no set, no description and no panel algorithm.
        subCategoryListModel.setCategory (nullptr);
        subCategoryList.updateContent();
        setListing (nullptr, nullptr);
        showSet (nullptr);
        algorithmList.updateContent();
        algorithmList.repaint();
        descriptionView->setItem (nullptr);
        normalView->setAlgorithmModel (nullptr);
        return;
    }
    subCategoryListModel.setCategory (category);
    subCategoryList.updateContent();
    subCategoryList.repaint();
    selectRowQuietly (subCategoryList, 0);
    setListing (category, nullptr);
    showSet (category);
    // Row 0 is provisional: applyDspValue, when a report has come, either moves the selection to
    // the edit buffer's algorithm or clears it, and the check below may move it again.
    selectRowQuietly (algorithmList, 0);
    if (lastDspValue != -1)
        applyDspValue (lastDspValue);
    if (category->algorithms.isEmpty())
        return;
    // The chain view has applied its choice (the first available algorithm,
    // not always the first): show and write that one.
    auto* shown = category->algorithms.getFirst();
    const int row = BrowserRules::rowOfCode (*category, edit().get (PatchRecord::algorithmCode.at (currentModule)));
    // The edit buffer's algorithm is shown only when the module's type matches this category (type
    // is index - 1) and the code is in it; otherwise the first algorithm is shown and written.
    if (row >= 0 && edit().get (PatchRecord::moduleType.at (currentModule)) == category->index - 1)
    {
        shown = category->algorithms[row];
        selectRowQuietly (algorithmList, row);
    }
    showAlgorithm (category->index, shown->name);
}

void ZDEffectClassifyView::selectCategoryRow (int row) { selectRowQuietly (categoryList, row); }
void ZDEffectClassifyView::selectSubCategoryRow (int row) { selectRowQuietly (subCategoryList, row); }
void ZDEffectClassifyView::selectAlgorithmRow (int row) { selectRowQuietly (algorithmList, row); }

// Only a catalogue category matched by name, ignoring case, is narrowed; an unmatched name changes
// nothing.
void ZDEffectClassifyView::subCategorySelected (const juce::String& categoryName, const juce::String& subCategory, int)
{
    endSearch();
    EffectModel* category = nullptr;
    for (auto* c : catalogue.effectModels)
        if (c->name.equalsIgnoreCase (categoryName))
            category = c;
    if (category == nullptr)
        return;
    algorithmList.deselectAllRows();
    algorithmListModel.setListKind (listKindFor (subCategory));
    // The all kind lists the whole category with row 0 selected; any other kind lists a subset
    // built by BrowserRules, owned through setListing, with no row selected.
    if (algorithmListModel.getListKind() == LIST_KIND_ALL)
    {
        setListing (category, nullptr);
        showSet (category);
        selectRowQuietly (algorithmList, 0);
    }
    else
    {
        auto set = BrowserRules::subCategorySet (*category, subCategory);
        auto* raw = set.get();
        // The model is pointed at the new subset before setListing frees the previous owned one.
        algorithmListModel.setAlgorithmSet (raw);
        setListing (raw, std::move (set));
        showSet (raw);
    }
    algorithmList.updateContent();
    algorithmList.repaint();
    if (lastDspValue != -1)
        applyDspValue (lastDspValue);
}

void ZDEffectClassifyView::algorithmSelected (int categoryNumber, int, const juce::String&, int,
                                              const juce::String& algorithmName, int)
{
    showAlgorithm (categoryNumber, algorithmName);
}

// A search runs only inside the current listing, narrowed by the selected sub-category's name or
// "All" when none is selected; with no listing nothing happens, and an empty listing or the none
// category turns searching off.
void ZDEffectClassifyView::textEditorTextChanged (juce::TextEditor& editor)
{
    if (listing == nullptr)
        return;
    if (listing->algorithms.isEmpty() || categoryList.getSelectedRow() == 0)
    {
        algorithmListModel.setSearchActive (false);
        return;
    }
    const auto text = editor.getText();
    algorithmListModel.setSearchActive (text.isNotEmpty());
    const int subRow = subCategoryList.getSelectedRow();
    const auto sub = subRow >= 0 && subCategoryListModel.getCategory() != nullptr
                         ? subCategoryListModel.getCategory()->classifyNames[subRow]
                         : juce::String ("All");
    auto result = BrowserRules::searchResult (*listing, sub, text, irs());
    algorithmListModel.setAlgorithmSet (result.get());
    // After the swap the previous result sits in result and is freed only now that the model
    // points at the new one.
    std::swap (ownedResult, result);
    result = nullptr;
    // A fresh result has no accepted row until the edit buffer's algorithm is found in it below.
    algorithmListModel.setLastAcceptedRow (-1);
    algorithmList.deselectAllRows();
    algorithmList.updateContent();
    algorithmList.repaint();
    const int row = BrowserRules::rowOfCode (*algorithmListModel.getAlgorithmSet(),
                                             edit().get (PatchRecord::algorithmCode.at (currentModule)));
    if (row >= 0)
        selectRowQuietly (algorithmList, row);
}

// Ignores a null cell, the module already shown and a module outside 0..numModules-1; otherwise
// switches the panel and lists to that module and asks the unit for the DSP usage at the cell's
// position.
void ZDEffectClassifyView::cellClicked (CollectionCell* cell)
{
    if (cell == nullptr || cell->getModule() == currentModule || cell->getModule() < 0 ||
        cell->getModule() >= PatchRecord::numModules)
        return;
    currentModule = cell->getModule();
    normalView->setModuleSlot (currentModule);
    syncToSelectedSlot();
    UnitCommands (device.getEngine(), device.getLink()).requestDspUsage (cell->getPosition());
}

void ZDEffectClassifyView::patchSwitched (int selectedPosition)
{
    // A position of -1 gives module -1. A valid module other than currentModule is left alone, so
    // only a switch that keeps the module, or one with no valid module at that position, resyncs
    // now.
    const int module = selectedPosition >= 0 ? ChainLayout::moduleAt (edit(), selectedPosition) : -1;
    if (module >= 0 && module < PatchRecord::numModules && module != currentModule)
        return;
    syncToSelectedSlot();
}

void ZDEffectClassifyView::moduleAlgorithmChanged (short module)
{
    // Changes to other modules leave the browser as it is.
    if (module == currentModule)
        syncToSelectedSlot();
}

void ZDEffectClassifyView::irNamesUpdated (short irSlot, bool all)
{
    auto* set = algorithmListModel.getAlgorithmSet();
    // Only the user IR category shows IR names; any other set, or none, needs no repaint.
    if (set == nullptr || set->index != UserIR::categoryNumber)
        return;
    if (all)
    {
        algorithmList.repaint();
        const int row = algorithmList.getSelectedRow();
        if (row >= 0 && row < set->algorithms.size())
            descriptionView->setItem (descriptionOf (UserIR::categoryNumber, set->algorithms[row]->name));
        return;
    }
    // The slot maps to a row by list kind; a negative row means the slot is not in the shown list.
    // Otherwise that row is repainted and its description shown, whether or not it is the selected
    // row.
    const int row = BrowserRules::rowOfIRSlot (algorithmListModel.getListKind(), irSlot, set->algorithms.size());
    if (row < 0)
        return;
    algorithmList.repaintRow (row);
    descriptionView->setItem (descriptionOf (UserIR::categoryNumber, set->algorithms[row]->name));
}

void ZDEffectClassifyView::mouseDown (const juce::MouseEvent& e)
{
    // The constructor's mouse listeners bring clicks in the lists and their children here; the
    // clicked list then takes the keyboard.
    for (auto* list : {&categoryList, &subCategoryList, &algorithmList})
        if (e.eventComponent == list || list->isParentOf (e.eventComponent))
        {
            list->setWantsKeyboardFocus (true);
            list->grabKeyboardFocus();
        }
}

void ZDEffectClassifyView::globalFocusChanged (juce::Component* focused)
{
    // Each model learns whether focus lies inside its list; lists without it stop wanting focus,
    // so a later focus hand-off skips them until they are clicked again.
    const auto within = [focused] (juce::ListBox& list)
    { return focused != nullptr && (focused == &list || list.isParentOf (focused)); };
    categoryListModel.setHasFocus (within (categoryList));
    subCategoryListModel.setHasFocus (within (subCategoryList));
    algorithmListModel.setHasFocus (within (algorithmList));
    for (auto* list : {&categoryList, &subCategoryList, &algorithmList})
        if (!within (*list))
            list->setWantsKeyboardFocus (false);
    categoryList.repaint();
    subCategoryList.repaint();
    algorithmList.repaint();
}

// Rebuilds all three lists and both panes from currentModule's type and algorithm code, selecting
// rows without notifications, after ending any search.
void ZDEffectClassifyView::syncToSelectedSlot()
{
    endSearch();
    algorithmListModel.setListKind (LIST_KIND_ALL);
    const int s = currentModule;
    const int type = edit().get (PatchRecord::moduleType.at (s));
    selectRowQuietly (categoryList, type + 1);
    // Type -1 is an empty slot: it shows as the none row with every pane cleared.
    if (type == -1)
    {
        categorySelected (nullptr, 0);
        return;
    }
    auto* category = catalogue.getModel (type);
    // A type the catalogue lacks, or a category with index 0, empties the panes but keeps the
    // category row selected above.
    if (category == nullptr || category->index == 0)
    {
        subCategoryListModel.setCategory (nullptr);
        setListing (nullptr, nullptr);
        showSet (nullptr);
        subCategoryList.updateContent();
        algorithmList.updateContent();
        descriptionView->setItem (nullptr);
        normalView->setAlgorithmModel (nullptr);
        return;
    }
    subCategoryListModel.setCategory (category);
    setListing (category, nullptr);
    showSet (category);
    subCategoryList.updateContent();
    subCategoryList.repaint();
    selectRowQuietly (subCategoryList, 0);

    const int code = edit().get (PatchRecord::algorithmCode.at (s));
    juce::String name;
    // If several algorithms share the code, the last one's row and name are kept.
    for (int i = 0; i < category->algorithms.size(); ++i)
        if (category->algorithms[i]->code == code)
        {
            selectRowQuietly (algorithmList, i);
            name = category->algorithms[i]->name;
        }
    if (name.isEmpty())
    {
        // A code the catalogue lacks (another firmware's effect, say): the
        // panes say so rather than keep another module's effect in view.
        selectRowQuietly (algorithmList, -1);
        descriptionView->showUnknown (category->name, code);
        normalView->setModuleSlot (s);
        normalView->showUnknownAlgorithm (category->index == UserIR::categoryNumber);
        return;
    }
    descriptionView->setItem (descriptionOf (category->index, name));
    auto* model = catalogue.getModel (category->index - 1);
    const auto* algorithm = model != nullptr ? model->getAlgorithm (name) : nullptr;
    // The panel's widgets depend on the algorithm alone: a live panel of the
    // same algorithm (a patch switch tells the browser twice, and patches
    // share algorithms) only takes the record's values again.
    if (algorithm == nullptr || algorithm != normalView->getShownAlgorithm() || normalView->getWidgets() == nullptr)
        normalView->setAlgorithmModel (algorithm);
    // The slot is set after any panel rebuild so the values loaded come from this module's
    // entries.
    normalView->setModuleSlot (s);
    normalView->loadFromRecord();
}
