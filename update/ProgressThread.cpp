/*
 * A JUCE ThreadWithProgressWindow whose background thread only polls atomics written by
 * showProgress and mirrors them into the bar and status text every 40 ms. The bar spins while
 * total is 0. When the thread finishes, it posts whether the user cancelled to onEnded, then
 * deletes itself; its destructor detaches it from the slot.
 */
#include "update/ProgressThread.h"

#include "shell/UncoveredArea.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"

// Arguments: title, a progress bar, a cancel button, 10000 ms to wait for the thread when
// cancelling, the cancel text, and no component to centre on.
ProgressThread::ProgressThread (std::function<void (bool)> ended, juce::LookAndFeel& alertLook)
    : ThreadWithProgressWindow (juce::translate ("Firmware Update"), true, true, 10000, juce::translate ("Cancel"),
                                nullptr),
      onEnded (std::move (ended))
{
    showStatus (statusText());
    auto* window = getAlertWindow();
    UncoveredArea::watch (*window);
    window->setColour (juce::AlertWindow::backgroundColourId, juce::Colour (ZDAlertWindowLookAndFeel::alertBackground));
    window->setLookAndFeel (&alertLook);
}

ProgressThread::~ProgressThread()
{
    if (slot != nullptr)
        slot->windowGone (this);
    stopThread (10000);
    // The look-and-feel is reset because alertLook belongs to the caller.
    getAlertWindow()->setLookAndFeel (nullptr);
}

void ProgressThread::showProgress (int sent, int all, float share) noexcept
{
    current = sent;
    total = all;
    fraction = share;
}

juce::String ProgressThread::statusText() { return juce::translate ("Do not shut down when updating"); }

juce::String ProgressThread::statusText (int sent, int all)
{
    return statusText() + "  \n" + juce::String (sent) + "/" + juce::String (all);
}

void ProgressThread::showStatus (const juce::String& text)
{
    {
        const juce::ScopedLock lock (statusLock);
        // An unchanged text is not sent to the window again. setStatusMessage is called outside
        // the lock.
        if (status == text)
            return;
        status = text;
    }
    setStatusMessage (text);
}

juce::String ProgressThread::getStatusText() const
{
    const juce::ScopedLock lock (statusLock);
    return status;
}

void ProgressThread::run()
{
    // -1 gives the spinning bar until total is known.
    setProgress (-1.0);
    while (total.load() == 0)
    {
        if (threadShouldExit())
            return;
        wait (40);
    }
    while (!threadShouldExit())
    {
        setProgress (juce::jlimit (0.0, 1.0, (double)fraction.load()));
        showStatus (statusText (current.load(), total.load()));
        wait (40);
    }
}

void ProgressThread::threadComplete (bool userPressedCancel)
{
    if (onEnded)
        juce::MessageManager::callAsync ([ended = onEnded, userPressedCancel] { ended (userPressedCancel); });
    delete this;
}
