#include "shell/ModalStacking.h"

ModalStacking::ModalStacking (std::function<juce::uint32()> clock)
    : now (std::move (clock)), stacking ([this] { restack(); })
{
}

void ModalStacking::restack()
{
    // What the program knows comes first: while no window waits and none of
    // its windows has gone, the restacking (another program's window moved)
    // asks nothing of the server.
    const auto waiting = NativeWindows::waitingWindows();
    const auto ours = NativeWindows::shownWindows();
    const bool oneWent = std::any_of (
        shown.begin(), shown.end(), [&] (const auto& w) { return w == nullptr || !ours.contains (w.getComponent()); });
    shown.clearQuick();
    for (auto* window : ours)
        shown.add (window);
    if (waiting.isEmpty() && !oneWent)
        return;
    const auto order = stacking.order();
    // The keyboard goes back to the window that was blocked (the topmost
    // waiting one, or else the topmost window left), as JUCE gives it back
    // when an alert is answered: without a manager the server hands it to
    // nobody when the window that held it goes.
    auto* blocked = !waiting.isEmpty() ? waiting.getLast() : order.isEmpty() ? nullptr : order.getLast();
    if (oneWent && blocked != nullptr && stacking.keyboardNowhere())
        if (auto* peer = blocked->getPeer())
        {
            peer->toFront (true);
            peer->grabFocus();
        }
    if (waiting.isEmpty())
        return;
    // The waiting windows keep their order, and every window that belongs
    // to none (the main window) is below them all. An answered alert, on
    // the screen until its answer runs, belongs to its window and is let be.
    bool inPlace = true;
    int lastRank = -1, lowestWaiting = -1, highestFree = -1;
    for (int i = 0; i < order.size(); ++i)
    {
        if (const int rank = waiting.indexOf (order[i]); rank >= 0)
        {
            inPlace = inPlace && rank > lastRank;
            lastRank = rank;
            if (lowestWaiting < 0)
                lowestWaiting = i;
        }
        else if (!stacking.hasOwner (*order[i]))
        {
            highestFree = i;
        }
    }
    inPlace = inPlace && highestFree < lowestWaiting;

    // The keyboard leaves a blocked window for the topmost waiting one.
    auto* keyboard = stacking.withKeyboard (order);
    const bool keyboardBlocked = keyboard != nullptr && keyboard != waiting.getLast();

    if (inPlace && !keyboardBlocked)
        return;
    const auto time = now();
    if (time - secondStart >= 1000)
    {
        secondStart = time;
        corrections = 0;
    }
    if (++corrections <= maxCorrectionsPerSecond)
        stacking.raise (waiting, keyboardBlocked);
}
