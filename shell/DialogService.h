#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <deque>

// Every alert, question and file chooser of the shell goes through one of
// these, so tests can answer them. Nothing here waits: each answer arrives
// later on the message thread, through the callback given (which may be
// empty). A modal loop would have to paint the alert from inside the
// handler that raised it, and without a window manager it never is.
class DialogService
{
public:
    virtual ~DialogService() = default;

    // One "OK" button.
    virtual void showWarning (const juce::String& title, const juce::String& message, juce::LookAndFeel& look) = 0;

    // "Cancel" (0) and the action button (1). A question dismissed without
    // an answer gives 0.
    virtual void askQuestion (const juce::String& title, const juce::String& message, const juce::String& actionButton,
                              juce::LookAndFeel& look, std::function<void (int)> answer) = 0;

    // Buttons in the order given, each (text, result); the answer is the
    // result of the button pressed (0 when it is closed otherwise: Escape, a
    // window manager's close request). A tag
    // names the alert for dismissAlert.
    using Buttons = std::vector<std::pair<juce::String, int>>;
    virtual void showAlert (const juce::String& title, const juce::String& message, const Buttons& buttons,
                            juce::LookAndFeel& look, std::function<void (int)> answer,
                            const juce::String& tag = {}) = 0;
    // Closes the alert of that tag with 0, shown or still waiting; any other stays.
    virtual void dismissAlert (const juce::String& tag) = 0;

    // An alert with toggles under its message, of which at most one is on
    // (switching one on switches the others off); all off at first. The
    // answer holds the button's result and the toggle left on (-1 for none).
    struct ToggledAnswer
    {
        int result = 0;
        int toggle = -1;
    };
    virtual void showToggledAlert (const juce::String& title, const juce::String& message, const Buttons& buttons,
                                   const juce::StringArray& toggles, juce::LookAndFeel& look,
                                   juce::LookAndFeel& toggleLook, std::function<void (ToggledAnswer)> answer) = 0;

    // One existing file to open, under the title given (translated; empty
    // for none); an empty File when the user cancels.
    virtual void chooseFileToOpen (const juce::String& title, const juce::File& start, const juce::String& pattern,
                                   std::function<void (const juce::File&)> chosen) = 0;
    // Several files to open; none when the user cancels.
    virtual void chooseFilesToOpen (const juce::File& start, const juce::String& pattern,
                                    std::function<void (const juce::Array<juce::File>&)> chosen) = 0;
    // One folder; an empty File when the user cancels.
    virtual void chooseFolder (const juce::File& start, std::function<void (const juce::File&)> chosen) = 0;

    // Closes every question still open or waiting, before the looks they
    // draw with go; their answers are not given.
    virtual void closeAll() {}
};

// The program's dialogs, following the alert convention: translated texts,
// no icon, buttons of 100 x 28 at the UI scale, the dark alert background and
// the holder's alert look. Alerts and file choosers (JUCE's own dialog,
// whatever the system offers) share one queue: one is on the screen at a
// time, the others wait in the order they were raised, except that one
// raised by an answer comes next. Each belongs to the window it blocks.
class AlertDialogService : public DialogService
{
public:
    AlertDialogService();
    ~AlertDialogService() override;

    void showWarning (const juce::String& title, const juce::String& message, juce::LookAndFeel& look) override;
    void askQuestion (const juce::String& title, const juce::String& message, const juce::String& actionButton,
                      juce::LookAndFeel& look, std::function<void (int)> answer) override;
    void showAlert (const juce::String& title, const juce::String& message, const Buttons& buttons,
                    juce::LookAndFeel& look, std::function<void (int)> answer, const juce::String& tag = {}) override;
    void dismissAlert (const juce::String& tag) override;
    void showToggledAlert (const juce::String& title, const juce::String& message, const Buttons& buttons,
                           const juce::StringArray& toggles, juce::LookAndFeel& look, juce::LookAndFeel& toggleLook,
                           std::function<void (ToggledAnswer)> answer) override;
    void chooseFileToOpen (const juce::String& title, const juce::File& start, const juce::String& pattern,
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

    // The alert on the screen, null when none is (or a chooser is).
    juce::AlertWindow* shownAlert() const noexcept { return dynamic_cast<juce::AlertWindow*> (shown.window.get()); }

private:
    struct Pending
    {
        // An alert or a chooser, made when it was raised.
        std::unique_ptr<juce::Component> window;
        // Given the button's result once the window has left the screen.
        std::function<void (int)> answer;
        juce::String tag;
        int id = 0;
    };
    void raise (std::unique_ptr<juce::Component> window, std::function<void (int)> answer, const juce::String& tag);
    void showNext();
    void answered (int id, int result);
    void raiseChooser (const juce::String& title, const juce::File& start, const juce::String& pattern, int flags,
                       std::function<void (const juce::Array<juce::File>&)> chosen);

    Pending shown;
    std::deque<Pending> waiting;
    // While an answer runs: how many alerts it raised, which go first.
    bool answering = false;
    int lastId = 0;
    size_t raisedByAnswer = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (AlertDialogService)
    JUCE_DECLARE_NON_COPYABLE (AlertDialogService)
};
