/*
 * Queues requests and hands them to the send callback one per timer tick. The timer runs only
 * while requests wait, so an add to an empty queue restarts the full spacing.
 */
#include "chain/model/PacedRequests.h"

#include "device/transport/Scheduler.h"

PacedRequests::PacedRequests (Scheduler& clock, std::function<void (const Request&)> sender)
    : send (std::move (sender)), timer (clock.createTimer ([this] { sendNext(); }))
{
}

PacedRequests::~PacedRequests() { timer->stopTimer(); }

void PacedRequests::add (const Request& request)
{
    queue.push_back (request);
    if (!timer->isTimerRunning())
        timer->startTimer (spacingMs);
}

void PacedRequests::sendNext()
{
    if (queue.empty())
        return timer->stopTimer();
    const auto next = queue.front();
    queue.erase (queue.begin());
    if (queue.empty())
        timer->stopTimer();
    if (send)
        send (next);
}
