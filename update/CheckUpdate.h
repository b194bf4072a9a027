#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "shell/DialogService.h"
#include "shell/LinkLauncher.h"
#include "update/model/UpdateCheck.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"

// The update checker the main component holds. When the query has stored a
// fresh answer it offers the newest software release above the program's
// own ("Software Update"), unless the update settings say "donotShowUpdateTips";
// "Download Now" opens that release's page. The finish callback always gets the
// result code, after the prompt when there is one.
class CheckUpdate : public juce::Component
{
public:
    CheckUpdate (VersionsManager& versions, DialogService& dialogs, LinkLauncher& launcher, UpdateService service);

    void start() { check.start(); }
    void setCheckFinished (std::function<void (int)> finished) { onCheckFinished = std::move (finished); }

private:
    void checkUpdateFinishedWithResult (int result);
    void finish (int result);

    VersionsManager& versions;
    DialogService& dialogs;
    LinkLauncher& launcher;
    ZDAlertWindowLookAndFeel alertLookAndFeel;
    UpdateCheck check;
    std::function<void (int)> onCheckFinished;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CheckUpdate)
};
