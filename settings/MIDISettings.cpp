/*
 * Builds the MIDI settings page and keeps it in step with the unit. Each list and switch starts
 * from the global record through GlobalSettingEdits, and each change is written back with
 * edits.set, where a list id is the stored value plus one. Choosing Din Only as the input source
 * first shows a warning; its answer either commits the choice or restores the last committed one.
 * The engine's MIDI reports are posted back, matched against the global settings table, and shown
 * without notifications so nothing is sent back.
 */
#include "settings/MIDISettings.h"

#include "constants/ConstVar.h"
#include "settings/model/SettingRules.h"
#include "widgets/PictureLoader.h"
#include "widgets/WindowButtons.h"

namespace
{
using S = GlobalSetting;

} // namespace

MIDISettings::MIDISettings (SettingServices s) : services (s), edits (s.engine, s.globals.getGlobalRecord())
{
    listLookAndFeel.useEditorLabelHeight();
    setUpList (syncSourceBox, SettingRules::translated (SettingRules::syncSourceItems()), S::midiSyncSource);
    // Ids start at 1, so picking id 3 stores 2.
    syncSourceBox.onChange = [this] { edits.set (S::midiSyncSource, syncSourceBox.getSelectedId() - 1); };

    setUpList (inSourceBox, SettingRules::translated (SettingRules::inSourceItems()), S::midiInSource);
    // Seeds the last committed id with the record's value so a Din Only cancelled right away has a
    // choice to go back to; otherwise it would still hold -1.
    inSourceBox.setLastSelectedId (inSourceBox.getSelectedId());
    inSourceBox.onChange = [this] { onMidiInSourceChanged(); };

    for (int c = 0; c < (int)channelBoxes.size(); ++c)
    {
        // The channel settings are consecutive in the enum: c = 2 gives midiChannel3.
        const auto setting = (S)((int)S::midiChannel1 + c);
        auto& box = channelBoxes[(size_t)c];
        setUpList (box, SettingRules::midiChannelItems(), setting);
        // Capturing box by reference is sound because it is an element of a member array that
        // lives as long as the page.
        box.onChange = [this, &box, setting] { edits.set (setting, box.getSelectedId() - 1); };
    }

    int k = 0;
    for (auto* sw : {&switchButton1, &switchButton2})
    {
        const auto setting = k++ == 0 ? S::midiSwitch1 : S::midiSwitch2;
        *sw = std::make_unique<ZDSwitch> ("Switch/settings_btn_switch_on_nor.png",
                                          "Switch/settings_btn_switch_off_nor.png");
        auto* button = sw->get();
        addAndMakeVisible (*button);
        // The initial state is set without a notification, so building the page sends nothing.
        button->setToggleState (edits.value (setting) != 0, juce::dontSendNotification);
        button->onClick = [this, button, setting] { edits.set (setting, button->getToggleState() ? 1 : 0); };
    }

    addAndMakeVisible (knowMoreButton);
    knowMoreButton.setName ("konw_more");
    setButtonImages (knowMoreButton, juce::translate ("know_more"));
    leaveTheKeyboardOnClick (knowMoreButton);
    knowMoreButton.onClick = [this] { services.links.openDocument (juce::translate ("MIDI_V01")); };

    // Registered only after every control exists, so a report never reaches an unbuilt control;
    // the destructor unregisters before anything else.
    services.engine.addListener (this);
}

MIDISettings::~MIDISettings()
{
    services.engine.removeListener (this);
    syncSourceBox.setLookAndFeel (nullptr);
    inSourceBox.setLookAndFeel (nullptr);
    for (auto& box : channelBoxes)
        box.setLookAndFeel (nullptr);
}

void MIDISettings::setUpList (juce::ComboBox& box, const juce::StringArray& items, GlobalSetting setting)
{
    // Item ids begin at 1 because id 0 means no selection in a ComboBox, so a stored 0 shows as id
    // 1.
    box.addItemList (items, 1);
    addAndMakeVisible (box);
    box.setLookAndFeel (&listLookAndFeel);
    // No notification, and onChange is assigned only after this call, so setting up a list sends
    // nothing.
    box.setSelectedId (edits.value (setting) + 1, juce::dontSendNotification);
}

void MIDISettings::onMidiInSourceChanged()
{
    const int id = inSourceBox.getSelectedId();
    // Compares the stored value (id minus one) with the Din Only value.
    if (id - 1 == SettingRules::dinOnly)
    {
        const auto message =
            juce::String (
                "If you set MIDI IN Source to DIN Only, the connection will be LOST and your unit will NOT be "
                "recognized by your computer. ") +
            "\n" + "Are you sure to continue?";
        // Cancel answers 1 and OK answers 2; the weak reference covers an answer arriving after
        // the page is deleted.
        services.dialogs.showAlert ("WARNING", message, {{"Cancel", 1}, {"OK", 2}}, alertLookAndFeel,
                                    [self = juce::WeakReference<MIDISettings> (this), id] (int answer)
                                    {
                                        if (self == nullptr)
                                            return;
                                        // Escape or the close button is no "OK": the list goes back to
                                        // what the unit was last given, as with "Cancel".
                                        if (answer != 2)
                                            self->inSourceBox.setSelectedId (self->inSourceBox.getLastSelectedId(),
                                                                             juce::dontSendNotification);
                                        else
                                            self->setMidiInSource (id);
                                    });
        // Nothing is committed yet; the list shows Din Only until the dialog is answered.
        return;
    }
    setMidiInSource (id);
}

void MIDISettings::setMidiInSource (int id)
{
    edits.set (S::midiInSource, id - 1);
    // Records the committed id that a later cancelled Din Only returns to.
    inSourceBox.setLastSelectedId (id);
}

void MIDISettings::MIDIListener_MIDIValueChanged (int code, short value)
{
    // The report is applied later, on the engine's clock; a page deleted in between turns it into
    // a no-op.
    services.engine.post (
        [self = juce::WeakReference<MIDISettings> (this), code, value]
        {
            if (self != nullptr)
                self->applyDeviceMIDISetting (code, value);
        });
}

void MIDISettings::applyDeviceMIDISetting (int code, int value)
{
    // Only rows for the midi listener with this command count, and the first such row decides.
    for (const auto& row : GlobalSettingTable::rows())
    {
        if ((int)row.command != code || row.listener != GlobalSettingRow::Listener::midi)
            continue;
        switch (row.setting)
        {
        case S::midiSyncSource:
            // Returning the void call ends the scan; a value of 0 selects id 1.
            return syncSourceBox.setSelectedId (value + 1, juce::dontSendNotification);
        case S::midiInSource:
            return inSourceBox.setSelectedId (value + 1, juce::dontSendNotification);
        case S::midiChannel1:
        case S::midiChannel2:
        case S::midiChannel3:
        case S::midiChannel4:
            // The index is the setting's offset from channel 1: midiChannel3 gives index 2.
            return channelBoxes[(size_t)((int)row.setting - (int)S::midiChannel1)].setSelectedId (
                value + 1, juce::dontSendNotification);
        case S::midiSwitch1:
            return switchButton1->setToggleState (value != 0, juce::dontSendNotification);
        case S::midiSwitch2:
            return switchButton2->setToggleState (value != 0, juce::dontSendNotification);
        default:
            // A matching row for any other setting ends the scan without a change.
            return;
        }
    }
}

void MIDISettings::paint (juce::Graphics& g)
{
    // The picture is loaded on each paint; unlike drawPagePicture, x is scaled here too.
    const auto picture = loadPicture ("Background/" + juce::translate ("settings_bg_midi_en.png"));
    if (!picture.isValid())
        return;
    const int width = scaled (537);
    g.drawImage (picture, scaled (30), 0, width,
                 (int)((float)picture.getHeight() / (float)picture.getWidth() * scaledf (537)), 0, 0,
                 picture.getWidth(), picture.getHeight());
}

void MIDISettings::resized()
{
    // Positions are design units, scaled for the current UI scale.
    const auto place = [] (juce::Component& c, int x, int y, int w, int h)
    { c.setBounds (scaled (x), scaled (y), scaled (w), scaled (h)); };
    // The left column sits at x 183, the right at 443 to 446.
    place (syncSourceBox, 183, 53, 70, 24);
    place (inSourceBox, 446, 53, 70, 24);
    place (channelBoxes[0], 183, 99, 70, 24);
    place (channelBoxes[1], 443, 99, 70, 24);
    place (channelBoxes[2], 183, 142, 70, 24);
    place (channelBoxes[3], 443, 142, 70, 24);
    place (*switchButton1, 183, 187, 70, 24);
    place (*switchButton2, 443, 187, 70, 24);
    place (knowMoreButton, 250, 232, 100, 24);
}
