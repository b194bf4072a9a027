#pragma once

#include "device/context/DeviceContext.h"
#include "patches/model/PatchInfoEdits.h"
#include "shell/DialogService.h"
#include "shell/ViewEvents.h"
#include "widgets/PopupMenuLookAndFeel.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"
#include "widgets/ZDGradientsCombox.h"

// An editable field of the information row: its editor takes at most the
// field's width (any characters: the checks catch the unsupported ones).
class InformationViewLabel : public juce::Label
{
public:
    enum FieldKind
    {
        author = 0,
        styleName = 1,
        note = 2
    };

    explicit InformationViewLabel (int kind) : fieldKind (kind) {}

    static int maxCharacters (int kind) noexcept { return kind == author ? 20 : kind == styleName ? 10 : 50; }

protected:
    juce::TextEditor* createEditorComponent() override;

private:
    int fieldKind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InformationViewLabel)
};

// The information row under an open patch row: the current patch's author,
// style and note, each edit stored and sent at once, and the name of a user
// style typed over in place. Its texts are read once; the style list follows
// every rename (told to the views, here or in the style manager).
class ZDPresetInformationView : public juce::Component,
                                public juce::Label::Listener,
                                public juce::ComboBox::Listener,
                                public ViewListener
{
public:
    // patchIndex: the row's patch, the one a style choice names; editLook:
    // the look of the three fields (not owned).
    ZDPresetInformationView (int patchIndex, juce::Component* ownerComponent, PopupMenuLookAndFeel* editLook,
                             DeviceContext& device, DialogService& dialogs, ViewEvents& viewEvents);
    ~ZDPresetInformationView() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void editorHidden (juce::Label*, juce::TextEditor&) override {}
    void labelTextChanged (juce::Label*) override;
    void comboBoxChanged (juce::ComboBox*) override {}
    void styleNamesChanged() override;

    // The picker reports entry `style` chosen (already shown on its button).
    void onStyleChosen (short style);

    static constexpr juce::uint32 fieldBackground = 0xff232120;

    // The row's patch.
    int getPatchIndex() const noexcept { return patchIndex; }

private:
    friend struct ZDPresetInformationViewTestAccess;

    void showStyle (int style);
    void warnUnsupported();

    juce::Label authorCaption, styleCaption, noteCaption;
    ZDAlertWindowLookAndFeel alertLook;
    ZDGradientsCombox stylePicker;
    InformationViewLabel authorLabel{InformationViewLabel::author};
    InformationViewLabel styleNameLabel{InformationViewLabel::styleName};
    InformationViewLabel noteLabel{InformationViewLabel::note};
    PopupMenuLookAndFeel* editLook = nullptr;
    int patchIndex = 0;
    ViewEvents& viewEvents;
    PatchInfoEdits edits;
    DialogService& dialogs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZDPresetInformationView)
};
