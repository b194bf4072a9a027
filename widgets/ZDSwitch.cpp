#include "widgets/ZDSwitch.h"

#include "constants/AppConstants.h"
#include "constants/ConstVar.h"
#include "constants/ResourceFolder.h"
#include "widgets/PictureLoader.h"

ZDSwitch::ZDSwitch (const juce::String& onName, const juce::String& offName) : juce::ToggleButton (juce::String())
{
    setImages (onName, offName);
}

ZDSwitch::ZDSwitch (const catalogue::WidgetSpec& spec)
    : ZDSwitch ("Switch/para_switch_on.png", "Switch/para_switch_off.png")
{
    onValue = spec.onValue;
    offValue = spec.offValue;
    onChannel = spec.onChannel;
    offChannel = spec.offChannel;
    channel = spec.channel;
    name = spec.name;
    subTypeText = spec.subTypeText;
    defaultValue = spec.defaultValue;
    valueCode = spec.valueCode;
    getProperties().set (AppConstants::PARAM_ID, spec.paramId);
    // The catalogue reader already folds the algorithm's "InitState" into startsOn.
    setToggleState (spec.startsOn, juce::dontSendNotification);
    subType = spec.subType;
    if (spec.subType == 4)
        setClickingTogglesState (false);
    const int flags[4] = {1, 0, 1, 0};
    std::copy (std::begin (flags), std::end (flags), catalogueFlags);
    fixedPair[0] = 1;
    fixedPair[1] = 2;
}

ZDSwitch::~ZDSwitch() = default;

void ZDSwitch::setImages (const juce::String& onName, const juce::String& offName)
{
    // A chain cell sets its switch's pictures again at every patch switch,
    // mostly to the ones it shows: those are not looked up again here (a
    // paint still picks up a picture replaced in the cache).
    const auto folder = getResourceFolder();
    const auto shown = [] (const juce::String& name, const juce::Image& image)
    { return name.isEmpty() || image.isValid(); };
    if (onName == onImageName && offName == offImageName && folder == imageFolder && shown (onName, onImage) &&
        shown (offName, offImage))
    {
        subType = 0;
        return;
    }
    imageFolder = folder;
    onImageName = onName;
    offImageName = offName;
    // An empty name is no picture (an empty chain slot), not a missing one.
    onImage = onName.isEmpty() ? juce::Image() : loadPicture (onImageName);
    offImage = offName.isEmpty() ? juce::Image() : loadPicture (offImageName);
    subType = 0;
}

void ZDSwitch::paint (juce::Graphics& g)
{
    const float w = (float)getWidth(), h = (float)getHeight();
    const float yOffset = h > w ? 0.5f * (h - w) : 0.0f;

    // Pictures named without being loaded, or replaced in the cache, are
    // (re)loaded here.
    const auto cached = onImageName.isEmpty() ? juce::Image() : loadPicture (onImageName);
    if (cached.isValid() && cached != onImage)
    {
        onImage = cached;
        offImage = loadPicture (offImageName);
    }

    const auto& picture = getToggleState() ? onImage : offImage;
    if (subType == 0 || subType == 4)
    {
        drawn.draw (g, picture, {0.0f, yOffset, w, h}, juce::RectanglePlacement::centred);
        return;
    }

    const float s = ConstVar::getInstance()->rate;
    drawn.draw (g, picture, {0.25f * w, yOffset + 0.25f * w, 0.5f * w, 0.5f * w}, juce::RectanglePlacement::centred);
    g.setColour (juce::Colour (0xff96897d));
    g.setFont (juce::Font (9 * s));
    g.drawText (name, juce::Rectangle<int> (0, (int)(yOffset + 5 * s), (int)w, (int)(10 * s)),
                juce::Justification::centred, true);
}

ZDTextEditor::ZDTextEditor() : juce::TextEditor ({}, 0) {}

ZDTextEditor::ZDTextEditor (const catalogue::WidgetSpec& spec) : ZDTextEditor()
{
    name = spec.name;
    displayMax = spec.displayMax;
    displayMin = spec.displayMin;
    maxValue = spec.maxValue;
    minValue = spec.minValue;
    step = 1;
    defaultValue = spec.defaultValue;
    getProperties().set (AppConstants::PARAM_ID, spec.paramId);
}
ZDTextEditor::~ZDTextEditor() = default;

void ZDTextEditor::paint (juce::Graphics&) {}

ZDImageButton::ZDImageButton() = default;
ZDImageButton::~ZDImageButton() = default;
