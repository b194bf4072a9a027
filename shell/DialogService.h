#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

// Every alert, question and file chooser of the shell goes through one of
// these, so tests can answer them. The program's own shows the program's
// alert windows; modal loops are on, so warnings block where they are raised.
class DialogService
{
public:
    virtual ~DialogService() = default;

    // One "OK" button; returns once it is dismissed.
    virtual void showWarning (const juce::String& title, const juce::String& message, juce::LookAndFeel& look) = 0;

    // "Cancel" (0) and the action button (1); the answer arrives later on the
    // message thread. A question dismissed without an answer gives 0.
    virtual void askQuestion (const juce::String& title, const juce::String& message, const juce::String& actionButton,
                              juce::LookAndFeel& look, std::function<void (int)> answer) = 0;

    // Buttons in the order given, each (text, result); returns once it is
    // dismissed with the result of the button pressed (0 when it is closed
    // otherwise). A tag names the alert for dismissAlert.
    using Buttons = std::vector<std::pair<juce::String, int>>;
    virtual int showAlert (const juce::String& title, const juce::String& message, const Buttons& buttons,
                           juce::LookAndFeel& look, const juce::String& tag = {}) = 0;
    // Closes the open alert of that tag with 0; any other stays.
    virtual void dismissAlert (const juce::String& tag) = 0;

    // An alert with toggles under its message, of which at most one is on
    // (switching one on switches the others off); all off at first. Returns
    // once it is dismissed, with the button's result and the toggle left on
    // (-1 for none).
    struct ToggledAnswer
    {
        int result = 0;
        int toggle = -1;
    };
    virtual ToggledAnswer showToggledAlert (const juce::String& title, const juce::String& message,
                                            const Buttons& buttons, const juce::StringArray& toggles,
                                            juce::LookAndFeel& look, juce::LookAndFeel& toggleLook) = 0;

    // One existing file to open; an empty File when the user cancels.
    virtual void chooseFileToOpen (const juce::File& start, const juce::String& pattern,
                                   std::function<void (const juce::File&)> chosen) = 0;
    // Several files to open; none when the user cancels.
    virtual void chooseFilesToOpen (const juce::File& start, const juce::String& pattern,
                                    std::function<void (const juce::Array<juce::File>&)> chosen) = 0;
    // One folder; an empty File when the user cancels.
    virtual void chooseFolder (const juce::File& start, std::function<void (const juce::File&)> chosen) = 0;

    // Closes every question still open, before the looks they draw with go.
    virtual void closeAll() {}
};

// The program's dialogs, following the alert convention: translated texts,
// no icon, buttons of 100 x 28 at the UI scale, the dark alert background and
// the holder's alert look.
class AlertDialogService : public DialogService
{
public:
    AlertDialogService();
    ~AlertDialogService() override;

    void showWarning (const juce::String& title, const juce::String& message, juce::LookAndFeel& look) override;
    void askQuestion (const juce::String& title, const juce::String& message, const juce::String& actionButton,
                      juce::LookAndFeel& look, std::function<void (int)> answer) override;
    int showAlert (const juce::String& title, const juce::String& message, const Buttons& buttons,
                   juce::LookAndFeel& look, const juce::String& tag = {}) override;
    void dismissAlert (const juce::String& tag) override;
    ToggledAnswer showToggledAlert (const juce::String& title, const juce::String& message, const Buttons& buttons,
                                    const juce::StringArray& toggles, juce::LookAndFeel& look,
                                    juce::LookAndFeel& toggleLook) override;
    void chooseFileToOpen (const juce::File& start, const juce::String& pattern,
                           std::function<void (const juce::File&)> chosen) override;
    void chooseFilesToOpen (const juce::File& start, const juce::String& pattern,
                            std::function<void (const juce::Array<juce::File>&)> chosen) override;
    void chooseFolder (const juce::File& start, std::function<void (const juce::File&)> chosen) override;
    void closeAll() override;

    // An alert window built the program's way; buttons are (text, result).
    static std::unique_ptr<juce::AlertWindow> makeAlert (const juce::String& title, const juce::String& message,
                                                         const std::vector<std::pair<juce::String, int>>& buttons,
                                                         juce::LookAndFeel& look);
    // The same with exclusive toggles under the message, each 0.9 of the
    // alert's width and 0.15 of its height, named after their texts.
    static std::unique_ptr<juce::AlertWindow> makeToggledAlert (const juce::String& title, const juce::String& message,
                                                                const Buttons& buttons,
                                                                const juce::StringArray& toggles,
                                                                juce::LookAndFeel& look, juce::LookAndFeel& toggleLook);
    // The toggle left on in such an alert, -1 for none.
    static int toggleOn (const juce::AlertWindow& alert);

private:
    std::unique_ptr<juce::FileChooser> chooser;
    juce::Array<juce::Component::SafePointer<juce::AlertWindow>> openQuestions;
    std::map<juce::String, juce::Component::SafePointer<juce::AlertWindow>> taggedAlerts;

    JUCE_DECLARE_NON_COPYABLE (AlertDialogService)
};
