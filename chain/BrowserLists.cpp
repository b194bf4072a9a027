/*
 * Three list-box models for an effect browser: categories, sub-categories and algorithms. Each
 * paints its rows, dims the rows BrowserRules marks unavailable, and turns a selection into
 * listener calls. A refused selection (out of range or unavailable) asks the listeners to reselect
 * the last accepted row; an accepted one records the row and passes on what was chosen. The
 * algorithm list also opens a right-click menu on rows that BrowserRules gives a user IR slot, and
 * forwards the choice through ViewEvents.
 */
#include "chain/BrowserLists.h"

#include "chain/model/BrowserRules.h"
#include "constants/ConstVar.h"
#include "device/engine/MIDIMSGProcess.h"
#include "effects/model/EffectModel.h"
#include "widgets/PictureLoader.h"

namespace
{
// Draws from x to the row's right edge at full row height, in a bold font scaled by scaleRate();
// text that does not fit is ellipsised.
void drawRowText (juce::Graphics& g, const juce::String& text, float fontHeight, int x, int width, int height)
{
    g.setFont (juce::Font (fontHeight * scaleRate(), juce::Font::bold));
    g.drawText (text, x, 0, width - x, height, juce::Justification::centredLeft, true);
}
} // namespace

// Every row starts in white, and selected rows are filled first, so later drawing uses the
// focus-dependent text colour.
void BrowserListBase::paintRowBase (juce::Graphics& g, int row, int width, int height, bool selected, bool unavailable)
{
    g.setColour (juce::Colours::white);
    if (selected)
    {
        g.setColour (hasFocus ? juce::Colour (0xffe4b262) : juce::Colour (0xff554b3b));
        g.fillRect (0, 0, width, height);
        g.setColour (hasFocus ? juce::Colours::black : juce::Colours::white);
        // A selection made without notification counts as accepted.
        lastAcceptedRow = row;
    }
    // The opacity is set after the fill, so a selected row's fill stays at full strength while the
    // text and icons drawn afterwards are dimmed.
    if (unavailable)
        g.setOpacity (0.3f);
}

// ---------------------------------------------------------------- categories

ZDPatchListModel::~ZDPatchListModel() = default;

int ZDPatchListModel::getNumRows() { return rows.size(); }

bool ZDPatchListModel::isRowUnavailable (int row) const
{
    // juce::Array's operator[] yields nullptr out of range, and the row index is passed so the
    // rule can treat row 0 apart.
    return BrowserRules::categoryRowUnavailable (rows[row], row);
}

void ZDPatchListModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (row < 0 || row >= rows.size())
        return;
    paintRowBase (g, row, width, height, selected, isRowUnavailable (row));
    const float s = scaleRate(), h = (float)height;
    // Row 0 is always labelled "None", whatever model it holds, so its icon path is
    // "effect_list/effects list_icon_None.png".
    const auto name = row == 0 ? juce::String ("None") : rows[row]->name;
    const auto icon = pictures.get ("effect_list/effects list_icon_" + name + ".png");
    // The icon is 1.4 times as wide as it is tall: a 30 px row gives an icon 33 px wide and 24 px
    // high, placed 3 px from the top.
    const float iconWidth = 0.8f * h * 1.4f;
    drawn.draw (g, icon, {(int)(2 * s), (int)(0.1f * h), (int)iconWidth, (int)(0.8f * h)});
    g.setFont (juce::Font (10 * s, juce::Font::bold));
    g.drawText (TRANS (name), (int)(5 * s + iconWidth), 0, (int)((float)width - iconWidth - 5 * s), height,
                juce::Justification::centredLeft, true);
    const auto arrow = pictures.get ("effect_list/effects list_icon__arrow_right.png");
    // The arrow is 6*s by 10*s and sits 10*s from the right edge.
    drawn.draw (g, arrow, {(int)((float)width - 10 * s), (int)(0.5f * h - 4 * s), (int)(6 * s), (int)(10 * s)});
}

void ZDPatchListModel::selectedRowsChanged (int row)
{
    // A negative row means nothing is selected and is ignored.
    if (row < 0)
        return;
    if (row >= rows.size() || isRowUnavailable (row))
    {
        // The value may be -1 if no row has been accepted yet.
        const int back = getLastAcceptedRow();
        getListeners().call ([back] (ZDEffectClassifyViewListener& l) { l.selectCategoryRow (back); });
        return;
    }
    setLastAcceptedRow (row);
    auto* category = rows[row];
    // The "None" row reports number 0, and every other row reports its category's index.
    const int number = row == 0 ? 0 : category->index;
    getListeners().call ([category, number] (ZDEffectClassifyViewListener& l)
                         { l.categorySelected (category, number); });
}

// ------------------------------------------------------------ sub-categories

ZDCategoryListboxModel::~ZDCategoryListboxModel() = default;

// With no category set the list is empty.
int ZDCategoryListboxModel::getNumRows() { return category != nullptr ? category->classifyNames.size() : 0; }

bool ZDCategoryListboxModel::isRowUnavailable (int row) const
{
    return BrowserRules::subCategoryRowUnavailable (category, row);
}

void ZDCategoryListboxModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (row < 0 || row >= getNumRows())
        return;
    paintRowBase (g, row, width, height, selected, isRowUnavailable (row));
    drawRowText (g, TRANS (category->classifyNames[row]), 10, (int)(5 * scaleRate()), width, height);
}

void ZDCategoryListboxModel::selectedRowsChanged (int row)
{
    if (row < 0)
        return;
    if (row >= getNumRows() || isRowUnavailable (row))
    {
        const int back = getLastAcceptedRow();
        getListeners().call ([back] (ZDEffectClassifyViewListener& l) { l.selectSubCategoryRow (back); });
        return;
    }
    setLastAcceptedRow (row);
    const auto name = category->name, sub = category->classifyNames[row];
    // The locals are captured by reference; ListenerList::call runs every listener before it
    // returns, so the locals outlive every use.
    getListeners().call ([&] (ZDEffectClassifyViewListener& l) { l.subCategorySelected (name, sub, row); });
}

// ---------------------------------------------------------------- algorithms

ZDAlgorithmListBoxModel::ZDAlgorithmListBoxModel (const ZDIRManager* irManager) : irs (irManager) {}
// The menu callback holds only a weak_ptr to alive, which expires once this member is destroyed
// with the model.
ZDAlgorithmListBoxModel::~ZDAlgorithmListBoxModel() { *alive = false; }

int ZDAlgorithmListBoxModel::getNumRows() { return algorithmSet != nullptr ? algorithmSet->algorithms.size() : 0; }

bool ZDAlgorithmListBoxModel::isRowUnavailable (int row) const
{
    return BrowserRules::algorithmRowUnavailable (algorithmSet, row);
}

juce::String ZDAlgorithmListBoxModel::rowName (int row) const
{
    if (algorithmSet == nullptr || row < 0 || row >= algorithmSet->algorithms.size())
        return {};
    // Out-of-range rows or a missing set give an empty name.
    return BrowserRules::displayedName (*algorithmSet->algorithms[row], algorithmSet->index, irs);
}

void ZDAlgorithmListBoxModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (row < 0 || row >= getNumRows())
        return;
    paintRowBase (g, row, width, height, selected, isRowUnavailable (row));
    drawRowText (g, rowName (row), 9, (int)(5 * scaleRate()), width, height);
}

void ZDAlgorithmListBoxModel::selectedRowsChanged (int row)
{
    if (row < 0)
        return;
    if (row >= getNumRows() || isRowUnavailable (row))
    {
        const int back = getLastAcceptedRow();
        getListeners().call ([back] (ZDEffectClassifyViewListener& l) { l.selectAlgorithmRow (back); });
        return;
    }
    setLastAcceptedRow (row);
    const auto* algorithm = algorithmSet->algorithms[row];
    // The values are copied out before the listener call, so the call does not read algorithmSet
    // again.
    const int number = algorithmSet->index, kind = listKind, code = algorithm->code;
    const auto categoryName = algorithmSet->name, algorithmName = algorithm->name;
    getListeners().call ([&] (ZDEffectClassifyViewListener& l)
                         { l.algorithmSelected (number, kind, categoryName, code, algorithmName, row); });
}

// The menu uses the displayed row name.
juce::String ZDAlgorithmListBoxModel::userIRName (int row) const { return rowName (row); }

juce::PopupMenu ZDAlgorithmListBoxModel::buildUserIRMenu()
{
    juce::PopupMenu menu;
    // menuLookAndFeel is a member, so it lasts as long as the model that shows the menu.
    menu.setLookAndFeel (&menuLookAndFeel);
    menu.addItem (BrowserRules::userIRImport, TRANS ("Import IR Files"));
    menu.addSeparator();
    menu.addItem (BrowserRules::userIRRename, TRANS ("Rename"));
    menu.addSeparator();
    menu.addColouredItem (BrowserRules::userIRDelete, TRANS ("Delete"), juce::Colour (0xffe04949));
    return menu;
}

void ZDAlgorithmListBoxModel::listBoxItemClicked (int row, const juce::MouseEvent& event)
{
    const auto slot = BrowserRules::userIRMenuSlot (algorithmSet, listKind, searchActive, row);
    // Only a right-click on a row that has a slot opens the menu; selection itself arrives through
    // selectedRowsChanged.
    if (!slot || !event.mods.isRightButtonDown())
        return;
    const auto name = userIRName (row);
    // The slot and name are fixed now, because the list may change before the asynchronous menu
    // returns.
    const int wireSlot = *slot;
    std::weak_ptr<bool> living = alive;
    buildUserIRMenu().showMenuAsync (juce::PopupMenu::Options(),
                                     [this, living, wireSlot, name] (int result)
                                     {
                                         // If the model was destroyed while the menu was open, the
                                         // choice is dropped.
                                         if (!living.expired())
                                             userIRMenuChosen (result, wireSlot, name);
                                     });
}

void ZDAlgorithmListBoxModel::userIRMenuChosen (int result, int wireSlot, const juce::String& name)
{
    // The menu closed without a choice: nothing is asked.
    const auto action = result == BrowserRules::userIRRename   ? std::optional (UserIRAction::rename)
                        : result == BrowserRules::userIRDelete ? std::optional (UserIRAction::remove)
                        : result == BrowserRules::userIRImport ? std::optional (UserIRAction::importFiles)
                                                               : std::nullopt;
    // Nothing is sent unless setViewEvents was called; the slot is narrowed to short.
    if (viewEvents != nullptr && action)
        viewEvents->broadcast<&ViewListener::irRenameRequested> (*action, (short)wireSlot, name);
}
