#pragma once

#include "shell/DialogService.h"
#include "update/model/FirmwareUpdateFlow.h"

// The firmware file's chooser and the two cautions before an update, as
// every entrance to the update asks them. Answers that come after it has
// gone are dropped. Message thread only.
class FirmwareChoice
{
public:
    FirmwareChoice (DialogService& dialogs, juce::LookAndFeel& alertLook);

    // Asks the cautions one after the other ("Continue" or "Cancel");
    // `confirmed` runs once both were answered with Continue.
    void confirm (std::function<void()> confirmed);

    struct Handlers
    {
        // The chooser was closed without a file.
        std::function<void()> cancelled;
        // Asked before the file is judged: false ends the choice there.
        std::function<bool()> goOn;
        // The path is no regular file (FirmwareUpdateFlow::judgeChoice).
        std::function<void()> refused;
        // A file that may be sent, with the stamp of what it held when it
        // was chosen (none when it could not be read then); it is kept as
        // the next chooser's start.
        std::function<void (const juce::File&, const std::optional<FirmwareFileStamp>&)> chosen;
    };
    // The ".bin" chooser, at the firmware file chosen last.
    void choose (Handlers handlers);

private:
    void ask (FirmwareUpdateFlow::Confirmation confirmation, std::function<void()> confirmed);

    DialogService& dialogs;
    juce::LookAndFeel& alertLook;

    JUCE_DECLARE_WEAK_REFERENCEABLE (FirmwareChoice)
    JUCE_DECLARE_NON_COPYABLE (FirmwareChoice)
};
