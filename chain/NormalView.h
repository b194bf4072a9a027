#pragma once

#include "chain/BrowserLists.h"
#include "device/engine/MIDIListener.h"
#include "widgets/VolumnLookAndFeel.h"
#include "widgets/WidgetLoader.h"

class AlgorithmModel;
class DataManager;
class DeviceContext;
class PatchRecord;

// Writes every widget's current value into the module's parameters of the
// record (knobs converted to the device range); ids outside 0..24 are
// skipped. Nothing is sent and no listener told.
void writeAlgorithmDefaults (const AlgorithmWidgets& widgets, PatchRecord& patch, int moduleSlot);

// The browser's right-hand pane: the parameter widgets of one module's
// algorithm on the 420 x 240 grid, an "importIR" button for IRs. User edits
// go to its listeners as parameterValueChanged (the chain view stores and
// sends them); reports of the unit set the widgets. A rate knob shows note
// divisions while its algorithm's sync switch is on.
class NormalView : public juce::Component,
                   public juce::Slider::Listener,
                   public juce::Button::Listener,
                   public MIDIListener,
                   public ZDEffectClassifyViewListener
{
public:
    NormalView (const AlgorithmModel* first, DeviceContext& device, const DataManager& catalogue);
    ~NormalView() override;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void handleCommandMessage (int) override {}

    void moduleParameterChanged (short moduleSlot, short index) override;
    void moduleAlgorithmChanged (short moduleSlot) override;
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override {}
    void buttonClicked (juce::Button*) override;

    void categorySelected (EffectModel*, int) override {}
    void subCategorySelected (const juce::String&, const juce::String&, int) override {}
    void algorithmSelected (int, int, const juce::String&, int, const juce::String&, int) override {}

    // Null empties the panel.
    void setAlgorithmModel (const AlgorithmModel* algorithm);
    // Every widget from the module's stored parameters, without notification.
    void loadFromRecord();
    // The tempo-sync rule for a switch; with reset the knob starts again
    // (1/4 when synced, its default when not) and the record is written.
    void applySyncSwitch (ZDSwitch* sw, bool reset);
    void writeDefaults();

    // The selected module holds an algorithm the catalogue lacks: no
    // widgets (nothing of another module stays in view to edit), a note that
    // says so, and for an IR module the import button.
    void showUnknownAlgorithm (bool irCategory);
    bool showsUnknownAlgorithm() const noexcept { return unknown; }
    const juce::Label& getUnknownNote() const noexcept { return unknownNote; }

    const AlgorithmModel* getShownAlgorithm() const noexcept { return shown; }
    AlgorithmWidgets* getWidgets() const noexcept { return widgets.get(); }
    int widgetCount() const;

    // A press on the "importIR" button.
    void setOnImportIR (std::function<void()> f) { onImportIR = std::move (f); }
    // The receivers of the panel's edits.
    ClassifyListeners& getListeners() noexcept { return listeners; }
    // The module whose parameters the panel shows and edits.
    int getModuleSlot() const noexcept { return moduleSlot; }
    void setModuleSlot (int slot) noexcept { moduleSlot = slot; }
    // The "importIR" button; null unless an IR is shown.
    juce::ImageButton* getImportIRButton() const noexcept { return importIRButton.get(); }

private:
    // A frame is a copy at the knob's size, and making one costs as much as
    // painting a dozen knobs from copies: every frame of the strip (101) at
    // one panel's knob size and some more, so that a patch switch finds its
    // knobs' frames made. At UI scale 1 that holds 2 MB for the usual
    // 62-pixel knobs, 7 MB at most for the 116-pixel ones.
    static constexpr int knobFramesKept = 128;

    PatchRecord* record() const;
    bool isIR() const;
    bool hasLevelSlider() const;
    void tellListeners (int parameterId, float value);
    void addImportButton();

    std::function<void()> onImportIR;
    ClassifyListeners listeners;
    VolumnLookAndFeel volumnLookAndFeel;
    int moduleSlot = 0;
    std::unique_ptr<juce::ImageButton> importIRButton;
    bool hasImportButton = false;
    juce::OwnedArray<juce::Label> sliderLabels;
    juce::ImageComponent background;
    juce::Label scaleLabels[3];

    DeviceContext& device;
    const DataManager& catalogue;
    const AlgorithmModel* shown = nullptr;
    bool unknown = false;
    juce::Label unknownNote;
    // The knobs' filmstrip and their last frames drawn, kept over the
    // panels of a few modules; before the widgets, so they outlive them.
    HeldPictures knobStrip;
    ScaledPictures knobFrames{knobFramesKept};
    std::unique_ptr<AlgorithmWidgets> widgets;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NormalView)
};
