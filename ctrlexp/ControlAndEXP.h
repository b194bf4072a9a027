#pragma once

#include "ctrlexp/CustomTextEditor.h"
#include "ctrlexp/model/CtrlExpEdits.h"
#include "widgets/NoBordsLookAndFeel.h"
#include "widgets/PopupMenuLookAndFeel.h"
#include "widgets/TextButtonLooks.h"

#include <juce_gui_basics/juce_gui_basics.h>

// What the CTRL/EXP page works on: the engine it sends through and hears
// reports from (its clock runs the value boxes' timers and the posted
// updates), the edit buffer's store, the user IR names and the catalogue.
struct CtrlExpServices
{
    MIDIMSGProcess& engine;
    PresetManager& presets;
    const ZDIRManager& irs;
    const DataManager& catalogue;
};

// The current patch's three control assignments, twelve switch-target flags
// and four CTRL/EXP targets, built once from the edit buffer; every user
// edit goes to the unit at once, and what the unit reports is shown without
// being sent back. Message thread only.
class CurrentSettings : public juce::Component, public MIDIListener, public juce::ComboBox::Listener
{
public:
    static constexpr int designWidth = 820, designHeight = 670;
    static constexpr int numAssigns = PatchRecord::numControlAssigns;
    static constexpr int numTargets = PatchRecord::numCtrlExpTargets;
    static constexpr int numToggles = PatchRecord::numChainPositions;

    explicit CurrentSettings (CtrlExpServices services);
    ~CurrentSettings() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // MIDIListener: the unit changed one CTRL/EXP field of the edit buffer.
    // The page shows it later, posted, and not at all once it is gone.
    void updateExpViewDataListener (int code, short index) override;
    void applyDeviceAssignChange (int code, int index);

    void comboBoxChanged (juce::ComboBox*) override;

    // The lists of one assignment or target for a module type and algorithm,
    // the parameter with the id selected (the first when none has it).
    void fillControlAssignParams (int moduleType, int algorithmCode, int currentParam, int index);
    void fillCtrlExpTargetParams (int moduleType, int algorithmCode, int currentParam, int index, int choiceId);
    // The two boxes of target j for the parameter at `item` of its list.
    void setupRangeBoxes (int item, int j);

    struct Assign
    {
        std::unique_ptr<juce::ComboBox> switchCombo, moduleCombo, algorithmCombo, paramCombo;
        CtrlExpRules::Widgets widgets;
    };
    struct Target
    {
        std::unique_ptr<juce::ComboBox> moduleCombo, algorithmCombo, paramCombo, curveCombo;
        std::unique_ptr<CustomTextEditor> minBox, maxBox;
        CtrlExpRules::Widgets widgets;
    };

    // The page's controls, as a user reaches them.
    std::array<Assign, numAssigns>& getAssigns() noexcept { return assigns; }
    std::array<Target, numTargets>& getTargets() noexcept { return targets; }
    std::array<std::unique_ptr<juce::ToggleButton>, numToggles>& getToggles() noexcept { return toggles; }

private:
    juce::ImageComponent panelImage;
    std::array<Assign, numAssigns> assigns;
    std::array<std::unique_ptr<juce::ToggleButton>, numToggles> toggles;
    std::array<Target, numTargets> targets;

    void buildAssign (int i);
    void buildTarget (int j);
    void applyBoxes (Target& target, const CtrlExpRules::BoxSetup& setup);
    void showStoredParam (juce::ComboBox& combo, const CtrlExpRules::Widgets& widgets, int paramId);
    void onAssignModuleChanged (int i);
    void onTargetModuleChanged (int j);
    std::unique_ptr<juce::ComboBox> makeCombo (const juce::StringArray& items);
    std::unique_ptr<juce::ComboBox> makeListCombo();

    CtrlExpServices services;
    CtrlExpEdits edits;
    const PatchRecord& record() const { return services.presets.getEditBuffer(); }
    juce::WeakReference<MIDIMSGProcess> engine;

    NoBordsLookAndFeel comboLook;
    PopupMenuLookAndFeel valueBoxLook;
    TextButtonLook toggleLook;

    JUCE_DECLARE_WEAK_REFERENCEABLE (CurrentSettings)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurrentSettings)
};

// The CTRL/EXP window's content: a dark frame around a viewport that
// scrolls the page.
class ControlAndEXP : public juce::Component, public juce::Button::Listener
{
public:
    explicit ControlAndEXP (CtrlExpServices services);
    ~ControlAndEXP() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    // The host has no section buttons: the whole page is always shown.
    void buttonClicked (juce::Button*) override {}

    CurrentSettings& getCurrentSettings() const noexcept { return *currentSettings; }
    juce::Viewport& getViewport() noexcept { return viewport; }

private:
    CurrentSettings* currentSettings = nullptr; // owned by the viewport
    juce::Viewport viewport;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlAndEXP)
};
