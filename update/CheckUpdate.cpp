/*
 * Runs the update query and, when it finishes with `done`, finds the newest release above the
 * program's version in the stored records. Unless the "donotShowUpdateTips" setting is non-zero,
 * it offers that release in a dialog. `finish` passes the query's result code to `onCheckFinished`
 * either at once or after the dialog is answered.
 */
#include "update/CheckUpdate.h"

#include "constants/AppConstants.h"

CheckUpdate::CheckUpdate (VersionsManager& v, DialogService& d, LinkLauncher& l, UpdateService service)
    : versions (v), dialogs (d), launcher (l), check (v, std::move (service))
{
    check.onResult = [this] (int result) { checkUpdateFinishedWithResult (result); };
}

void CheckUpdate::checkUpdateFinishedWithResult (int result)
{
    // Any result other than `done` skips the version scan and is reported at once.
    if (result != UpdateResult::done)
    {
        finish (result);
        return;
    }

    // The first record of the greatest version names it; the last of them
    // gives the page.
    const SoftwareInfo* newest = nullptr;
    // Starts from the program's own version, so only strictly higher records can become `newest`.
    auto newestValue = versionToInt (UpdateIds::appVersion);
    juce::String address;
    for (const auto* record : versions.getRecords())
    {
        const auto value = versionToInt (record->version);
        // For example, records with versions 2, 3a and 3b over app version 1 make 3a `newest`.
        // Then `address` takes 3a's URL and is overwritten by 3b's, because it is equal.
        if (value > newestValue)
        {
            newest = record;
            newestValue = value;
        }
        if (newest != nullptr && value == newestValue)
            address = record->fileURL;
    }
    // A missing setting reads as "0", which means the tip is shown.
    const bool suppressed = atoiClamped (readUpdateSetting (AppConstants::donotShowUpdateTips, "0")) != 0;
    if (newest == nullptr || suppressed)
    {
        finish (result);
        return;
    }

    const auto message =
        juce::translate ("New software version (V") + newest->version + juce::translate (") detected. Download now?");
    dialogs.askQuestion ("Software Update", message, "Download Now", alertLookAndFeel,
                         [self = juce::Component::SafePointer<CheckUpdate> (this), address, result] (int answer)
                         {
                             if (self == nullptr)
                                 return;
                             // Answer 1 is the "Download Now" button. Any other answer only
                             // finishes.
                             if (answer == 1)
                                 self->launcher.open (address);
                             self->finish (result);
                         });
}

void CheckUpdate::finish (int result)
{
    if (onCheckFinished)
        onCheckFinished (result);
}
