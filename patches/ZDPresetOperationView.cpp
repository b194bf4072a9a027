/*
 * Top bar of the patch screen: the patch number, an editable patch name, a row of image buttons
 * built from buttonSpecs, and an editable tempo. It listens on the engine and refreshes the name,
 * number and tempo when the current patch or the list changes. Name and tempo edits are checked,
 * then sent through PatchEdits. The template button opens a menu whose choice loads a template;
 * every other button is forwarded as a request to the registered PresetOperationViewListeners.
 */
#include "patches/ZDPresetOperationView.h"

#include "constants/AppConstants.h"
#include "constants/ConstVar.h"
#include "device/records/NameRules.h"
#include "widgets/PictureLoader.h"
#include "widgets/ScaledRect.h"
#include "widgets/WindowButtons.h"

namespace
{
// name is both the component name and the key buttonClicked dispatches on. image goes to
// setButtonImages, and x, y, w, h are unscaled bounds that resized passes through scaledRect.
struct ButtonSpec
{
    const char* name;
    const char* tooltip; // empty: none
    const char* image;
    int x, y, w, h;
};

// In the order they are built and laid out.
const ButtonSpec buttonSpecs[] = {
    {"previous", "Previous patch", "previous", 165, 3, 36, 36},
    {"next", "Next patch", "next", 195, 3, 36, 36},
    {"control", "", "CTRL_EXP", 230, 3, 73, 37},
    {"rename", "Rename patch", "RenameBtn", 312, 3, 36, 36},
    {"save", "Save", "SaveBtn", 348, 3, 36, 36},
    {"import", "Import Patch", "importBtn", 384, 3, 36, 36},
    {"export", "Export Patch", "export", 420, 3, 36, 36},
    {"model", "Select an effect chain template", "model", 456, 3, 36, 36},
    {"saveModel", "Save effect chain settings as a template", "saveModel", 492, 3, 36, 36},
};

// Posted at the end of each resized, so the label fonts are set once the message queue reaches it,
// after the layout pass.
constexpr int layoutDoneMessage = 11;

void setUpLabel (juce::Label& label, int fontHeight, juce::Justification justification, juce::uint32 colour)
{
    label.setFont (juce::Font (scaledf (fontHeight)));
    label.setJustificationType (justification);
    label.setColour (juce::Label::textColourId, juce::Colour (colour));
}
} // namespace

ZDPresetOperationView::ZDPresetOperationView (DeviceContext& device, juce::LookAndFeel* labelLook, DialogService& d)
    : engine (device.getEngine()), presets (device.getPresets()), globals (device.getGlobals()),
      edits (engine, presets, globals, device.getLink().requests), labelLookAndFeel (labelLook), dialogs (d)
{
    // Removed in the destructor before the labels lose their look.
    engine.addListener (this);

    addAndMakeVisible (patchNumberLabel);
    // P01 shows until the first currentPresetUpdated sets the slot name.
    patchNumberLabel.setText ("P01", juce::dontSendNotification);
    setUpLabel (patchNumberLabel, 12, juce::Justification::centred, labelTextColour);
    patchNumberLabel.setEditable (false);

    addAndMakeVisible (patchNameLabel);
    patchNameLabel.setText (presets.getEditBuffer().getName(), juce::dontSendNotification);
    setUpLabel (patchNameLabel, 11, juce::Justification::centredLeft, labelTextColour);
    patchNameLabel.setEditable (true, false, false);
    patchNameLabel.addListener (this);
    patchNameLabel.setLookAndFeel (labelLookAndFeel);

    // buttons is filled in buttonSpecs order, so buttons[i] and buttonSpecs[i] stay paired for
    // resized.
    for (const auto& spec : buttonSpecs)
    {
        auto* button = buttons.add (new juce::ImageButton (spec.name));
        // An empty tooltip text leaves the button with none.
        if (juce::String (spec.tooltip).isNotEmpty())
            button->setTooltip (TRANS (spec.tooltip));
        addAndMakeVisible (button);
        setButtonImages (*button, spec.image);
        // The patch list most often keeps it: its arrows still move it
        // once the window the button opened has gone.
        leaveTheKeyboardOnClick (*button);
        button->addListener (this);
    }

    addAndMakeVisible (tempoLabel);
    setUpLabel (tempoLabel, 11, juce::Justification::centredLeft, 0xffffffff);
    tempoLabel.setEditable (true, false, false);
    tempoLabel.addListener (this);
    tempoLabel.setLookAndFeel (labelLookAndFeel);
}

ZDPresetOperationView::~ZDPresetOperationView()
{
    // A template menu still up must not outlive the look it draws with.
    if (menuShowing)
        juce::PopupMenu::dismissAllActiveMenus();
    engine.removeListener (this);
    // The labels let go of labelLookAndFeel, which this bar does not own.
    patchNameLabel.setLookAndFeel (nullptr);
    tempoLabel.setLookAndFeel (nullptr);
}

void ZDPresetOperationView::addListener (PresetOperationViewListener* listener)
{
    // A null pointer is ignored, and a listener already present is not added twice.
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void ZDPresetOperationView::removeListener (PresetOperationViewListener* listener)
{
    listeners.removeAllInstancesOf (listener);
}

juce::ImageButton* ZDPresetOperationView::findButton (const juce::String& name) const
{
    // Linear search by component name. It returns null when no button carries that name.
    for (auto* b : buttons)
        if (b->getName() == name)
            return b;
    return nullptr;
}

//==============================================================================
void ZDPresetOperationView::paint (juce::Graphics& g)
{
    const auto drawInto = [this, &g] (const juce::String& name, juce::Rectangle<int> area)
    { drawn.draw (g, pictures.get (name), area); };
    // The tempo background is drawn first, then the patch display background. The labels, as
    // children, paint over both.
    drawInto ("Background/tempo.png", scaledRect (541, 5, 117, 29));
    drawInto ("Background/preset_screen.png", scaledRect (3, 4, 161, 30));
}

void ZDPresetOperationView::resized()
{
    patchNumberLabel.setBounds (scaledRect (3, 9, 50, 20));
    patchNameLabel.setBounds (scaledRect (50, 9, 110, 20));
    tempoLabel.setBounds (scaledRect (601, 8, 47, 21));
    for (int i = 0; i < buttons.size(); ++i)
    {
        // Relies on buttons matching buttonSpecs index for index.
        const auto& s = buttonSpecs[i];
        buttons[i]->setBounds (scaledRect (s.x, s.y, s.w, s.h));
    }
    postCommandMessage (layoutDoneMessage);
}

void ZDPresetOperationView::handleCommandMessage (int commandId)
{
    if (commandId != layoutDoneMessage)
        return;
    // After layout, all three labels take a 12-unit font, including the name and tempo labels set
    // up at 11.
    for (auto* label : {(juce::Label*)&patchNumberLabel, (juce::Label*)&patchNameLabel, (juce::Label*)&tempoLabel})
        label->setFont (juce::Font (scaledf (12)));
}

//==============================================================================
void ZDPresetOperationView::currentPresetUpdated()
{
    refreshName();
    // The slot name is indexed by the current patch number: patch 0 shows the first entry of
    // presetSlotNames.
    patchNumberLabel.setText (AppConstants::presetSlotNames()[presets.getCurrentPatch()], juce::dontSendNotification);
    refreshTempo();
}

// Any list change, of whatever kind or slot, refreshes the whole bar.
void ZDPresetOperationView::presetListItemChanged (PresetListChange, short) { currentPresetUpdated(); }

void ZDPresetOperationView::patchTempoChanged() { refreshTempo(); }

void ZDPresetOperationView::refreshName()
{
    patchNameLabel.setText (presets.getEditBuffer().getName(), juce::dontSendNotification);
}

void ZDPresetOperationView::refreshTempo()
{
    tempoLabel.setText (PatchEdits::tempoText (edits.currentTempo()), juce::dontSendNotification);
}

//==============================================================================
void ZDPresetOperationView::editorHidden (juce::Label* label, juce::TextEditor& editor)
{
    if (label != &patchNameLabel)
        return;
    // The label takes the editor's text after this: cut it there.
    const auto typed = editor.getText();
    // A name with no unsupported character passes unchanged. Otherwise the editor's text is cut at
    // the first such character, and a warning follows.
    if (NameRules::firstUnsupported (NameRules::Kind::patch, typed) < 0)
        return;
    editor.setText (NameRules::cutAtUnsupported (NameRules::Kind::patch, typed), false);
    dialogs.showWarning ("WARNING", NameRules::rule (NameRules::Kind::patch).unsupported, alertLookAndFeel);
}

void ZDPresetOperationView::labelTextChanged (juce::Label* label)
{
    if (label == &patchNameLabel)
        commitName();
    else if (label == &tempoLabel)
        commitTempo();
}

void ZDPresetOperationView::commitName()
{
    const auto& rule = NameRules::rule (NameRules::Kind::patch);
    // Characters past rule.limit are dropped before any other check.
    auto name = patchNameLabel.getText().substring (0, rule.limit);
    if (name.isEmpty())
    {
        // The SafePointer guards the refresh in case the bar is gone by the time showWarning
        // returns.
        juce::Component::SafePointer<ZDPresetOperationView> safe (this);
        dialogs.showWarning ("WARNING", rule.hint, alertLookAndFeel);
        if (safe != nullptr)
            refreshName();
        return;
    }
    name = NameRules::cutAtUnsupported (NameRules::Kind::patch, name);
    patchNameLabel.setText (name, juce::dontSendNotification);
    // A name that starts with an unsupported character cuts to nothing. The stored name shows
    // again and nothing is sent.
    if (name.isEmpty())
    {
        refreshName();
        return;
    }
    // Only a non-empty name, cut to the limit and to its supported characters, is renamed.
    edits.renameCurrent (name, PatchEdits::Notice::posted);
}

void ZDPresetOperationView::commitTempo()
{
    const auto tempo = PatchEdits::typedTempo (tempoLabel.getText());
    // When typedTempo reads nothing, the field shows the stored tempo again. Otherwise the field
    // is reformatted through tempoText, and then the tempo is stored.
    if (!tempo)
        return refreshTempo();
    tempoLabel.setText (PatchEdits::tempoText (*tempo), juce::dontSendNotification);
    edits.setTempo (*tempo);
}

//==============================================================================
void ZDPresetOperationView::buttonClicked (juce::Button* button)
{
    // Dispatch is by the button's component name from buttonSpecs. An unknown name does nothing.
    const auto name = button->getName();
    if (name == "model")
        return showTemplateMenu();

    std::function<void (PresetOperationViewListener&)> request;
    if (name == "control")
        request = [] (PresetOperationViewListener& l) { l.openControlSettings(); };
    else if (name == "previous")
        request = [] (PresetOperationViewListener& l) { l.previousPreset(); };
    else if (name == "next")
        request = [] (PresetOperationViewListener& l) { l.nextPreset(); };
    else if (name == "rename")
        request = [] (PresetOperationViewListener& l) { l.renamePreset(); };
    else if (name == "save")
        request = [] (PresetOperationViewListener& l) { l.savePreset(); };
    else if (name == "import")
        request = [] (PresetOperationViewListener& l) { l.importPresetChoose(); };
    else if (name == "export")
        request = [] (PresetOperationViewListener& l) { l.exportPresetChoose (true); };
    else if (name == "saveModel")
        request = [] (PresetOperationViewListener& l) { l.saveEffectChainTemplate(); };
    else
        return;

    // Last added first; a listener may remove others, or delete the bar.
    juce::Component::SafePointer<ZDPresetOperationView> safe (this);
    // walk is a copy, so removals during the loop do not shift its indices. Each entry is still
    // checked against the live list before it is called, and the loop stops if the bar was
    // deleted.
    const auto walk = listeners;
    for (int i = walk.size(); --i >= 0;)
    {
        if (safe == nullptr)
            return;
        if (listeners.contains (walk[i]))
            request (*walk[i]);
    }
}

juce::PopupMenu ZDPresetOperationView::buildTemplateMenu()
{
    juce::PopupMenu factory, user;
    const juce::Colour white (0xffffffff);
    const auto& table = globals.getTemplateNames();
    // Item IDs are the table index + 1, because 0 is the result of a dismissed menu. Factory names
    // are translated; user names show as stored.
    for (int i = 0; i < TemplateNameTable::numTemplates; ++i)
    {
        const auto name = table.getName (i);
        if (i < TemplateNameTable::firstUserTemplate)
            factory.addColouredItem (i + 1, TRANS (name), white);
        else
            user.addColouredItem (i + 1, name, white);
    }
    juce::PopupMenu menu;
    menu.addSubMenu (TRANS ("Factory Template"), factory);
    menu.addSubMenu (TRANS ("User Template"), user);
    // The menu draws with a member look, which is why the destructor dismisses a menu still up.
    menu.setLookAndFeel (&menuLookAndFeel);
    return menu;
}

void ZDPresetOperationView::showTemplateMenu()
{
    auto menu = buildTemplateMenu();
    // The flag is set before showing and cleared in the callback. If the bar is deleted first, the
    // SafePointer makes the callback do nothing.
    menuShowing = true;
    menu.showMenuAsync (
        juce::PopupMenu::Options().withMousePosition().withMaximumNumColumns (1).withStandardItemHeight (scaled (20)),
        [safe = juce::Component::SafePointer<ZDPresetOperationView> (this)] (int result)
        {
            if (safe == nullptr)
                return;
            safe->menuShowing = false;
            safe->templateChosen (result);
        });
}

void ZDPresetOperationView::templateChosen (int result)
{
    // A dismissal (0) and out-of-range results are ignored. Any other result maps back to its
    // table index: result 1 loads template 0.
    if (result < 1 || result > TemplateNameTable::numTemplates)
        return;
    edits.loadTemplate (result - 1);
}
