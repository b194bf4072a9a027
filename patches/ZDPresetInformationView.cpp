/*
 * Builds the information row of one patch: three editable fields and a style picker, filled once
 * from PatchInfoEdits. Each field edit goes through PatchInfoEdits, and the text it kept replaces
 * the typed one. A style choice is stored for the row's patch and refreshes the picker and the
 * style name field. The view listens on ViewEvents, so a style rename made anywhere reloads the
 * picker's entries. Its own renames arrive the same way, because edits broadcasts
 * styleNamesChanged.
 */
#include "patches/ZDPresetInformationView.h"

#include "constants/ConstVar.h"
#include "widgets/PictureLoader.h"

juce::TextEditor* InformationViewLabel::createEditorComponent()
{
    auto* editor = juce::Label::createEditorComponent();
    // The editor's length is capped by field kind: 20 characters for the author, 10 for a style
    // name, 50 for a note. No set of allowed characters is given.
    editor->setInputRestrictions (maxCharacters (fieldKind));
    return editor;
}

ZDPresetInformationView::ZDPresetInformationView (int patch, juce::Component* ownerComponent,
                                                  PopupMenuLookAndFeel* look, DeviceContext& device, DialogService& d,
                                                  ViewEvents& v)
    : editLook (look), patchIndex (patch), viewEvents (v),
      edits (device.getEngine(), device.getPresets(), [&v] { v.broadcast<&ViewListener::styleNamesChanged>(); }),
      dialogs (d)
{
    const auto font = juce::Font (scaledf (11));
    auto setUp = [&] (juce::Label& label, const juce::String& text)
    {
        addAndMakeVisible (label);
        label.setText (text, juce::dontSendNotification);
        label.setFont (font);
        label.setJustificationType (juce::Justification::centredLeft);
        label.setColour (juce::Label::textColourId, juce::Colours::white);
    };
    auto setUpField = [&] (InformationViewLabel& label)
    {
        label.setColour (juce::Label::backgroundColourId, juce::Colour (fieldBackground));
        label.addListener (this);
        label.setLookAndFeel (editLook);
        // Editable on a single click, not on a double click. Losing focus keeps the typed text
        // rather than discarding it.
        label.setEditable (true, false, false);
    };
    setUp (authorCaption, TRANS ("Author"));
    setUp (authorLabel, edits.author());
    setUpField (authorLabel);
    setUp (styleCaption, TRANS ("Style"));

    addAndMakeVisible (stylePicker);
    stylePicker.setMenuParent (ownerComponent);
    stylePicker.setMode (0);
    stylePicker.setItems (edits.styleEntries());
    stylePicker.setOnSelect ([this] (juce::int16 style) { onStyleChosen (style); });

    setUp (styleNameLabel, {});
    setUpField (styleNameLabel);
    showStyle (edits.currentStyle());
    setUp (noteCaption, TRANS ("Note"));
    setUp (noteLabel, edits.note());
    setUpField (noteLabel);

    // Registration comes last, after every child is set up, so a broadcast never finds the picker
    // empty.
    viewEvents.addListener (this);
}

ZDPresetInformationView::~ZDPresetInformationView()
{
    viewEvents.removeListener (this);
    // editLook is not owned, so each field lets go of it before the view goes.
    for (auto* label : {&authorLabel, &styleNameLabel, &noteLabel})
        label->setLookAndFeel (nullptr);
}

void ZDPresetInformationView::showStyle (int style)
{
    // An index the unit gave that names no style shows nothing and offers no
    // name to edit.
    const bool known = PresetManager::isValidStyle (style);
    stylePicker.setSelectedIndex (known ? style : -1);
    stylePicker.setText (known ? stylePicker.getItems()[style] : juce::String());
    styleNameLabel.setText (known ? edits.styleName (style) : juce::String(), juce::dontSendNotification);
    // Only a user style's name can be typed over. A factory style shows its name read only.
    styleNameLabel.setEditable (PatchInfoEdits::isUserStyle (style), false, false);
}

void ZDPresetInformationView::paint (juce::Graphics& g)
{
    const auto picture = loadPicture ("ButtonImage/home_preset_bg_style.png");
    // The picture is loaded at each paint. If it fails to load, the row is left unpainted.
    if (picture.isValid())
        g.drawImage (picture, getLocalBounds().toFloat());
}

void ZDPresetInformationView::resized()
{
    authorCaption.setBounds (scaled (3), scaled (5), scaled (45), scaled (18));
    authorLabel.setBounds (scaled (42), scaled (5), scaled (133), scaled (18));
    styleCaption.setBounds (scaled (3), scaled (28), scaled (40), scaled (18));
    stylePicker.setBounds (scaled (45), scaled (28), scaled (65), scaled (19));
    styleNameLabel.setBounds (scaled (120), scaled (28), scaled (55), scaled (18));
    noteCaption.setBounds (scaled (3), scaled (58), scaled (40), scaled (18));
    noteLabel.setBounds (scaled (42), scaled (50), scaled (133), scaled (37));
}

void ZDPresetInformationView::warnUnsupported()
{
    dialogs.showWarning ("WARNING", NameRules::rule (NameRules::Kind::author).unsupported, alertLook);
}

void ZDPresetInformationView::labelTextChanged (juce::Label* label)
{
    // The three caption labels and anything else are ignored.
    if ((label != &authorLabel && label != &noteLabel && label != &styleNameLabel))
        return;
    const auto text = label->getText();
    PatchInfoEdits::Outcome outcome;
    if (label == &authorLabel)
        outcome = edits.setAuthor (text);
    else if (label == &noteLabel)
        outcome = edits.setNote (text);
    else
        outcome = edits.renameCurrentStyle (text);

    // The kept text can differ from the typed one, for example cut or restored, so the field shows
    // what was stored.
    if (outcome.kept != text)
        label->setText (outcome.kept, juce::dontSendNotification);
    // A refused edit warns only when the text holds an unsupported character. Either way, the
    // picker is left as it was.
    if (!outcome.ok())
    {
        if (NameRules::firstUnsupported (NameRules::Kind::author, text) >= 0)
            warnUnsupported();
        return;
    }
    // A style rename also rewrites the picker's button text for the current style.
    if (label == &styleNameLabel)
        stylePicker.setText (PatchInfoEdits::styleEntry (edits.currentStyle(), outcome.kept));
}

void ZDPresetInformationView::styleNamesChanged() { stylePicker.setItems (edits.styleEntries()); }

void ZDPresetInformationView::onStyleChosen (short style)
{
    // When chooseStyle refuses, the selection and the name field are left as they were.
    if (!edits.chooseStyle (patchIndex, style))
        return;
    showStyle (style);
}
