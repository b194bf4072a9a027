/*
 * Gives tests direct references to the member controls of the patch views and dialogs, so a test
 * can type into them, click them and read them the way a user would. The static accessor structs
 * hand back one control for each call, taken from the view passed in. The field structs bind
 * references to several controls when constructed, and the free functions infoFields, controls and
 * barFields build them. Every reference aliases a member of the view or dialog it came from, so an
 * accessor result must not outlive that object.
 */
#pragma once

#include "patches/EditStyleWindow.h"
#include "patches/InputName.h"
#include "patches/SaveEffectSloat.h"
#include "patches/ZDPresetInformationView.h"
#include "patches/ZDPresetOperationView.h"
#include "patches/ZDPresetView.h"

// The patch views' own controls, for tests that type, click and read them as
// a user would.
struct ZDPresetViewTestAccess
{
    // Each accessor returns a reference to the panel's own member, so whatever the test types or
    // clicks lands on the live control.
    static SearchBar& searchBar (ZDPresetView& panel) { return panel.searchBar; }
    static ZDGradientsCombox& styleFilter (ZDPresetView& panel) { return panel.styleFilter; }
    static juce::Label& titleLabel (ZDPresetView& panel) { return panel.titleLabel; }
    // The style manager, null until first shown.
    static EditStyleWindow* styleWindow (ZDPresetView& panel) { return panel.styleWindow.get(); }
};

// Binds the information view's author caption, style picker and three value labels in one object,
// which infoFields builds.
struct ZDPresetInformationViewTestAccess
{
    // The references are taken once here, so this object is only valid while the view it was made
    // from still exists.
    explicit ZDPresetInformationViewTestAccess (ZDPresetInformationView& view)
        : authorCaption (view.authorCaption), stylePicker (view.stylePicker), authorLabel (view.authorLabel),
          styleNameLabel (view.styleNameLabel), noteLabel (view.noteLabel)
    {
    }

    juce::Label& authorCaption;
    ZDGradientsCombox& stylePicker;
    InformationViewLabel &authorLabel, &styleNameLabel, &noteLabel;
};
// Returning by value copies the references, not the controls, so the copy still drives the same
// view.
inline ZDPresetInformationViewTestAccess infoFields (ZDPresetInformationView& view)
{
    return ZDPresetInformationViewTestAccess (view);
}

struct EditStyleTestAccess
{
    // Dereferences the window's view, so the window must already have built it before any of these
    // window accessors is called.
    static EditStyleView& view (EditStyleWindow& window) { return *window.view; }
    static juce::ImageButton& okButton (EditStyleWindow& window) { return window.view->okButton; }
    static juce::ListBox& styleList (EditStyleWindow& window) { return window.view->styleList; }
    // The cell accessors take the cell itself, so the caller first obtains it, for example from
    // the list that styleList returns.
    static EditStyleViewLabel& nameLabel (ZDPresetEditStyleCell& cell) { return cell.nameLabel; }
    static int styleIndex (const ZDPresetEditStyleCell& cell) { return cell.styleIndex; }
    // The last accepted name.
    static const juce::String& storedName (const ZDPresetEditStyleCell& cell) { return cell.storedName; }
};

// Binds every control of the name dialog, plus the close callback the dialog will call, for tests
// that act on it as a user would.
struct InputNameTestAccess
{
    explicit InputNameTestAccess (InputName& dialog)
        : targetPicker (dialog.targetPicker), numberLabel (dialog.numberLabel), nameLabel (dialog.nameLabel),
          okButton (dialog.okButton), cancelButton (dialog.cancelButton), hintLabel (dialog.hintLabel),
          closeCallback (dialog.closeCallback)
    {
    }

    ZDGradientsCombox& targetPicker;
    juce::Label& numberLabel;
    InputNameViewLabel& nameLabel;
    juce::ImageButton& okButton;
    juce::ImageButton& cancelButton;
    juce::Label& hintLabel;
    // What the hosting window set, to close as the dialog does.
    std::function<void()>& closeCallback;
};
// Overloaded with the SaveEffectSloat version below, so a test writes controls (dialog) and the
// argument type selects the matching access struct.
inline InputNameTestAccess controls (InputName& dialog) { return InputNameTestAccess (dialog); }

struct SaveEffectSloatTestAccess
{
    explicit SaveEffectSloatTestAccess (SaveEffectSloat& dialog)
        : targetPicker (dialog.targetPicker), nameLabel (dialog.nameLabel), okButton (dialog.okButton),
          cancelButton (dialog.cancelButton), hintLabel (dialog.hintLabel), closeCallback (dialog.closeCallback)
    {
    }

    ZDGradientsCombox& targetPicker;
    SaveEffectSloatLabel& nameLabel;
    juce::ImageButton& okButton;
    juce::ImageButton& cancelButton;
    juce::Label& hintLabel;
    // What the hosting window set, to close as the dialog does.
    std::function<void()>& closeCallback;
};
// Same name as the InputName overload, so both dialogs are used the same way in tests.
inline SaveEffectSloatTestAccess controls (SaveEffectSloat& dialog) { return SaveEffectSloatTestAccess (dialog); }

// Binds the patch number, patch name and tempo labels of the operation bar.
struct ZDPresetOperationViewTestAccess
{
    explicit ZDPresetOperationViewTestAccess (ZDPresetOperationView& bar)
        : patchNumberLabel (bar.patchNumberLabel), patchNameLabel (bar.patchNameLabel), tempoLabel (bar.tempoLabel)
    {
    }

    juce::Label& patchNumberLabel;
    InputNameViewLabel& patchNameLabel;
    ZDWheelMoveLabel& tempoLabel;
};
// Like infoFields, the returned object aliases the bar's members and stays valid only while the
// bar exists.
inline ZDPresetOperationViewTestAccess barFields (ZDPresetOperationView& bar)
{
    return ZDPresetOperationViewTestAccess (bar);
}
