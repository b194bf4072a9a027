#pragma once

#include "device/engine/Request.h"

#include <functional>
#include <memory>
#include <vector>

class Scheduler;
class SchedulerTimer;

// Requests sent one by one at a fixed spacing on the device link's clock,
// in the order added; the first goes out one spacing after it is added.
class PacedRequests
{
public:
    static constexpr int spacingMs = 20;

    PacedRequests (Scheduler& clock, std::function<void (const Request&)> send);
    ~PacedRequests();

    void add (const Request& request);
    int pending() const noexcept { return (int)queue.size(); }

private:
    void sendNext();

    std::function<void (const Request&)> send;
    std::unique_ptr<SchedulerTimer> timer;
    std::vector<Request> queue;
};
