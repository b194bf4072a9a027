/*
 * Builds the program's alert windows and runs them in two ways. Warnings block in a modal loop
 * where modal loops are compiled in. Questions go modal asynchronously and are tracked through
 * SafePointers, so the destructor can delete any that are still open. makeAlert gives both the
 * same look, background, translated texts and button size.
 */
#include "patches/PatchDialogs.h"

#include "constants/ConstVar.h"

AlertPatchDialogs::~AlertPatchDialogs()
{
    // A question still open must not outlive the look it draws with.
    for (auto& q : openQuestions)
        if (auto* window = q.getComponent())
            delete window;
}

std::unique_ptr<juce::AlertWindow> AlertPatchDialogs::makeAlert (const juce::String& title,
                                                                 const juce::String& message,
                                                                 const std::vector<std::pair<juce::String, int>>& buttons,
                                                                 juce::LookAndFeel& look)
{
    auto alert = std::make_unique<juce::AlertWindow> (juce::translate (title), juce::translate (message),
                                                      juce::MessageBoxIconType::NoIcon);
    alert->setLookAndFeel (&look);
    alert->setColour (juce::AlertWindow::backgroundColourId, juce::Colour (alertBackground));
    // Each button's result is the int given with its text: for questions, Cancel gives 0 and the
    // action button 1.
    for (const auto& [text, result] : buttons)
        alert->addButton (juce::translate (text), result);
    // Each keeps the place the window gave it.
    for (auto* child : alert->getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            button->setSize (scaled (100), scaled (28));
    return alert;
}

void AlertPatchDialogs::showWarning (const juce::String& title, const juce::String& message, juce::LookAndFeel& look)
{
    // The alert is owned here and freed when the function returns, after the modal loop ends.
    auto alert = makeAlert (title, message, {{"OK", 1}}, look);
#if JUCE_MODAL_LOOPS_PERMITTED
    alert->runModalLoop();
#endif
}

void AlertPatchDialogs::askQuestion (const juce::String& title, const juce::String& message,
                                     const juce::String& actionButton, juce::LookAndFeel& look,
                                     std::function<void (int)> answer)
{
    // Drops entries whose windows are already deleted, so the list does not grow with each
    // question.
    openQuestions.removeIf ([] (auto& q) { return q == nullptr; });
    // Released because entering the modal state with its last argument true deletes the window on
    // dismissal; only the SafePointer is kept.
    auto* alert = makeAlert (title, message, {{"Cancel", 0}, {actionButton, 1}}, look).release();
    openQuestions.add (alert);
    alert->enterModalState (true, juce::ModalCallbackFunction::create (
                                      [answer = std::move (answer)] (int result)
                                      {
                                          if (answer)
                                              answer (result);
                                      }),
                            true);
}
