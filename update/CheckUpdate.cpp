#include "update/CheckUpdate.h"

CheckUpdateThread::CheckUpdateThread (Listener& l) : juce::Thread ("CheckUpdateThread"), listener (l) {}

CheckUpdateThread::~CheckUpdateThread() { stopThread (2000); }

void CheckUpdateThread::run()
{
    // No service is asked yet: nothing to report.
}

CheckUpdate::CheckUpdate() : thread (*this) {}

CheckUpdate::~CheckUpdate() { thread.stopThread (2000); }

void CheckUpdate::start() { thread.startThread(); }

void CheckUpdate::updateQueryFinished (int result)
{
    if (result != querySucceeded && resultCallback)
        resultCallback (result);
}
