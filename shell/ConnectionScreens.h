#pragma once

#include "shell/CloseRequest.h"
#include "shell/DialogService.h"
#include "shell/LinkLauncher.h"
#include "widgets/DocumentWindowLook.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"

// A hyperlink that opens its address through our launcher instead of
// JUCE's, which hands the address to a shell on Linux.
class LauncherLinkButton : public juce::HyperlinkButton
{
public:
    LauncherLinkButton (const juce::String& text, const juce::String& address, LinkLauncher& launcher);
    const juce::String& getAddress() const noexcept { return address; }

protected:
    void clicked() override;

private:
    juce::String address;
    LinkLauncher& launcher;
};

// Shown while a unit is connected but its data is not yet shown; its update
// button is the firmware update's entrance: a click raises the update callback.
class ConnectedView : public juce::Component, public juce::Button::Listener
{
public:
    ConnectedView();
    ~ConnectedView() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    // From any thread: shows or hides the update button a turn later.
    void updateButtonHidden (bool hidden);

    juce::ImageButton& getUpdateButton() noexcept { return updateButton; }
    void setUpdateCallback (std::function<void()> callback) { updateCallback = std::move (callback); }

private:
    juce::ImageButton updateButton;
    std::function<void()> updateCallback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConnectedView)
};

// The modal "Notes" window's content: the connection help picture, a close
// button and a link to the firmware downloads.
class DisconnectedInfoView : public juce::Component, public juce::Button::Listener
{
public:
    explicit DisconnectedInfoView (LinkLauncher& launcher);
    ~DisconnectedInfoView() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    // Run by the close button.
    void setCloseCallback (std::function<void()> callback) { closeCallback = std::move (callback); }

    juce::ImageButton& getCloseButton() noexcept { return *closeButton; }
    LauncherLinkButton& getDownloadLink() noexcept { return *downloadLink; }

private:
    std::function<void()> closeCallback;
    std::unique_ptr<juce::ImageButton> closeButton;
    std::unique_ptr<LauncherLinkButton> downloadLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DisconnectedInfoView)
};

// Shown while no unit is connected: a picture, the button that opens the
// connection help and a link to the support page.
class DisconnectedView : public juce::Component, public juce::Button::Listener
{
public:
    explicit DisconnectedView (LinkLauncher& launcher);
    ~DisconnectedView() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    class DisconnectedInfoWindow : public CloseRequest::PassedOn<juce::DocumentWindow>
    {
    public:
        DisconnectedInfoWindow (DisconnectedView& opener, LinkLauncher& launcher);
        ~DisconnectedInfoWindow() override;
        void closeButtonPressed() override;

        DisconnectedInfoView& getContent() noexcept { return content; }

    private:
        DisconnectedInfoView content;
        DisconnectedView* opener;
    };

    // Opens the modal help window (one at a time).
    void openHelpWindow();
    // Deletes the help window now, if it is open.
    void closeHelpWindow();
    DisconnectedInfoWindow* getHelpWindow() const { return helpWindow.getComponent(); }

    juce::ImageButton& getInfoButton() noexcept { return *infoButton; }
    LauncherLinkButton& getHelpLink() noexcept { return *helpLink; }

private:
    std::unique_ptr<juce::ImageButton> infoButton;
    std::unique_ptr<LauncherLinkButton> helpLink;

    // Deleted a turn later: its own buttons are still handling the click.
    void closeHelpWindowLater();

    LinkLauncher& launcher;
    DocumentWindowLook windowLook;
    juce::Component::SafePointer<DisconnectedInfoWindow> helpWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DisconnectedView)
};

// The launch tips over the editor, once per application version; its OK
// button takes it away for the rest of the run.
class DemoVersionTip : public juce::Component, public juce::Button::Listener
{
public:
    DemoVersionTip();
    ~DemoVersionTip() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    juce::ImageButton& getOkButton() noexcept { return okButton; }
    // The picture the tips are drawn with, in the interface language.
    static juce::String pictureName();

private:
    juce::ImageButton okButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DemoVersionTip)
};
