#include "update/ProgressThread.h"

#include "widgets/ZDAlertWindowLookAndFeel.h"

ProgressThread::ProgressThread (juce::Component& o, juce::LookAndFeel& alertLook)
    : ThreadWithProgressWindow ("Firmware Update", true, true, 10000, juce::translate ("Cancel"), nullptr), owner (&o)
{
    auto* window = getAlertWindow();
    window->setColour (juce::AlertWindow::backgroundColourId, juce::Colour (ZDAlertWindowLookAndFeel::alertBackground));
    window->setLookAndFeel (&alertLook);
}

ProgressThread::~ProgressThread()
{
    if (slot != nullptr)
        slot->windowGone (this);
    stopThread (10000);
    getAlertWindow()->setLookAndFeel (nullptr);
}

void ProgressThread::run()
{
    while (!threadShouldExit())
    {
        setProgress (juce::jlimit (0.0, 1.0, (double)fraction.load()));
        wait (40);
    }
}

void ProgressThread::threadComplete (bool userPressedCancel)
{
    if (auto* o = owner.getComponent())
        o->postCommandMessage (userPressedCancel ? MSG_PROGRESS_CANCELLED : MSG_PROGRESS_FINISHED);
    delete this;
}
