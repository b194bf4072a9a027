/*
 * Implements the table as one flat vector of states times events cells, one row per state.
 * addTransition fills it, and fireEvent reads it under the spin lock, calling the action only
 * after the lock is released.
 */
#include "device/transport/machine.h"

machine::machine (int states, int events, void* o)
    : numStates (states), numEvents (events), cells ((size_t)(states * events)), owner (o)
{
}

void machine::addTransition (int state, int event, int nextState, Action action)
{
    jassert (state >= 0 && state < numStates && event >= 0 && event < numEvents);
    // The row is the state and the column the event. With 4 events, state 2 and event 1 land in
    // cell 9.
    cells[(size_t)(state * numEvents + event)] = {nextState, action};
}

void machine::fireEvent (int event, void* data)
{
    Action action = nullptr;
    {
        const juce::SpinLock::ScopedLockType sl (lock);
        if (event < 0 || event >= numEvents)
            return;
        const auto& cell = cells[(size_t)(currentState.load() * numEvents + event)];
        if (cell.action == nullptr)
            return;
        currentState = cell.nextState;
        action = cell.action;
    }
    // Runs outside the lock, so the action may fire further events on this machine.
    action (owner, data);
}
