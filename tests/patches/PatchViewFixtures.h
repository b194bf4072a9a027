#pragma once

#include "patches/EditorStandIn.h"
#include "shell/DialogService.h"
#include "shell/ViewEvents.h"
#include "simunit/RoadRig.h"
#include "simunit/UnitCodes.h"
#include "support/EventRecorder.h"

namespace patchestest
{
// Answers the views' alerts and questions as a test tells it: warnings are
// written down, questions wait in `questions` until the test answers them.
struct ScriptedDialogs : DialogService
{
    void showWarning (const juce::String& title, const juce::String& message, juce::LookAndFeel&) override
    {
        shown.add (title + ": " + message);
    }
    void askQuestion (const juce::String& title, const juce::String& message, const juce::String& action,
                      juce::LookAndFeel&, std::function<void (int)> answer) override
    {
        shown.add (title + "? " + message + " [Cancel|" + action + "]");
        questions.push_back (std::move (answer));
    }
    // Alerts are written down and closed at once with 0.
    void showAlert (const juce::String& title, const juce::String& message, const Buttons&, juce::LookAndFeel&,
                    std::function<void (int)> answer, const juce::String&) override
    {
        const int result = recordAlert (title, message);
        if (answer)
            answer (result);
    }
    int recordAlert (const juce::String& title, const juce::String& message)
    {
        shown.add (title + ": " + message);
        return 0;
    }
    void dismissAlert (const juce::String&) override {}
    void showToggledAlert (const juce::String& title, const juce::String& message, const Buttons&,
                           const juce::StringArray&, juce::LookAndFeel&, juce::LookAndFeel&,
                           std::function<void (ToggledAnswer)> answer) override
    {
        shown.add (title + ": " + message);
        if (answer)
            answer ({});
    }
    void chooseFileToOpen (const juce::String&, const juce::File&, const juce::String&,
                           std::function<void (const juce::File&)>) override
    {
    }
    void chooseFilesToOpen (const juce::File&, const juce::String&,
                            std::function<void (const juce::Array<juce::File>&)>) override
    {
    }
    void chooseFolder (const juce::File&, std::function<void (const juce::File&)>) override {}
    // Answers the oldest open question.
    void answer (int result)
    {
        ASSERT_FALSE (questions.empty());
        auto a = std::move (questions.front());
        questions.erase (questions.begin());
        a (result);
    }

    juce::StringArray shown;
    std::vector<std::function<void (int)>> questions;
};

// Writes the views' style renames down beside the device's events.
struct StyleNamesHeard : ViewListener
{
    StyleNamesHeard (ViewEvents& e, testsupport::EventRecorder& r) : events (e), heard (r)
    {
        events.addListener (this);
    }
    ~StyleNamesHeard() override { events.removeListener (this); }
    void styleNamesChanged() override { heard.add ("styleNamesChanged"); }

    ViewEvents& events;
    testsupport::EventRecorder& heard;
};

// The unit connected and read out, the editor screen's save handling and a
// recorder of the views' events (the device's and the style renames, in one
// list); views are built on its device and its view events.
struct ViewRig : simunit::RoadRig
{
    ViewRig()
    {
        EXPECT_TRUE (connect());
        unit.clearLog();
        heard.events.clear();
    }

    std::vector<simunit::ByteVector> sent (std::uint32_t command) const { return unit.receivedPayloads (command); }
    int framesSent() const { return (int)unit.receivedFrames().size(); }

    static simunit::ByteVector withName (simunit::ByteVector head, const char* name, int width)
    {
        const auto text = simunit::makeText (name, width);
        head.insert (head.end(), text.begin(), text.end());
        return head;
    }

    EditorStandIn editor{engine, presets};
    testsupport::EventRecorder heard{engine};
    ViewEvents viewEvents;
    StyleNamesHeard styleNamesHeard{viewEvents, heard};
    ScriptedDialogs dialogs;
};

// Types into an editable label and leaves the field, in the order the label
// tells its owner: the editor is about to go, the label takes its text.
// (Without a display no editor can take the focus, so none is opened.)
inline void typeInto (juce::Label& label, juce::Label::Listener& owner, const juce::String& text)
{
    juce::TextEditor editor;
    editor.setText (text, false);
    owner.editorHidden (&label, editor);
    label.setText (editor.getText(), juce::sendNotificationSync);
}
} // namespace patchestest
