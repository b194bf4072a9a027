#include "shell/CloseRequest.h"

#include "shell/NativeWindows.h"

bool CloseRequest::passOnFromBlocked (juce::Component& window)
{
    if (!window.isCurrentlyBlockedByAnotherModalComponent())
        return false;
    juce::PopupMenu::dismissAllActiveMenus();
    if (!window.isCurrentlyBlockedByAnotherModalComponent())
        return false;
    const auto waiting = NativeWindows::waitingWindows();
    // Its answer may delete it: nothing of it is used after.
    if (auto* front = waiting.getLast(); front != nullptr && front != &window)
        front->userTriedToCloseWindow();
    return true;
}
