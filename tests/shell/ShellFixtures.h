#pragma once

#include "shell/DialogService.h"
#include "shell/LinkLauncher.h"
#include "support/TestSupport.h"

#include <deque>

namespace shelltest
{
// Answers every dialog at once and writes down what was shown, one line
// each: "warning TITLE / MESSAGE", "question TITLE / MESSAGE [BUTTON]",
// "chooser PATTERN". Questions take the next queued answer (Cancel when
// none is queued); the chooser gives `chosenFile`. With `onScreen` set,
// warnings, questions and alerts are written down and shown by it, and
// the user answers them there.
struct RecordingDialogs : DialogService
{
    void showWarning (const juce::String& title, const juce::String& message, juce::LookAndFeel& look) override
    {
        shown.add ("warning " + title + " / " + message);
        if (onScreen != nullptr)
            onScreen->showWarning (title, message, look);
    }
    void askQuestion (const juce::String& title, const juce::String& message, const juce::String& button,
                      juce::LookAndFeel& look, std::function<void (int)> answer) override
    {
        shown.add ("question " + title + " / " + message + " [" + button + "]");
        if (onScreen != nullptr)
            return onScreen->askQuestion (title, message, button, look, std::move (answer));
        int result = 0;
        if (!answers.empty())
        {
            result = answers.front();
            answers.pop_front();
        }
        if (answer)
            answer (result);
    }
    // "alert TITLE / MESSAGE [B1|B2]"; takes the next queued answer (0 when
    // none is queued) and gives it at once.
    void showAlert (const juce::String& title, const juce::String& message, const Buttons& buttons,
                    juce::LookAndFeel& look, std::function<void (int)> answer, const juce::String& tag) override
    {
        if (onScreen != nullptr)
        {
            recordAlert (title, message, buttons, tag);
            return onScreen->showAlert (title, message, buttons, look, std::move (answer), tag);
        }
        const int result = recordAlert (title, message, buttons, tag);
        if (answer)
            answer (result);
    }
    // Writes the alert down and takes its answer.
    int recordAlert (const juce::String& title, const juce::String& message, const Buttons& buttons,
                     const juce::String& tag)
    {
        juce::StringArray texts;
        for (const auto& b : buttons)
            texts.add (b.first);
        shown.add ("alert " + title + " / " + message + " [" + texts.joinIntoString ("|") + "]");
        if (onAlert)
            onAlert (tag);
        int result = 0;
        if (!answers.empty())
        {
            result = answers.front();
            answers.pop_front();
        }
        return result;
    }
    void dismissAlert (const juce::String& tag) override
    {
        shown.add ("dismiss " + tag);
        if (onScreen != nullptr)
            onScreen->dismissAlert (tag);
    }
    void closeAll() override
    {
        if (onScreen != nullptr)
            onScreen->closeAll();
    }
    // "alert TITLE / MESSAGE [B1|B2] {T1|T2}"; takes the next queued answer
    // and the next queued toggle (none when none is queued).
    void showToggledAlert (const juce::String& title, const juce::String& message, const Buttons& buttons,
                           const juce::StringArray& toggleTexts, juce::LookAndFeel&, juce::LookAndFeel&,
                           std::function<void (ToggledAnswer)> answered) override
    {
        ToggledAnswer answer;
        answer.result = recordAlert (title, message, buttons, {});
        shown.getReference (shown.size() - 1) << " {" << toggleTexts.joinIntoString ("|") << "}";
        if (!toggles.empty())
        {
            answer.toggle = toggles.front();
            toggles.pop_front();
        }
        if (answered)
            answered (answer);
    }
    void chooseFileToOpen (const juce::String& title, const juce::File& start, const juce::String& pattern,
                           std::function<void (const juce::File&)> chosen) override
    {
        startedIn = start;
        chooserTitle = title;
        shown.add ("chooser " + pattern);
        if (holdFileChoosers)
            heldFileChoosers.push_back (std::move (chosen));
        else if (chosen)
            chosen (chosenFile);
    }
    // The first file chooser held open is answered with `chosenFile`.
    void answerHeldFileChooser()
    {
        if (heldFileChoosers.empty())
            return;
        auto chosen = std::move (heldFileChoosers.front());
        heldFileChoosers.pop_front();
        if (chosen)
            chosen (chosenFile);
    }
    void chooseFilesToOpen (const juce::File& start, const juce::String& pattern,
                            std::function<void (const juce::Array<juce::File>&)> chosen) override
    {
        startedIn = start;
        shown.add ("chooser " + pattern);
        if (chosen)
            chosen (chosenFiles);
    }
    void chooseFolder (const juce::File& start, std::function<void (const juce::File&)> chosen) override
    {
        startedIn = start;
        shown.add ("folder chooser");
        if (chosen)
            chosen (chosenFile);
    }
    int count (const juce::String& prefix) const
    {
        int n = 0;
        for (const auto& s : shown)
            n += s.startsWith (prefix) ? 1 : 0;
        return n;
    }

    juce::StringArray shown;
    std::deque<int> answers;
    std::deque<int> toggles;
    juce::File chosenFile;
    juce::Array<juce::File> chosenFiles;
    // Set: a file chooser stays open until answerHeldFileChooser.
    bool holdFileChoosers = false;
    std::deque<std::function<void (const juce::File&)>> heldFileChoosers;
    // The folder the last chooser started in, and the last file chooser's title.
    juce::File startedIn;
    juce::String chooserTitle;
    // Called while an alert is shown, with its tag.
    std::function<void (const juce::String&)> onAlert;
    // Set: shows the warnings, questions and alerts (not the toggled ones);
    // it must outlive the program's windows.
    DialogService* onScreen = nullptr;
};

// Opens nothing; keeps the addresses and documents it was asked to open.
struct RecordingLauncher : LinkLauncher
{
    bool open (const juce::String& address) override
    {
        opened.add (address);
        if (onOpen)
            onOpen (address);
        return isOpenable (address);
    }
    bool openDocument (const juce::String& fileName) override
    {
        documents.add (fileName);
        return true;
    }
    juce::StringArray opened, documents;
    // Called as an address is opened.
    std::function<void (const juce::String&)> onOpen;
};

// Every window on the desktop, drawn in z-order into one picture of the
// screen, saved as screenshots/NAME.png in the test build folder.
inline juce::Image screenPicture()
{
    auto& desktop = juce::Desktop::getInstance();
    const auto area = desktop.getDisplays().getTotalBounds (true);
    juce::Image screen (juce::Image::RGB, juce::jmax (1, area.getWidth()), juce::jmax (1, area.getHeight()), true);
    juce::Graphics g (screen);
    g.fillAll (juce::Colour (0xff303030));
    // Index 0 is the back of the z-order.
    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        auto* c = desktop.getComponent (i);
        if (c == nullptr || !c->isVisible() || c->getWidth() <= 0 || c->getHeight() <= 0)
            continue;
        g.drawImageAt (c->createComponentSnapshot (c->getLocalBounds()), c->getScreenX() - area.getX(),
                       c->getScreenY() - area.getY());
    }
    return screen;
}

inline juce::File saveScreenshot (const juce::String& name)
{
    auto file = testsupport::binaryDir().getChildFile ("screenshots").getChildFile (name + ".png");
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (screenPicture(), out);
    return file;
}
} // namespace shelltest
