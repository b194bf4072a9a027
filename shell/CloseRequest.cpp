#include "shell/CloseRequest.h"

#include "shell/NativeWindows.h"

namespace
{
// Closes the open menus as Escape does, choosing nothing; true when one was
// open. JUCE's call also counts a menu closed already and not yet deleted:
// one that was open stopped waiting for its answer as it closed.
bool closeMenus()
{
    auto& modal = *juce::ModalComponentManager::getInstance();
    const int waiting = modal.getNumModalComponents();
    return juce::PopupMenu::dismissAllActiveMenus() && modal.getNumModalComponents() < waiting;
}
} // namespace

bool CloseRequest::passOnFromBlocked (juce::Component& window)
{
    // The window it was opened over stays as it was, unanswered.
    if (closeMenus())
        return true;
    if (!window.isCurrentlyBlockedByAnotherModalComponent())
        return false;
    const auto waiting = NativeWindows::waitingWindows();
    // Its answer may delete it: nothing of it is used after.
    if (auto* front = waiting.getLast(); front != nullptr && front != &window)
        front->userTriedToCloseWindow();
    return true;
}
