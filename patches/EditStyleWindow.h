#pragma once

#include "device/engine/MIDIMSGProcess.h"
#include "patches/model/PatchInfoEdits.h"
#include "shell/DialogService.h"
#include "shell/ViewEvents.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"

// The name field of a user style row: its editor takes at most ten
// characters and offers no right-click menu.
class EditStyleViewLabel : public juce::Label
{
public:
    EditStyleViewLabel() = default;

protected:
    juce::TextEditor* createEditorComponent() override;
};

// One row of the user style list: the editable name of style 10..59.
class ZDPresetEditStyleCell : public juce::Component, public juce::Label::Listener
{
public:
    ZDPresetEditStyleCell (int styleIndex, const juce::String& name, PatchInfoEdits edits, DialogService& dialogs);
    ~ZDPresetEditStyleCell() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void labelTextChanged (juce::Label*) override;
    void editorHidden (juce::Label*, juce::TextEditor&) override {}

    // The row shows another style (the list reuses its cells).
    void show (int styleIndex, const juce::String& name);

    static constexpr juce::uint32 fieldColour = 0xff1e1d1b;

private:
    friend struct EditStyleTestAccess;

    EditStyleViewLabel nameLabel;
    juce::int16 styleIndex = 0;
    // The last accepted name, brought back when a typed one is refused.
    juce::String storedName;
    ZDAlertWindowLookAndFeel alertLook;
    PatchInfoEdits edits;
    DialogService& dialogs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZDPresetEditStyleCell)
};

// The manager's panel: the factory styles as fixed text, the fifty user
// styles as a list of editable names, and OK.
class EditStyleView : public juce::Component, public juce::ListBoxModel
{
public:
    static constexpr int numUserStyles = 50, firstUserStyle = 10;

    // onOk: what OK does.
    EditStyleView (PatchInfoEdits edits, DialogService& dialogs, std::function<void()> onOk);
    ~EditStyleView() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    int getNumRows() override { return numUserStyles; }
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;
    void listBoxItemClicked (int, const juce::MouseEvent&) override {}

    // "01 -" .. "50 -".
    static juce::String rowNumber (int row) { return juce::String (row + 1).paddedLeft ('0', 2) + " -"; }

    // The names read again, nothing selected and the list at its first row.
    void showFromTop();

private:
    friend struct EditStyleTestAccess;

    juce::ImageButton okButton;
    juce::ListBox styleList;
    juce::Label heading, factoryHeading, factoryLine1, factoryLine2, userHeading;
    PatchInfoEdits edits;
    DialogService& dialogs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditStyleView)
};

// The style manager: a veil over the editor screen with the panel centred on
// it. Built once by the patch panel and shown again on every use; OK and a
// lock report of the unit only take it off the screen.
class EditStyleWindow : public juce::Component, public MIDIListener
{
public:
    // A rename is told to the views through `viewEvents`.
    EditStyleWindow (MIDIMSGProcess& engine, PresetManager& presets, DialogService& dialogs, ViewEvents& viewEvents);
    ~EditStyleWindow() override;

    // Over the whole of `host`, on top, with the names read again, nothing
    // selected and the list at its first row.
    void showOver (juce::Component& host);
    void hide();

    void paint (juce::Graphics&) override;
    void resized() override;
    void lockScreenListener() override;

private:
    friend struct EditStyleTestAccess;

    std::unique_ptr<EditStyleView> view;
    MIDIMSGProcess& engine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditStyleWindow)
};
