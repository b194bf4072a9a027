#include "app/MainView.h"

#include "app/EditorController.h"
#include "constants/ConstVar.h"
#include "effects/model/DataManager.h"
#include "effects/model/DescriptionModel.h"
#include "widgets/PictureLoader.h"
#include "widgets/WindowButtons.h"

class MainView::ControllerScreen : public EditorController::Screen
{
public:
    explicit ControllerScreen (MainView& o) : owner (o) {}
    bool isOnScreen() const override { return owner.isVisible(); }
    bool isOnDesktop() const override { return owner.isShowing(); }
    void postCommand (int commandId) override { owner.postCommandMessage (commandId); }
    juce::Array<int> selectedPatches() const override;
    const PatchClipboard& patchClipboard() const override;
    int selectedChainPosition() const override;
    void showPatchVolume (int volume) override;
    void syncEffectBrowser() override;
    void effectBrowserPatchSwitched() override;

private:
    MainView& owner;
};

namespace
{
// Whether the clip leaves a hole in `bounds`, looked for in a grid of cells:
// a cheap test, one that can miss small holes.
bool clipMissesPartOf (const juce::Graphics& g, juce::Rectangle<int> bounds)
{
    constexpr int cells = 16;
    for (int row = 0; row < cells; ++row)
        for (int column = 0; column < cells; ++column)
        {
            const auto x = bounds.getX() + bounds.getWidth() * column / cells;
            const auto y = bounds.getY() + bounds.getHeight() * row / cells;
            const auto right = bounds.getX() + bounds.getWidth() * (column + 1) / cells;
            const auto bottom = bounds.getY() + bounds.getHeight() * (row + 1) / cells;
            if (right > x && bottom > y && !g.clipRegionIntersects ({x, y, right - x, bottom - y}))
                return true;
        }
    return false;
}
} // namespace

MainView::MainView (DeviceContext& device, DialogService& dialogs, SettingServices settingServices)
{
    setOpaque (true);
    settingsButton = std::make_unique<juce::ImageButton>();
    settingsButton->setName ("set");
    addAndMakeVisible (*settingsButton);
    setButtonImages (*settingsButton, TRANS ("Manu"));
    leaveTheKeyboardOnClick (*settingsButton);
    settingsButton->addListener (this);

    presetPanel = std::make_unique<ZDPresetView> (this, device, dialogs, viewEvents);
    presetPanel->setBounds (10, 78, 200, 500);
    addAndMakeVisible (*presetPanel);

    operationBar = std::make_unique<ZDPresetOperationView> (device, &popupMenuLook, dialogs);
    addAndMakeVisible (*operationBar);

    chainEditor = std::make_unique<ZDEffectChainView> (device, dialogs, *DataManager::getInstance(), viewEvents);
    juce::Component::SafePointer<MainView> owner (this);
    chainEditor->setOnSyncEffectBrowser (
        [owner]
        {
            if (owner != nullptr)
                owner->postCommandMessage (EditorController::MSG_SYNC_EFFECT_BROWSER);
        });
    // The node editor covers the whole editor screen.
    chainEditor->setOnNodeDoubleClicked (
        [owner] (ZDEffectChainViewImageButton* b)
        {
            if (owner != nullptr && owner->chainEditor != nullptr)
                owner->chainEditor->showNodeAdjustWindow (b, *owner);
        });
    addAndMakeVisible (*chainEditor);

    effectBrowser = std::make_unique<ZDEffectClassifyView> (device, *DataManager::getInstance(),
                                                            DescriptionModel::getInstance(), viewEvents);
    addAndMakeVisible (*effectBrowser);
    juce::Component::SafePointer<MainView> self (this);
    effectBrowser->setOnImportIR (
        [self]
        {
            if (self != nullptr)
                self->controller->getIRImport().chooseFiles();
        });

    // The chain view listens after the browser, so it applies a choice first.
    effectBrowser->addChoiceListener (chainEditor.get());
    for (auto* cell : chainEditor->getCells())
        cell->addListener (effectBrowser.get());

    volumeSlider = std::make_unique<ZDBaseSlider>();
    addAndMakeVisible (*volumeSlider);
    volumeSlider->setRange (0.0, 100.0, 1.0);
    volumeSlider->addListener (this);
    volumeSlider->setSliderStyle (juce::Slider::LinearHorizontal);
    volumeLook.setTrackImage (loadPicture ("Background/volume_background.png"));
    volumeLook.setTransparentTextBox (false);
    volumeSlider->setLookAndFeel (&volumeLook);
    volumeSlider->setValue (50.0, juce::dontSendNotification);

    // Built after the children. Listeners are told from the last added, so
    // it hears the unit and the views before them: on a switch the browser
    // learns of the new patch before the chain view clicks its slot again.
    controllerScreen = std::make_unique<ControllerScreen> (*this);
    controller = std::make_unique<EditorController> (device, dialogs, settingServices, viewEvents, *controllerScreen);
    operationBar->addListener (controller.get());
}

MainView::~MainView()
{
    // The windows go before the children they were opened over.
    controller->closeOpenWindows();
    settingsButton = nullptr;
    volumeSlider = nullptr;
    presetPanel = nullptr;
    operationBar = nullptr;
    chainEditor = nullptr;
    effectBrowser = nullptr;
    controller = nullptr;
}

juce::StringArray MainView::firstPaintPictures()
{
    juce::StringArray names{"Knob/knob.png",
                            "Background/background.png",
                            "Background/home_bg_in&put_3.png",
                            "Background/preset_screen.png",
                            "Background/tempo.png",
                            "ButtonImage/home_preset_btn_drop_list.png"};
    for (const auto* category : DataManager::getInstance()->effectModels)
        for (const auto* form : {"Switch/home_chain_icon_%s.png", "Switch/home_chain_btn_%s_switch_on.png",
                                 "Switch/home_chain_btn_%s_switch_off.png"})
            names.add (juce::String (form).replace ("%s", category->name));
    return names;
}

//==============================================================================
void MainView::layOut()
{
    const auto l = MainViewLayout::forSize (getWidth(), getHeight());
    settingsButton->setBounds (l.settingsButton);
    operationBar->setBounds (l.operationBar);
    presetPanel->setBounds (l.presetPanel);
    chainEditor->setBounds (l.chainEditor);
    effectBrowser->setBounds (l.effectBrowser);
    volumeSlider->setBounds (l.volumeSlider);
    volumeSlider->setTextBoxStyle (juce::Slider::TextBoxRight, false, l.volumeTextBoxWidth, l.volumeTextBoxHeight);
}

void MainView::paint (juce::Graphics& g)
{
    const auto l = MainViewLayout::forSize (getWidth(), getHeight());
    // The screen paints every pixel of its own, so the window paints nothing
    // under it: the window's colour where no opaque background picture lies.
    const auto background = pictures.get ("Background/background.png");
    {
        const juce::Graphics::ScopedSaveState outside (g);
        if (background.isValid() && !background.hasAlphaChannel())
            g.excludeClipRegion (l.background);
        g.fillAll (findColour (juce::ResizableWindow::backgroundColourId, true));
    }
    {
        // JUCE clips a picture's area to a clip of rectangles by cutting out
        // each hole in turn, line by line, and after a patch switch the clip
        // is many pieces; a clip turned into an edge table is met in a single
        // pass. The path's edges lie outside the clip: no pixel changes. A
        // full paint's clip, the whole screen but for the opaque patch rows,
        // is met faster as it is, and so is a clip of one piece.
        const auto bounds = g.getClipBounds();
        if (bounds != getLocalBounds() && clipMissesPartOf (g, bounds))
        {
            const juce::Graphics::ScopedSaveState asEdgeTable (g);
            juce::Path around;
            around.addRectangle (bounds.expanded (4));
            g.reduceClipRegion (around);
            drawn.draw (g, background, l.background);
        }
        else
            drawn.draw (g, background, l.background);
    }
    g.setFont (juce::Font (scaledf (12)));
    g.setColour (juce::Colour (0xfff4f4f4));
    g.drawFittedText (TRANS ("Patch Volume"), l.volumeCaption, juce::Justification::centred, 1);
}

void MainView::resized()
{
    layOut();
    dragConstrainer.setMinimumOnscreenAmounts (getHeight(), getWidth(), getHeight(), getWidth());
}

void MainView::mouseDown (const juce::MouseEvent& e) { dragger.startDraggingComponent (this, e); }

void MainView::mouseDrag (const juce::MouseEvent& e) { dragger.dragComponent (this, e, &dragConstrainer); }

//==============================================================================
void MainView::handleCommandMessage (int id) { controller->handleCommandMessage (id); }

void MainView::sliderValueChanged (juce::Slider* slider)
{
    if (slider == volumeSlider.get())
        controller->volumeChanged ((int)slider->getValue());
}

void MainView::buttonClicked (juce::Button* button)
{
    if (button->getName() == "set")
        controller->requestSettings();
}

//==============================================================================
juce::Array<int> MainView::ControllerScreen::selectedPatches() const
{
    return owner.presetPanel->getPresetTree().getSelectedPresetRows();
}

const PatchClipboard& MainView::ControllerScreen::patchClipboard() const
{
    return owner.presetPanel->getPresetTree().getClipboard();
}

int MainView::ControllerScreen::selectedChainPosition() const
{
    if (auto* cell = owner.chainEditor->selectedCell())
        return cell->getPosition();
    return -1;
}

void MainView::ControllerScreen::showPatchVolume (int volume)
{
    owner.volumeSlider->setValue (volume, juce::dontSendNotification);
}

void MainView::ControllerScreen::syncEffectBrowser() { owner.effectBrowser->syncToSelectedSlot(); }

void MainView::ControllerScreen::effectBrowserPatchSwitched()
{
    owner.effectBrowser->patchSwitched (selectedChainPosition());
}
