/*
 * Shows a progress window whose own thread only polls the progress that other threads store
 * through reportProgress, and updates the bar from it. The constructor styles the window and the
 * destructor undoes that. The object owns itself: it deletes itself in threadComplete, and before
 * that it posts the time-out message to the owner unless it was cancelled.
 */
#include "shell/GetPresetsThread.h"

#include "shell/UncoveredArea.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"

// True and false give a bar and no cancel button; 10000 ms is how long stopping the thread may
// take.
GetPresetsThread::GetPresetsThread (juce::Component& o, const juce::String& title, const juce::String& text,
                                    juce::LookAndFeel& alertLook)
    : ThreadWithProgressWindow (title, true, false, 10000, {}, nullptr), owner (&o)
{
    auto* window = getAlertWindow();
    UncoveredArea::watch (*window);
    window->setColour (juce::AlertWindow::backgroundColourId, juce::Colour (ZDAlertWindowLookAndFeel::alertBackground));
    window->setLookAndFeel (&alertLook);
    if (text.isNotEmpty())
    {
        // The untranslated key is kept so setMessage compares keys, not translations.
        message = text;
        setStatusMessage (juce::translate (text));
    }
}

GetPresetsThread::~GetPresetsThread()
{
    // The slot is told first, so it stops pointing at this window before teardown goes on.
    if (slot != nullptr)
        slot->windowGone (this);
    // The base stops the thread; the window must not keep a look that may go first.
    stopThread (10000);
    getAlertWindow()->setLookAndFeel (nullptr);
}

juce::String GetPresetsThread::getTitle() const
{
    // getAlertWindow is not const, hence the cast; the title is the window's name.
    return const_cast<GetPresetsThread*> (this)->getAlertWindow()->getName();
}

double GetPresetsThread::currentProgress() const noexcept
{
    // A total of zero, whether none was reported yet or zero was reported, keeps the bar endless.
    if (total.load() == 0)
        return -1.0;
    // Clamped: 12 reported of 10 gives 1.2, shown as 1.
    return juce::jlimit (0.0, 1.0, (double)fraction.load());
}

void GetPresetsThread::run()
{
    setProgress (-1.0);
    while (!threadShouldExit())
    {
        setProgress (currentProgress());
        // The window repaints about every 100 ms; no need to spin faster.
        wait (40);
    }
}

void GetPresetsThread::reportProgress (int current, int newTotal)
{
    total = newTotal;
    fraction = newTotal != 0 ? (float)current / (float)newTotal : 0.0f;
}

void GetPresetsThread::setMessage (const juce::String& text)
{
    if (text == message)
        return;
    message = text;
    // The device link's texts are keys of the translation files.
    setStatusMessage (juce::translate (text));
}

void GetPresetsThread::threadComplete (bool userPressedCancel)
{
    if (!userPressedCancel)
        if (auto* o = owner.getComponent())
            o->postCommandMessage (MSG_TRANSFER_TIMEOUT);
    // Nothing may touch the object after this line.
    delete this;
}
