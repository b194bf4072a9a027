#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <vector>

// A table-driven state machine. A cell without an action ignores its event;
// otherwise the state changes first and the action runs after the lock is
// released, so an action may fire further events.
class machine
{
public:
    using Action = void (*) (void* owner, void* data);

    struct Cell
    {
        int nextState = 0;
        Action action = nullptr;
    };

    machine (int numStates, int numEvents, void* owner);

    void addTransition (int state, int event, int nextState, Action action);
    void fireEvent (int event, void* data = nullptr);
    int getCurrentState() const noexcept { return currentState.load(); }

protected:
    const int numStates;
    const int numEvents;
    std::vector<Cell> cells;
    std::atomic<int> currentState{0};
    juce::SpinLock lock;
    void* const owner;
};
