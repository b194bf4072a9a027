#include "shell/DialogService.h"

#include "constants/ConstVar.h"
#include "shell/CloseRequest.h"
#include "shell/NativeWindows.h"
#include "shell/UncoveredArea.h"
#include "shell/WholeWindow.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"

AlertDialogService::AlertDialogService() = default;
AlertDialogService::~AlertDialogService() { closeAll(); }

void AlertDialogService::closeAll()
{
    waiting.clear();
    // Its modal state ends with it; the answer finds it gone.
    shown = {};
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
class ToggledAlertWindow : public CloseRequest::PassedOn<juce::AlertWindow>
{
public:
    using PassedOn::PassedOn;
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
    auto alert =
        makeBareAlert (new CloseRequest::PassedOn<juce::AlertWindow> (
                           juce::translate (title), juce::translate (message), juce::MessageBoxIconType::NoIcon),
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

void AlertDialogService::raise (std::unique_ptr<juce::Component> window, std::function<void (int)> answer,
                                const juce::String& tag)
{
    Pending pending{std::move (window), std::move (answer), tag, ++lastId};
    if (answering)
        waiting.insert (waiting.begin() + (std::ptrdiff_t)raisedByAnswer++, std::move (pending));
    else
        waiting.push_back (std::move (pending));
    showNext();
}

void AlertDialogService::showNext()
{
    if (shown.window != nullptr || waiting.empty())
        return;
    shown = std::move (waiting.front());
    waiting.pop_front();
    auto* window = shown.window.get();
    UncoveredArea::watch (*window);
    // Laid out before it shows: its buttons need no less.
    WholeWindow::keep (*window, {window->getWidth(), window->getHeight()});
    // The choice of a menu often raises an alert; its picture goes first.
    UncoveredArea::repaintOthers (*window);
    // It belongs to the window it blocks, told before it first shows.
    if (auto* owner = NativeWindows::ownerFor (*window))
        NativeWindows::setOwner (*window, *owner);
    window->enterModalState (true,
                             juce::ModalCallbackFunction::create (
                                 [self = juce::WeakReference<AlertDialogService> (this), id = shown.id] (int result)
                                 {
                                     if (self != nullptr)
                                         self->answered (id, result);
                                 }),
                             false);
    // Over whichever window was raised last, also without a window manager.
    window->toFront (true);
}

void AlertDialogService::answered (int id, int result)
{
    if (shown.window == nullptr || shown.id != id)
        return;
    auto done = std::move (shown);
    shown = {};
    // Gone from the screen before the answer, which may open a window.
    done.window->setVisible (false);
    answering = true;
    raisedByAnswer = 0;
    // An answer may end the program's part that holds this service.
    juce::WeakReference<AlertDialogService> self (this);
    if (done.answer)
        done.answer (result);
    if (self == nullptr)
        return;
    answering = false;
    done.window = nullptr;
    showNext();
}

void AlertDialogService::showToggledAlert (const juce::String& title, const juce::String& message,
                                           const Buttons& buttons, const juce::StringArray& toggles,
                                           juce::LookAndFeel& look, juce::LookAndFeel& toggleLook,
                                           std::function<void (ToggledAnswer)> answer)
{
    auto alert = makeToggledAlert (title, message, buttons, toggles, look, toggleLook);
    auto& toggled = *alert;
    raise (std::move (alert),
           [answer = std::move (answer), &toggled] (int result)
           {
               if (answer)
                   answer ({result, toggleOn (toggled)});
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
    raise (makeAlert (title, message, buttons, look), std::move (answer), tag);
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
                dropped.answer (0);
            return;
        }
    if (shown.window != nullptr && shown.tag == tag)
        shown.window->exitModalState (0);
}

void AlertDialogService::askQuestion (const juce::String& title, const juce::String& message,
                                      const juce::String& actionButton, juce::LookAndFeel& look,
                                      std::function<void (int)> answer)
{
    showAlert (title, message, {{"Cancel", 0}, {actionButton, 1}}, look, std::move (answer));
}

namespace
{
// What JUCE's FileChooser builds where no system chooser runs, made here so
// that it waits in the queue and belongs to its window like an alert.
struct ChooserParts
{
    ChooserParts (const juce::File& start, const juce::String& pattern, int flags)
        : filter ((flags & juce::FileBrowserComponent::canSelectFiles) != 0 ? pattern : juce::String(),
                  (flags & juce::FileBrowserComponent::canSelectDirectories) != 0 ? "*" : juce::String(), {}),
          browser (flags, start, &filter, nullptr)
    {
    }
    juce::WildcardFileFilter filter;
    juce::FileBrowserComponent browser;
};

class ChooserWindow : private ChooserParts,
                      public juce::FileChooserDialogBox,
                      private juce::KeyListener,
                      private juce::ComponentListener
{
public:
    ChooserWindow (const juce::String& title, const juce::File& start, const juce::String& pattern, int flags)
        : ChooserParts (start, pattern, flags), juce::FileChooserDialogBox (
                                                    title, {}, browser, false,
                                                    browser.findColour (juce::AlertWindow::backgroundColourId))
    {
        centreWithDefaultSize (nullptr);
        keepTypedName();
        cancelFromTheEditors();
    }

    // The browser and its boxes outlive this part of the window.
    ~ChooserWindow() override
    {
        for (auto* child : browser.getChildren())
        {
            child->removeKeyListener (this);
            child->removeComponentListener (this);
            for (auto* part : child->getChildren())
                if (auto* pathText = dynamic_cast<juce::Label*> (part))
                    pathText->onEditorShow = nullptr;
        }
    }

    // A window manager's close request is its Cancel, which hides it: its
    // modal state ends with 0.
    void userTriedToCloseWindow() override
    {
        if (!CloseRequest::passOnFromBlocked (*this))
            setVisible (false);
    }

    juce::Array<juce::File> chosenFiles() const
    {
        juce::Array<juce::File> files;
        for (int i = 0; i < browser.getNumSelectedFiles(); ++i)
            files.add (browser.getSelectedFile (i));
        return files;
    }

private:
    // Escape cancels the chooser wherever its keyboard is. The "file:" box
    // and the path box's editor take Escape for themselves and end there,
    // before the window's Cancel shortcut could see it: they hear it first.
    void cancelFromTheEditors()
    {
        for (auto* child : browser.getChildren())
        {
            if (auto* fileBox = dynamic_cast<juce::TextEditor*> (child))
                fileBox->addKeyListener (this);
            if (auto* pathBox = dynamic_cast<juce::ComboBox*> (child))
            {
                // The box makes its text field anew whenever its place or
                // colours change.
                pathBox->addComponentListener (this);
                componentChildrenChanged (*pathBox);
            }
        }
    }

    void componentChildrenChanged (juce::Component& pathBox) override
    {
        for (auto* part : pathBox.getChildren())
            if (auto* pathText = dynamic_cast<juce::Label*> (part))
                pathText->onEditorShow = [this, pathText]
                {
                    if (auto* editor = pathText->getCurrentTextEditor())
                        editor->addKeyListener (this);
                };
    }

    bool keyPressed (const juce::KeyPress& key, juce::Component*) override
    {
        if (key != juce::KeyPress::escapeKey)
            return false;
        exitModalState (0);
        return true;
    }

    // JUCE writes the list's highlighted row back into the "file:" box
    // whenever the box loses the keyboard, the click on Open included, so a
    // typed name gave way to the highlighted file. The box follows the list
    // only when the keyboard goes to the list; Open takes what it says.
    void keepTypedName()
    {
        auto* list = dynamic_cast<juce::Component*> (browser.getDisplayComponent());
        for (auto* child : browser.getChildren())
            if (auto* fileBox = dynamic_cast<juce::TextEditor*> (child))
                fileBox->onFocusLost = [this, list]
                {
                    auto* focused = juce::Component::getCurrentlyFocusedComponent();
                    if (list != nullptr && focused != nullptr && (focused == list || list->isParentOf (focused)))
                        browser.selectionChanged();
                };
    }
};
} // namespace

void AlertDialogService::raiseChooser (const juce::String& title, const juce::File& start, const juce::String& pattern,
                                       int flags, std::function<void (const juce::Array<juce::File>&)> chosen)
{
    auto window = std::make_unique<ChooserWindow> (juce::translate (title), start, pattern,
                                                   juce::FileBrowserComponent::openMode | flags);
    auto& box = *window;
    raise (std::move (window),
           [chosen = std::move (chosen), &box] (int result)
           {
               if (chosen)
                   chosen (result != 0 ? box.chosenFiles() : juce::Array<juce::File>());
           },
           {});
}

void AlertDialogService::chooseFileToOpen (const juce::String& title, const juce::File& start,
                                           const juce::String& pattern, std::function<void (const juce::File&)> chosen)
{
    raiseChooser (title, start, pattern, juce::FileBrowserComponent::canSelectFiles,
                  [chosen = std::move (chosen)] (const juce::Array<juce::File>& files)
                  {
                      if (chosen)
                          chosen (files.isEmpty() ? juce::File() : files.getFirst());
                  });
}

void AlertDialogService::chooseFilesToOpen (const juce::File& start, const juce::String& pattern,
                                            std::function<void (const juce::Array<juce::File>&)> chosen)
{
    raiseChooser ({}, start, pattern,
                  juce::FileBrowserComponent::canSelectFiles | juce::FileBrowserComponent::canSelectMultipleItems,
                  std::move (chosen));
}

void AlertDialogService::chooseFolder (const juce::File& start, std::function<void (const juce::File&)> chosen)
{
    raiseChooser ({}, start, {}, juce::FileBrowserComponent::canSelectDirectories,
                  [chosen = std::move (chosen)] (const juce::Array<juce::File>& files)
                  {
                      if (chosen)
                          chosen (files.isEmpty() ? juce::File() : files.getFirst());
                  });
}
