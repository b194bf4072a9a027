/*
 * Wraps the dialog service for firmware updates. `ask` puts the confirmation's questions one after
 * another, `choose` runs the ".bin" file chooser and passes the outcome to the handlers, and
 * `read` hands the chosen file to the loader. Every dialog callback holds a WeakReference, so
 * answers that arrive after this object is destroyed are ignored.
 */
#include "update/FirmwareChoice.h"

#include "constants/AppConstants.h"
#include "constants/AppSettings.h"

FirmwareChoice::FirmwareChoice (DialogService& d, juce::LookAndFeel& look, Scheduler& owner,
                                FirmwareFileLoader::WatchedRead read)
    : dialogs (d), alertLook (look), loader (owner, std::move (read))
{
}

void FirmwareChoice::confirm (std::function<void()> confirmed)
{
    // Starts from a default-constructed confirmation, which decides the first question and how
    // many follow.
    ask (FirmwareUpdateFlow::Confirmation(), std::move (confirmed));
}

void FirmwareChoice::ask (FirmwareUpdateFlow::Confirmation confirmation, std::function<void()> confirmed)
{
    dialogs.askQuestion ("Firmware Update", confirmation.question(), "Continue", alertLook,
                         [self = juce::WeakReference<FirmwareChoice> (this), confirmation,
                          confirmed = std::move (confirmed)] (int result) mutable
                         {
                             if (self == nullptr)
                                 return;
                             // The confirmation turns the button result into one of three answers.
                             // `askNext` asks again with the same confirmation and callback, so
                             // `confirmed` runs at most once, after the last question.
                             switch (confirmation.answer (result))
                             {
                             case FirmwareUpdateFlow::Confirmation::Answer::askNext:
                                 self->ask (confirmation, std::move (confirmed));
                                 return;
                             case FirmwareUpdateFlow::Confirmation::Answer::confirmed:
                                 if (confirmed)
                                     confirmed();
                                 return;
                             case FirmwareUpdateFlow::Confirmation::Answer::declined:
                                 return;
                             }
                         });
}

void FirmwareChoice::choose (Handlers handlers)
{
    const auto start = storedLocationOrDocuments (AppConstants::FirmwareDir);
    dialogs.chooseFileToOpen (
        {}, start, "*.bin",
        [self = juce::WeakReference<FirmwareChoice> (this), handlers = std::move (handlers)] (const juce::File& file)
        {
            if (self == nullptr)
                return;
            // A default `juce::File` is how the chooser reports that it was closed without a
            // choice.
            if (file == juce::File())
            {
                if (handlers.cancelled)
                    handlers.cancelled();
                return;
            }
            // `goOn` is checked before the file is judged, and returning false ends silently
            // without any handler running.
            if (handlers.goOn && !handlers.goOn())
                return;
            // `judgeChoice` returning true means the file is refused.
            if (FirmwareUpdateFlow::judgeChoice (file))
            {
                if (handlers.refused)
                    handlers.refused();
                return;
            }
            // Only a file that is accepted is remembered as the chooser's next starting location.
            writeAppSetting (AppConstants::FirmwareDir, file.getFullPathName());
            if (handlers.chosen)
                handlers.chosen (file);
        });
}

void FirmwareChoice::read (const juce::File& file, std::function<void (std::shared_ptr<const FirmwareRead>)> done)
{
    // Passes the file and callback on to the loader, which owns the read.
    loader.load (file, std::move (done));
}
