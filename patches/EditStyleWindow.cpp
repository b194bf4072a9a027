/*
 * Builds the style manager: a darkened veil with a fixed-size panel centred on it, showing the
 * factory style names as plain text and the fifty user styles as a list of editable names. The
 * list reuses its row cells and repoints each at another style through show. A committed edit goes
 * to PatchInfoEdits::renameStyle, and its verdict decides whether the cell keeps the typed text,
 * puts back its stored name or shows the kept text, with a warning for each refusal. The window is
 * only ever added to and removed from a host, never rebuilt, and it removes itself when the engine
 * reports a lock.
 */
#include "patches/EditStyleWindow.h"

#include "constants/ConstVar.h"
#include "widgets/DocumentWindowLook.h"
#include "widgets/PictureLoader.h"

juce::TextEditor* EditStyleViewLabel::createEditorComponent()
{
    auto* editor = juce::Label::createEditorComponent();
    // Caps the typed length at ten characters; which characters are allowed is left to the
    // rename's verdict.
    editor->setInputRestrictions (10);
    editor->setPopupMenuEnabled (false);
    return editor;
}

//==============================================================================
ZDPresetEditStyleCell::ZDPresetEditStyleCell (int style, const juce::String& name, PatchInfoEdits e, DialogService& d)
    : edits (e), dialogs (d)
{
    addAndMakeVisible (nameLabel);
    nameLabel.setFont (juce::Font (scaledf (9)));
    nameLabel.setJustificationType (juce::Justification::centredLeft);
    nameLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    nameLabel.addListener (this);
    show (style, name);
    // The cell itself lets clicks through, while its children, the name label among them, still
    // take theirs.
    setInterceptsMouseClicks (false, true);
}

ZDPresetEditStyleCell::~ZDPresetEditStyleCell() = default;

void ZDPresetEditStyleCell::show (int style, const juce::String& name)
{
    // Narrowed to 16 bits; the view only passes styles 10 to 59, which fit.
    styleIndex = (juce::int16)style;
    storedName = name;
    nameLabel.setText (name, juce::dontSendNotification);
    // A single click opens the editor, and leaving it commits the text rather than discarding it,
    // which is what reaches labelTextChanged.
    nameLabel.setEditable (true, false, false);
}

void ZDPresetEditStyleCell::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (fieldColour));
    // The rounded field covers the same rectangle resized gives the label, so the name sits on it;
    // 8 is the corner radius.
    g.fillRoundedRectangle (
        juce::Rectangle<int> (scaled (45), scaled (1), scaled (140), getHeight() - scaled (2)).toFloat(), 8.0f);
}

void ZDPresetEditStyleCell::resized()
{
    nameLabel.setBounds (scaled (45), scaled (1), scaled (140), getHeight() - scaled (2));
}

void ZDPresetEditStyleCell::labelTextChanged (juce::Label* label)
{
    if (label != &nameLabel)
        return;
    const auto text = nameLabel.getText();
    // The rename is tried with the raw text, and the returned verdict alone decides what the label
    // shows next.
    const auto outcome = edits.renameStyle (styleIndex, text);
    const auto& rule = NameRules::rule (NameRules::Kind::style);
    switch (outcome.verdict)
    {
    case NameRules::Verdict::ok:
        storedName = text;
        return;
    // Empty and over-long names both put back the last accepted name and show the rule's hint.
    case NameRules::Verdict::empty:
    case NameRules::Verdict::tooLong:
        nameLabel.setText (storedName, juce::dontSendNotification);
        dialogs.showWarning ("WARNING", rule.hint, alertLook);
        return;
    // Here the label shows the text the rename kept, while storedName stays the previously
    // accepted name.
    case NameRules::Verdict::unsupported:
        nameLabel.setText (outcome.kept, juce::dontSendNotification);
        dialogs.showWarning ("WARNING", rule.unsupported, alertLook);
        return;
    }
}

//==============================================================================
EditStyleView::EditStyleView (PatchInfoEdits e, DialogService& d, std::function<void()> onOk) : edits (e), dialogs (d)
{
    // Holds a reference, so the loop below sets up the member labels themselves, not copies.
    struct Text
    {
        juce::Label& label;
        juce::String text;
        juce::uint32 colour;
    };
    for (const auto& t :
         {Text{heading, TRANS ("Manage"), 0xffffffff}, Text{factoryHeading, TRANS ("Factory Style"), 0xffffffff},
          // The factory names are the unit's own, in every language.
          Text{factoryLine1, "Rock   Metal   Pop   Blues   Country", 0xffd3d3d3},
          Text{factoryLine2, "Jazz   Fusion  Folk   Funk   Acoustic", 0xffd3d3d3},
          Text{userHeading, TRANS ("User Style"), 0xffffffff}})
    {
        addAndMakeVisible (t.label);
        t.label.setText (t.text, juce::dontSendNotification);
        t.label.setJustificationType (juce::Justification::centred);
        t.label.setColour (juce::Label::textColourId, juce::Colour (t.colour));
        t.label.setEditable (false);
    }

    addAndMakeVisible (styleList);
    styleList.setModel (this);
    styleList.setColour (juce::ListBox::textColourId, juce::Colour (0xff26dfdd));
    styleList.setColour (juce::ListBox::backgroundColourId, juce::Colour (0x00000000));
    styleList.setOutlineThickness (0);
    // jmax keeps the row height at one pixel or more if scaling rounds 25 down to zero.
    styleList.setRowHeight (juce::jmax (1, scaled (25)));

    addAndMakeVisible (okButton);
    setButtonImages (okButton, TRANS ("patch_style_btn_ok_nor"));
    okButton.onClick = std::move (onOk);
    // This selection is undone by showFromTop each time the window is shown.
    styleList.selectRow (1);
}

void EditStyleView::showFromTop()
{
    // Refreshing the rows rereads every name through refreshComponentForRow; the scrollbar is
    // reset as well as the row scrolled to, so the list sits at its very top.
    styleList.updateContent();
    styleList.deselectAllRows();
    styleList.scrollToEnsureRowIsOnscreen (0);
    styleList.getVerticalScrollBar().setCurrentRangeStart (0);
}

// Clearing the model first stops the list, which is destroyed after this body, from calling back
// into this view.
EditStyleView::~EditStyleView() { styleList.setModel (nullptr); }

void EditStyleView::paint (juce::Graphics& g)
{
    // Without a loadable picture only the frame is drawn.
    const auto picture = loadPicture ("Background/patch_style_bg_manage.png");
    if (picture.isValid())
        g.drawImage (picture, getLocalBounds().toFloat());
    paintFrameBelowTitleBar (g, getWidth(), getHeight());
}

void EditStyleView::resized()
{
    const int w = getWidth();
    heading.setBounds (0, 0, w, scaled (39));
    factoryHeading.setBounds (0, scaled (46), w, scaled (25));
    factoryLine1.setBounds (0, scaled (68), w, scaled (25));
    factoryLine2.setBounds (0, scaled (83), w, scaled (25));
    userHeading.setBounds (0, scaled (108), w, scaled (25));
    // Fonts are set here rather than in the constructor so they follow the current scale.
    for (auto* big : {&heading, &factoryHeading, &userHeading})
        big->setFont (juce::Font (scaledf (12), juce::Font::bold));
    for (auto* small : {&factoryLine1, &factoryLine2})
        small->setFont (juce::Font (scaledf (10), juce::Font::bold));
    styleList.setBounds (scaled (28), scaled (143), scaled (208), scaled (218));
    // Row height and rows are redone because a new scale changes the row size.
    styleList.setRowHeight (juce::jmax (1, scaled (25)));
    okButton.setBounds (scaled (80), scaled (375), scaled (100), scaled (28));
    styleList.updateContent();
}

void EditStyleView::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (row < 0 || row >= numUserStyles)
        return;
    if (selected)
        g.fillAll (juce::Colour (0xff554b3b));
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (scaledf (12), juce::Font::bold));
    // The number sits 18 pixels in from the left; row 0 shows "01 -", row 49 "50 -".
    g.drawText (rowNumber (row), 18, 0, width, height, juce::Justification::centredLeft, true);
}

juce::Component* EditStyleView::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    if (row < 0 || row >= numUserStyles)
    {
        delete existing;
        return nullptr;
    }
    // Row 0 is style 10 and row 49 is style 59.
    const int style = row + firstUserStyle;
    const auto name = edits.styleName (style);
    // A cell of this type is reused and repointed; anything else the list hands back is deleted
    // and replaced, since the list owns whatever this returns.
    if (auto* cell = dynamic_cast<ZDPresetEditStyleCell*> (existing))
    {
        cell->show (style, name);
        return cell;
    }
    delete existing;
    return new ZDPresetEditStyleCell (style, name, edits, dialogs);
}

//==============================================================================
EditStyleWindow::EditStyleWindow (MIDIMSGProcess& e, PresetManager& presets, DialogService& dialogs,
                                  ViewEvents& viewEvents)
    : view (std::make_unique<EditStyleView> (
          PatchInfoEdits (e, presets, [&viewEvents] { viewEvents.broadcast<&ViewListener::styleNamesChanged>(); }),
          dialogs, [this] { hide(); })),
      engine (e)
{
    // The edits' callback broadcasts styleNamesChanged so other views pick up a rename; it
    // captures viewEvents by reference, so that object must outlive this window.
    addAndMakeVisible (*view);
    // Removing first keeps the window registered only once.
    engine.removeListener (this);
    engine.addListener (this);
}

EditStyleWindow::~EditStyleWindow()
{
    // The listener goes before the view, so no engine call reaches a window without its panel.
    engine.removeListener (this);
    view.reset();
}

void EditStyleWindow::showOver (juce::Component& host)
{
    // Open menus are dismissed so none stays above the veil.
    juce::PopupMenu::dismissAllActiveMenus();
    setBounds (host.getLocalBounds());
    setVisible (true);
    host.addAndMakeVisible (this);
    // Brought to the front without taking keyboard focus.
    toFront (false);
    view->showFromTop();
}

// Only detaches the window; it stays alive for the next showOver, which adds it again.
void EditStyleWindow::hide()
{
    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
}

void EditStyleWindow::paint (juce::Graphics& g) { g.fillAll (juce::Colour (0x88000000)); }

void EditStyleWindow::resized()
{
    // The panel is 261 by 420 scaled units, centred: in an 800-wide window at scale one it starts
    // at x = (800 - 261) / 2, truncated to 269.
    const int w = scaled (261), h = scaled (420);
    view->setBounds ((int)((getWidth() - w) * 0.5), (int)((getHeight() - h) * 0.5), w, h);
}

void EditStyleWindow::lockScreenListener()
{
    // Posted: the window may be gone by the time it runs.
    juce::MessageManager::callAsync (
        [safe = juce::Component::SafePointer<EditStyleWindow> (this)]
        {
            // Hides only if the window still exists and still has its panel.
            if (safe != nullptr && safe->view != nullptr)
                safe->hide();
        });
}
