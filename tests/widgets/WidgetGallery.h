/*
 * Builds a test component that shows one catalogue widget of each kind, each in its own tile,
 * above a row of other controls. The constructor searches the catalogue in kind order, keeps each
 * found algorithm's widgets in a tile it owns, and sizes itself from the tile count and the UI
 * scale read at that moment. resized puts each widget at its panel position inside its tile, below
 * a caption strip, and lays the other controls along the bottom. paint draws tile backgrounds and
 * captions, and shownKinds lets a test read which kinds were found.
 */
#pragma once

#include "effects/model/DataManager.h"
#include "widgets/LinearSliderLooks.h"
#include "widgets/PictureLoader.h"
#include "widgets/SearchBar.h"
#include "widgets/TextButtonLooks.h"
#include "widgets/WidgetLoader.h"
#include "widgets/ZDGradientsCombox.h"

#include <map>

namespace widgetstest
{
// One widget of each kind, built from the first catalogue algorithm that has
// one, each on a module-panel tile of its own at its panel place; then a row
// of the other controls. Built at the UI scale in force when constructed.
class WidgetGallery : public juce::Component
{
public:
    static constexpr int columns = 3;

    // The scale is read once here, so tile sizes do not follow later changes. At scale 1 a tile is
    // 410 × 240 with a 16-pixel caption, and kinds no algorithm uses get no tile.
    explicit WidgetGallery (const DataManager& catalogue)
    {
        const float s = ConstVar::getInstance()->rate;
        tileW = (int)(PanelLayoutWidth * s);
        tileH = (int)(PanelLayoutHeight * s);
        captionH = (int)(16 * s);

        const catalogue::WidgetKind kinds[] = {catalogue::WidgetKind::knob,       catalogue::WidgetKind::slider,
                                               catalogue::WidgetKind::combox,     catalogue::WidgetKind::switchButton,
                                               catalogue::WidgetKind::textEditor, catalogue::WidgetKind::combobox};
        for (auto kind : kinds)
            if (auto* algorithm = firstWith (catalogue, kind))
                addTile (*algorithm, kind);

        addAndMakeVisible (search);
        picker.setMode (0);
        picker.setItems ({"P1", "P2", "P3"});
        picker.setText ("P2");
        picker.setMenuParent (this);
        addAndMakeVisible (picker);
        dropList.setButtonText ("Drop list");
        dropList.setLookAndFeel (&textLook);
        addAndMakeVisible (dropList);
        allSelect.setButtonText ("All Select");
        allSelect.setLookAndFeel (&selectLook);
        addAndMakeVisible (allSelect);
        setButtonImages (imageButton, "patch_btn_cancel");
        addAndMakeVisible (imageButton);
        thumbLook.setThumbMode (true);
        thumbLook.setPictures (loadPicture ("Background/volume_background.png"), {});
        level.setLookAndFeel (&thumbLook);
        level.setRange (0, 100, 1);
        level.setValue (60, juce::dontSendNotification);
        addAndMakeVisible (level);

        // Rows round up, so 4 tiles give (4 + 2) / 3 = 2 rows. At scale 1 with 6 tiles the gallery
        // is 3 × 410 = 1230 wide and 2 × (240 + 16) + 40 = 552 high, the last 40 being the control
        // row.
        const int rows = (tiles.size() + columns - 1) / columns;
        setSize (columns * tileW, rows * (tileH + captionH) + (int)(40 * s));
    }

    ~WidgetGallery() override
    {
        // The looks are members the controls point to. Each control is detached from its look
        // here, in the body, before any member is destroyed.
        dropList.setLookAndFeel (nullptr);
        allSelect.setLookAndFeel (nullptr);
        level.setLookAndFeel (nullptr);
    }

    // The kind names shown, with the algorithm each came from.
    juce::StringArray shownKinds() const
    {
        juce::StringArray names;
        for (auto& t : tiles)
            names.add (t.caption);
        return names;
    }

    // The scale is read again at each paint, so caption fonts follow the current rate while tile
    // sizes keep the constructor's.
    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff151413));
        const float s = ConstVar::getInstance()->rate;
        for (int i = 0; i < (int)tiles.size(); ++i)
        {
            const auto area = tileArea (i);
            g.setColour (juce::Colour (0xff292724));
            g.fillRect (area.reduced (2));
            g.setColour (juce::Colour (0xffd3d3d3));
            g.setFont (juce::Font (11 * s));
            g.drawText (tiles[(size_t)i].caption, area.withHeight (captionH).reduced ((int)(6 * s), 0),
                        juce::Justification::centredLeft, true);
        }
    }

    void resized() override
    {
        for (int i = 0; i < (int)tiles.size(); ++i)
        {
            auto& t = tiles[(size_t)i];
            const auto area = tileArea (i);
            // The widget keeps its offset on the module panel, shifted to its tile and down past
            // the caption. At scale 1, tile 4 starts at (410, 256), so panel bounds at (20, 30)
            // put the widget at (430, 302).
            t.widget->setTopLeftPosition (t.panelBounds.getPosition() + area.getPosition() +
                                          juce::Point<int> (0, captionH));
        }
        const float s = ConstVar::getInstance()->rate;
        // The bottom 40 × s strip, inset 6 × s, is filled left to right with fixed widths and 10 ×
        // s gaps. The image button is made square from the row's height.
        auto row = getLocalBounds().removeFromBottom ((int)(40 * s)).reduced ((int)(6 * s));
        search.setBounds (row.removeFromLeft ((int)(200 * s)));
        row.removeFromLeft ((int)(10 * s));
        picker.setBounds (row.removeFromLeft ((int)(100 * s)));
        row.removeFromLeft ((int)(10 * s));
        dropList.setBounds (row.removeFromLeft ((int)(100 * s)));
        row.removeFromLeft ((int)(10 * s));
        allSelect.setBounds (row.removeFromLeft ((int)(110 * s)));
        row.removeFromLeft ((int)(10 * s));
        imageButton.setBounds (row.removeFromLeft (row.getHeight()));
        row.removeFromLeft ((int)(10 * s));
        level.setBounds (row.removeFromLeft ((int)(200 * s)));
    }

private:
    static constexpr int PanelLayoutWidth = 410, PanelLayoutHeight = 240;

    // widgets owns everything the algorithm built and widget points into it. Moving a Tile into
    // the vector keeps widget valid, because the owned object itself does not move. panelBounds is
    // taken before the gallery repositions the widget.
    struct Tile
    {
        juce::String caption;
        std::unique_ptr<AlgorithmWidgets> widgets;
        juce::Component* widget = nullptr;
        juce::Rectangle<int> panelBounds;
    };

    // Walks effect models, then their algorithms, then each algorithm's widget specs, in stored
    // order. It returns the first algorithm with a spec of the kind, or nullptr when none has one.
    static const AlgorithmModel* firstWith (const DataManager& catalogue, catalogue::WidgetKind kind)
    {
        for (auto* model : catalogue.effectModels)
            for (auto* algorithm : model->algorithms)
                for (const auto& spec : algorithm->widgetSpecs)
                    if (spec.kind == kind)
                        return algorithm;
        return nullptr;
    }

    void addTile (const AlgorithmModel& algorithm, catalogue::WidgetKind kind)
    {
        Tile t;
        // Builds all of the algorithm's widgets but shows only the first of the asked kind;
        // firstWith picked this algorithm because it has a spec of that kind.
        t.widgets = std::make_unique<AlgorithmWidgets> (algorithm);
        auto& w = *t.widgets;
        juce::String kindName;
        switch (kind)
        {
        case catalogue::WidgetKind::knob:
            t.widget = w.getKnobs()[0];
            kindName = "Knob";
            break;
        case catalogue::WidgetKind::slider:
            t.widget = w.getSliders()[0];
            kindName = "Slider";
            break;
        case catalogue::WidgetKind::combox:
            t.widget = w.getComboxes()[0];
            kindName = "Combox";
            break;
        case catalogue::WidgetKind::switchButton:
            t.widget = w.getSwitches()[0];
            kindName = "Switch";
            break;
        case catalogue::WidgetKind::textEditor:
            t.widget = w.getTextEditors()[0];
            kindName = "TextEditor";
            break;
        case catalogue::WidgetKind::combobox:
            t.widget = w.getComboBoxes()[0];
            kindName = "Combobox";
            break;
        case catalogue::WidgetKind::other:
            return;
        }
        if (auto* editor = dynamic_cast<ZDTextEditor*> (t.widget))
            editor->setText (juce::String ((int)editor->getDefaultValue()), false);
        // Sliders are set up by the panel that shows them; this is its set-up.
        if (auto* slider = dynamic_cast<ZDSlider*> (t.widget))
        {
            // A slider named Volume or Level, in any letter case, is horizontal with its value box
            // at the right. Any other is vertical with the box below, and each box is 40 × 16.
            const bool level = slider->getParameterName().equalsIgnoreCase ("Volume") ||
                               slider->getParameterName().equalsIgnoreCase ("Level");
            slider->setSliderStyle (level ? juce::Slider::LinearHorizontal : juce::Slider::LinearVertical);
            slider->setTextBoxStyle (level ? juce::Slider::TextBoxRight : juce::Slider::TextBoxBelow, false, 40, 16);
        }
        t.caption = kindName + ": " + algorithm.module + " / " + algorithm.name;
        t.panelBounds = t.widget->getBounds();
        addAndMakeVisible (t.widget);
        tiles.push_back (std::move (t));
    }

    juce::Rectangle<int> tileArea (int i) const
    {
        return {(i % columns) * tileW, (i / columns) * (tileH + captionH), tileW, tileH + captionH};
    }

    int tileW = 0, tileH = 0, captionH = 0;
    std::vector<Tile> tiles;
    SearchBar search{nullptr, nullptr};
    ZDGradientsCombox picker;
    TextButtonLook textLook;
    SelectIRFileTextButtonLook selectLook;
    juce::TextButton dropList;
    juce::ToggleButton allSelect;
    ZDImageButton imageButton;
    ZDLinearSliderLookAndFeel thumbLook;
    juce::Slider level{juce::Slider::LinearHorizontal, juce::Slider::NoTextBox};
};
} // namespace widgetstest
