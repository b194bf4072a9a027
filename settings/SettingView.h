#pragma once

#include "settings/GeneralSettings.h"
#include "settings/InformationPages.h"
#include "settings/MIDISettings.h"
#include "settings/UpdateFirmware.h"

// The Global EQ page: the one place the settings window makes it.
std::unique_ptr<juce::Component> makeGlobalEQPage (SettingServices services);

// The settings window's content: a column of seven tabs and, beside it, the
// page of the tab chosen last. All pages are built with the view, each
// time the window opens, and the General page shows first. Message thread
// only.
class SettingView : public juce::Component
{
public:
    static constexpr int numTabs = 7;
    // The tabs' captions, in tab order (before translation).
    static const std::array<const char*, numTabs>& captions();

    explicit SettingView (SettingServices services);
    ~SettingView() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Shows page i (0..6) and hides the others, as a click on its tab does.
    void showPage (int index);
    juce::TextButton& tab (int index) { return *tabs[(size_t)index]; }
    juce::Component& page (int index) { return *pages()[(size_t)index]; }
    // The page shown, -1 when none is.
    int shownPage();
    // What the Update Firmware page's Update hands its file to.
    void setFirmwareUpdateStart (UpdateFirmwareContent::UpdateStart start)
    {
        updateFirmwarePage->setUpdateStart (std::move (start));
    }

    // The pages, for what their owners wire to them.
    GeneralSettings& generalSettings() { return *generalPage; }
    MIDISettings& midiSettings() { return *midiPage; }
    AboutSettingScrollView& aboutSettings() { return *aboutPage; }
    UpdateFirmware& updateFirmware() { return *updateFirmwarePage; }
    HelpSettings& helpSettings() { return *helpPage; }

private:
    std::array<juce::Component*, numTabs> pages();

    // Declared first: the tabs draw with it, so it outlives them.
    NoBordsLookAndFeel tabLookAndFeel;
    std::array<std::unique_ptr<juce::TextButton>, numTabs> tabs;

    std::unique_ptr<GeneralSettings> generalPage;
    std::unique_ptr<MIDISettings> midiPage;
    std::unique_ptr<juce::Component> globalEQPage;
    std::unique_ptr<AboutSettingScrollView> aboutPage;
    std::unique_ptr<UpdateFirmware> updateFirmwarePage;
    std::unique_ptr<HelpSettings> helpPage;
    std::unique_ptr<ReleaseNotesView> releaseNotesPage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingView)
};
