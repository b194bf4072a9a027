#pragma once

#include "app/MainViewLayout.h"
#include "chain/ZDEffectChainView.h"
#include "chain/ZDEffectClassifyView.h"
#include "device/context/DeviceContext.h"
#include "patches/ZDPresetOperationView.h"
#include "patches/ZDPresetView.h"
#include "settings/SettingServices.h"
#include "shell/DialogService.h"
#include "shell/ViewEvents.h"
#include "widgets/ParameterSliders.h"
#include "widgets/PictureLoader.h"
#include "widgets/PopupMenuLookAndFeel.h"
#include "widgets/ScaledPictures.h"
#include "widgets/VolumnLookAndFeel.h"

#include <memory>

class EditorController;

// The editor screen: the patch panel, the patch bar, the chain view, the
// effect browser, the patch volume and the settings button on the 1020 x
// 600 design grid at the view's scale. What the screen does (the unit's
// events, the bar's and the panel's requests, the windows) is its
// EditorController's, which asks the screen only through a private adapter.
// Message thread only.
class MainView : public juce::Component, public juce::Slider::Listener, public juce::Button::Listener
{
public:
    MainView (DeviceContext& device, DialogService& dialogs, SettingServices settingServices);
    ~MainView() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void handleCommandMessage (int commandId) override;

    // Places the children for the view's size (the UI scale is the owner's
    // to set before); resized does this.
    void layOut();

    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;

    EditorController& getController() noexcept { return *controller; }

    // The pictures the screen's first paint reads whatever the patch (its
    // knob strip, the chain's module icons and switches among them), the
    // largest first: read ahead while the unit's data comes in.
    static juce::StringArray firstPaintPictures();

    // The children, for the owner and tests.
    ZDEffectClassifyView& getEffectBrowser() noexcept { return *effectBrowser; }
    ZDEffectChainView& getChainEditor() noexcept { return *chainEditor; }
    ZDPresetView& getPatchPanel() noexcept { return *presetPanel; }
    ZDBaseSlider& getVolumeSlider() noexcept { return *volumeSlider; }
    ZDPresetOperationView& getOperationBar() noexcept { return *operationBar; }
    juce::Button& getSettingsButton() noexcept { return *settingsButton; }

private:
    HeldPictures pictures;
    ScaledPictures drawn;

    // What the controller may ask of the screen.
    class ControllerScreen;

    PopupMenuLookAndFeel popupMenuLook;
    VolumnLookAndFeel volumeLook;
    // What the children tell each other; the children go in the destructor.
    ViewEvents viewEvents;

    std::unique_ptr<ZDEffectClassifyView> effectBrowser;
    std::unique_ptr<ZDEffectChainView> chainEditor;
    std::unique_ptr<ZDPresetView> presetPanel;
    std::unique_ptr<ZDBaseSlider> volumeSlider;
    std::unique_ptr<ZDPresetOperationView> operationBar;
    std::unique_ptr<juce::ImageButton> settingsButton;

    std::unique_ptr<ControllerScreen> controllerScreen;
    std::unique_ptr<EditorController> controller;
    juce::ComponentBoundsConstrainer dragConstrainer;
    juce::ComponentDragger dragger;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MainView)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainView)
};
