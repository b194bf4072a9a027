#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Where the patch bar and the name dialogs raise their alerts and questions,
// so that tests answer them. Texts arrive untranslated; the service
// translates them.
class PatchDialogs
{
public:
    virtual ~PatchDialogs() = default;

    // One "OK" button; returns once it is dismissed.
    virtual void showWarning (const juce::String& title, const juce::String& message, juce::LookAndFeel& look) = 0;

    // "Cancel" (0) and the action button (1); the answer arrives later on the
    // message thread. A question dismissed without an answer gives 0.
    virtual void askQuestion (const juce::String& title, const juce::String& message,
                              const juce::String& actionButton, juce::LookAndFeel& look,
                              std::function<void (int)> answer) = 0;
};

// The program's alert windows: no icon, the dark alert background, buttons of
// 100 x 28 at the UI scale and the caller's look.
class AlertPatchDialogs : public PatchDialogs
{
public:
    AlertPatchDialogs() = default;
    ~AlertPatchDialogs() override;

    void showWarning (const juce::String& title, const juce::String& message, juce::LookAndFeel& look) override;
    void askQuestion (const juce::String& title, const juce::String& message, const juce::String& actionButton,
                      juce::LookAndFeel& look, std::function<void (int)> answer) override;

    static constexpr juce::uint32 alertBackground = 0xff292724;

private:
    static std::unique_ptr<juce::AlertWindow> makeAlert (const juce::String& title, const juce::String& message,
                                                         const std::vector<std::pair<juce::String, int>>& buttons,
                                                         juce::LookAndFeel& look);
    juce::Array<juce::Component::SafePointer<juce::AlertWindow>> openQuestions;

    JUCE_DECLARE_NON_COPYABLE (AlertPatchDialogs)
};
