#include "shell/DialogService.h"

#include "constants/ConstVar.h"
#include "shell/UncoveredArea.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"

AlertDialogService::AlertDialogService() = default;
AlertDialogService::~AlertDialogService() { closeAll(); }

void AlertDialogService::closeAll()
{
    waiting.clear();
    // Its modal state ends with it; the answer finds it gone.
    shown = {};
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
class ToggledAlertWindow : public juce::AlertWindow
{
public:
    using juce::AlertWindow::AlertWindow;
    ~ToggledAlertWindow() override
    {
        while (getNumCustomComponents() > 0)
            removeCustomComponent (0);
    }

    juce::ToggleButton* addToggle (const juce::String& text) { return toggles.add (new juce::ToggleButton (text)); }
    const juce::OwnedArray<juce::ToggleButton>& getToggles() const noexcept { return toggles; }

private:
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
        auto* toggle = window->addToggle (juce::translate (text));
        toggle->setComponentID (text);
        // A named custom component gets a caption above it: the text is enough.
        toggle->setName ({});
        toggle->setLookAndFeel (&toggleLook);
        toggle->setSize (width, height);
        toggle->onClick = [window, toggle]
        {
            if (!toggle->getToggleState())
                return;
            for (auto* other : window->getToggles())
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
        for (int i = 0; i < toggled->getToggles().size(); ++i)
            if (toggled->getToggles()[i]->getToggleState())
                return i;
    return -1;
}

void AlertDialogService::raise (std::unique_ptr<juce::AlertWindow> alert,
                                std::function<void (int, const juce::AlertWindow&)> answer, const juce::String& tag)
{
    Pending pending{std::move (alert), std::move (answer), tag, ++lastId};
    if (answering)
        waiting.insert (waiting.begin() + (std::ptrdiff_t)raisedByAnswer++, std::move (pending));
    else
        waiting.push_back (std::move (pending));
    showNext();
}

void AlertDialogService::showNext()
{
    if (shown.alert != nullptr || waiting.empty())
        return;
    shown = std::move (waiting.front());
    waiting.pop_front();
    auto* alert = shown.alert.get();
    UncoveredArea::watch (*alert);
    // The choice of a menu often raises an alert; its picture goes first.
    UncoveredArea::repaintOthers (*alert);
    alert->enterModalState (true,
                            juce::ModalCallbackFunction::create (
                                [self = juce::WeakReference<AlertDialogService> (this), id = shown.id] (int result)
                                {
                                    if (self != nullptr)
                                        self->answered (id, result);
                                }),
                            false);
    // Over whichever window was raised last, also without a window manager.
    alert->toFront (true);
}

void AlertDialogService::answered (int id, int result)
{
    if (shown.alert == nullptr || shown.id != id)
        return;
    auto done = std::move (shown);
    shown = {};
    done.alert->setVisible (false);
    answering = true;
    raisedByAnswer = 0;
    // An answer may end the program's part that holds this service.
    juce::WeakReference<AlertDialogService> self (this);
    if (done.answer)
        done.answer (result, *done.alert);
    if (self == nullptr)
        return;
    answering = false;
    done.alert = nullptr;
    showNext();
}

void AlertDialogService::showToggledAlert (const juce::String& title, const juce::String& message,
                                           const Buttons& buttons, const juce::StringArray& toggles,
                                           juce::LookAndFeel& look, juce::LookAndFeel& toggleLook,
                                           std::function<void (ToggledAnswer)> answer)
{
    raise (makeToggledAlert (title, message, buttons, toggles, look, toggleLook),
           [answer = std::move (answer)] (int result, const juce::AlertWindow& alert)
           {
               if (answer)
                   answer ({result, toggleOn (alert)});
           },
           {});
}

void AlertDialogService::showWarning (const juce::String& title, const juce::String& message, juce::LookAndFeel& look)
{
    raise (makeAlert (title, message, {{"OK", 1}}, look), nullptr, {});
}

void AlertDialogService::showAlert (const juce::String& title, const juce::String& message, const Buttons& buttons,
                                    juce::LookAndFeel& look, std::function<void (int)> answer, const juce::String& tag)
{
    raise (
        makeAlert (title, message, buttons, look),
        [answer = std::move (answer)] (int result, const juce::AlertWindow&)
        {
            if (answer)
                answer (result);
        },
        tag);
}

void AlertDialogService::dismissAlert (const juce::String& tag)
{
    if (tag.isEmpty())
        return;
    for (auto it = waiting.begin(); it != waiting.end(); ++it)
        if (it->tag == tag)
        {
            auto dropped = std::move (*it);
            waiting.erase (it);
            if (dropped.answer)
                dropped.answer (0, *dropped.alert);
            return;
        }
    if (shown.alert != nullptr && shown.tag == tag)
        shown.alert->exitModalState (0);
}

void AlertDialogService::askQuestion (const juce::String& title, const juce::String& message,
                                      const juce::String& actionButton, juce::LookAndFeel& look,
                                      std::function<void (int)> answer)
{
    showAlert (title, message, {{"Cancel", 0}, {actionButton, 1}}, look, std::move (answer));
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

void AlertDialogService::launch (const juce::String& title, const juce::File& start, const juce::String& pattern,
                                 int flags, std::function<void (const juce::FileChooser&)> done)
{
    chooser = std::make_unique<juce::FileChooser> (juce::translate (title), start, pattern);
    chooser->launchAsync (juce::FileBrowserComponent::openMode | flags, std::move (done));
    // JUCE's own dialog, where no system one runs: it is the newest on the desktop.
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (desktop.getComponent (i)))
        {
            UncoveredArea::watch (*box);
            break;
        }
}

void AlertDialogService::chooseFileToOpen (const juce::String& title, const juce::File& start,
                                           const juce::String& pattern, std::function<void (const juce::File&)> chosen)
{
    launch (title, start, pattern, juce::FileBrowserComponent::canSelectFiles,
            [chosen] (const juce::FileChooser& fc) { answerOnceClosed (chosen, fc.getResult()); });
}

void AlertDialogService::chooseFilesToOpen (const juce::File& start, const juce::String& pattern,
                                            std::function<void (const juce::Array<juce::File>&)> chosen)
{
    launch ({}, start, pattern,
            juce::FileBrowserComponent::canSelectFiles | juce::FileBrowserComponent::canSelectMultipleItems,
            [chosen] (const juce::FileChooser& fc) { answerOnceClosed (chosen, fc.getResults()); });
}

void AlertDialogService::chooseFolder (const juce::File& start, std::function<void (const juce::File&)> chosen)
{
    launch ({}, start, {}, juce::FileBrowserComponent::canSelectDirectories,
            [chosen] (const juce::FileChooser& fc) { answerOnceClosed (chosen, fc.getResult()); });
}
