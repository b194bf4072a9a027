#include "shell/DialogService.h"

#include "constants/ConstVar.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"

AlertDialogService::AlertDialogService() = default;
AlertDialogService::~AlertDialogService() { closeAll(); }

void AlertDialogService::closeAll()
{
    for (auto& question : openQuestions)
        delete question.getComponent();
    openQuestions.clear();
    // Alerts in a modal loop belong to their loop: ending it deletes them.
    for (auto& [tag, alert] : taggedAlerts)
        if (auto* window = alert.getComponent())
            window->exitModalState (0);
    chooser = nullptr;
}

namespace
{
// JUCE places the buttons for their text widths; at the common size they
// would touch or overlap, so they are set side by side again, centred on the
// row the window gave them.
void placeButtons (juce::AlertWindow& alert)
{
    const int w = scaled (100.0), h = scaled (28.0);
    juce::Array<juce::TextButton*> buttonsInRow;
    for (auto* child : alert.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            buttonsInRow.add (button);
    const int gap = scaled (12.0);
    const int rowWidth = buttonsInRow.size() * w + juce::jmax (0, buttonsInRow.size() - 1) * gap;
    int x = (alert.getWidth() - rowWidth) / 2;
    for (auto* button : buttonsInRow)
    {
        const int centreY = button->getBounds().getCentreY();
        button->setBounds (x, centreY - h / 2, w, h);
        x += w + gap;
    }
}

std::unique_ptr<juce::AlertWindow> makeBareAlert (juce::AlertWindow* alert, const DialogService::Buttons& buttons,
                                                  juce::LookAndFeel& look)
{
    alert->setColour (juce::AlertWindow::backgroundColourId, juce::Colour (ZDAlertWindowLookAndFeel::alertBackground));
    alert->setLookAndFeel (&look);
    for (const auto& [text, result] : buttons)
        alert->addButton (juce::translate (text), result);
    return std::unique_ptr<juce::AlertWindow> (alert);
}

// An alert that owns the toggles it shows under its message.
struct ToggledAlertWindow : juce::AlertWindow
{
    using juce::AlertWindow::AlertWindow;
    ~ToggledAlertWindow() override
    {
        while (getNumCustomComponents() > 0)
            removeCustomComponent (0);
    }
    juce::OwnedArray<juce::ToggleButton> toggles;
};
} // namespace

std::unique_ptr<juce::AlertWindow>
AlertDialogService::makeAlert (const juce::String& title, const juce::String& message,
                               const std::vector<std::pair<juce::String, int>>& buttons, juce::LookAndFeel& look)
{
    auto alert = makeBareAlert (
        new juce::AlertWindow (juce::translate (title), juce::translate (message), juce::MessageBoxIconType::NoIcon),
        buttons, look);
    placeButtons (*alert);
    return alert;
}

std::unique_ptr<juce::AlertWindow>
AlertDialogService::makeToggledAlert (const juce::String& title, const juce::String& message, const Buttons& buttons,
                                      const juce::StringArray& toggles, juce::LookAndFeel& look,
                                      juce::LookAndFeel& toggleLook)
{
    auto* window =
        new ToggledAlertWindow (juce::translate (title), juce::translate (message), juce::MessageBoxIconType::NoIcon);
    auto alert = makeBareAlert (window, buttons, look);
    // The alert at the UI scale; the toggles are sized on it as it is without them.
    alert->setSize (scaled (alert->getWidth()), scaled (alert->getHeight()));
    const int width = (int)(alert->getWidth() * 0.9), height = (int)(alert->getHeight() * 0.15);
    for (const auto& text : toggles)
    {
        auto* toggle = window->toggles.add (new juce::ToggleButton (juce::translate (text)));
        toggle->setComponentID (text);
        // A named custom component gets a caption above it: the text is enough.
        toggle->setName ({});
        toggle->setLookAndFeel (&toggleLook);
        toggle->setSize (width, height);
        toggle->onClick = [window, toggle]
        {
            if (!toggle->getToggleState())
                return;
            for (auto* other : window->toggles)
                if (other != toggle)
                    other->setToggleState (false, juce::dontSendNotification);
        };
        alert->addCustomComponent (toggle);
    }
    placeButtons (*alert);
    return alert;
}

int AlertDialogService::toggleOn (const juce::AlertWindow& alert)
{
    if (auto* toggled = dynamic_cast<const ToggledAlertWindow*> (&alert))
        for (int i = 0; i < toggled->toggles.size(); ++i)
            if (toggled->toggles[i]->getToggleState())
                return i;
    return -1;
}

DialogService::ToggledAnswer AlertDialogService::showToggledAlert (const juce::String& title,
                                                                   const juce::String& message, const Buttons& buttons,
                                                                   const juce::StringArray& toggles,
                                                                   juce::LookAndFeel& look,
                                                                   juce::LookAndFeel& toggleLook)
{
    auto alert = makeToggledAlert (title, message, buttons, toggles, look, toggleLook);
    ToggledAnswer answer;
#if JUCE_MODAL_LOOPS_PERMITTED
    answer.result = alert->runModalLoop();
    answer.toggle = toggleOn (*alert);
#endif
    return answer;
}

void AlertDialogService::showWarning (const juce::String& title, const juce::String& message, juce::LookAndFeel& look)
{
    auto alert = makeAlert (title, message, {{"OK", 1}}, look);
#if JUCE_MODAL_LOOPS_PERMITTED
    alert->runModalLoop();
#else
    alert.release()->enterModalState (true, nullptr, true);
#endif
}

int AlertDialogService::showAlert (const juce::String& title, const juce::String& message, const Buttons& buttons,
                                   juce::LookAndFeel& look, const juce::String& tag)
{
    auto alert = makeAlert (title, message, buttons, look);
    if (tag.isNotEmpty())
        taggedAlerts[tag] = alert.get();
#if JUCE_MODAL_LOOPS_PERMITTED
    const int result = alert->runModalLoop();
#else
    const int result = 0;
#endif
    if (tag.isNotEmpty())
        taggedAlerts.erase (tag);
    return result;
}

void AlertDialogService::dismissAlert (const juce::String& tag)
{
    const auto found = taggedAlerts.find (tag);
    if (found == taggedAlerts.end())
        return;
    if (auto* alert = found->second.getComponent())
        alert->exitModalState (0);
}

void AlertDialogService::askQuestion (const juce::String& title, const juce::String& message,
                                      const juce::String& actionButton, juce::LookAndFeel& look,
                                      std::function<void (int)> answer)
{
    auto alert = makeAlert (title, message, {{"Cancel", 0}, {actionButton, 1}}, look);
    openQuestions.removeIf ([] (auto& q) { return q == nullptr; });
    openQuestions.add (alert.get());
    alert.release()->enterModalState (true,
                                      juce::ModalCallbackFunction::create (
                                          [answer] (int result)
                                          {
                                              if (answer)
                                                  answer (result);
                                          }),
                                      true);
}

namespace
{
// The chooser's own dialog is still on screen while its callback runs; a
// window the answer opens in a modal loop would keep it there, behind. The
// answer comes once the chooser has gone.
template <typename Result>
void answerOnceClosed (std::function<void (const Result&)> chosen, const Result& result)
{
    juce::MessageManager::callAsync (
        [chosen = std::move (chosen), result]
        {
            if (chosen)
                chosen (result);
        });
}
} // namespace

void AlertDialogService::chooseFileToOpen (const juce::File& start, const juce::String& pattern,
                                           std::function<void (const juce::File&)> chosen)
{
    chooser = std::make_unique<juce::FileChooser> (juce::String(), start, pattern);
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [chosen] (const juce::FileChooser& fc) { answerOnceClosed (chosen, fc.getResult()); });
}

void AlertDialogService::chooseFilesToOpen (const juce::File& start, const juce::String& pattern,
                                            std::function<void (const juce::Array<juce::File>&)> chosen)
{
    chooser = std::make_unique<juce::FileChooser> (juce::String(), start, pattern);
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles |
                              juce::FileBrowserComponent::canSelectMultipleItems,
                          [chosen] (const juce::FileChooser& fc) { answerOnceClosed (chosen, fc.getResults()); });
}

void AlertDialogService::chooseFolder (const juce::File& start, std::function<void (const juce::File&)> chosen)
{
    chooser = std::make_unique<juce::FileChooser> (juce::String(), start, juce::String());
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                          [chosen] (const juce::FileChooser& fc) { answerOnceClosed (chosen, fc.getResult()); });
}
