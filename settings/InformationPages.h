#pragma once

#include "settings/SettingServices.h"
#include "widgets/NoBordsLookAndFeel.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"

// The About page's content: the about picture and a button to the maker's
// about page.
class AboutSettings : public juce::Component
{
public:
    explicit AboutSettings (LinkLauncher& links);
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    friend struct InformationPagesTestAccess;

    juce::ImageButton knowMoreButton;
    LinkLauncher& links;
};

// The About page: its content as wide as the page and as tall as the
// picture makes it, in a viewport.
class AboutSettingScrollView : public juce::Component
{
public:
    explicit AboutSettingScrollView (LinkLauncher& links);
    ~AboutSettingScrollView() override;
    void resized() override;

    AboutSettings& getContent() noexcept { return *content; }

private:
    friend struct InformationPagesTestAccess;

    juce::Viewport viewport;
    AboutSettings* content = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutSettingScrollView)
};

// The Help page: the manual, firmware and software pages of the maker's
// site, and the support address put on the clipboard.
class HelpSettings : public juce::Component
{
public:
    HelpSettings (LinkLauncher& links, TextClipboard& clipboard, DialogService& dialogs);
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    friend struct InformationPagesTestAccess;

    void copyAddress();

    juce::ImageButton firmwareButton, softwareButton, manualButton, copyButton;
    ZDAlertWindowLookAndFeel alertLookAndFeel;

    LinkLauncher& links;
    TextClipboard& clipboard;
    DialogService& dialogs;
};

// The release notes of the resource folder, read-only, under their title.
class ReleaseNotesView : public juce::Component
{
public:
    // Reads the notes once, now.
    ReleaseNotesView();
    ~ReleaseNotesView() override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    friend struct InformationPagesTestAccess;

    NoBordsLookAndFeel editorLookAndFeel;
    juce::TextEditor notesEditor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReleaseNotesView)
};
