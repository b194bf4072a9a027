#pragma once

#include "device/records/FirmwareFileLoader.h"
#include "settings/SettingServices.h"
#include "shell/ConnectionScreens.h"
#include "widgets/PopupMenuLookAndFeel.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"

// The look of the firmware file's chooser: its box drawn from the browse
// field's picture with a white arrow, the dark drop-down list with the gold
// highlight, and the folder picture as its browse button.
class FileChooseLookAndFeel : public PopupMenuLookAndFeel
{
public:
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    juce::Font getPopupMenuFont() override;
    int getDefaultMenuBarHeight() override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;
    juce::Button* createFilenameComponentBrowseButton (const juce::String& text) override;
    void layoutFilenameComponent (juce::FilenameComponent&, juce::ComboBox* filenameBox,
                                  juce::Button* browseButton) override;
};

// The path box of the firmware file with its drop-down list of the last
// path and a browse button. The browse button opens the dialog service's
// ".bin" chooser at the folder the page started in.
class CustomFilenameComponent : public juce::FilenameComponent
{
public:
    explicit CustomFilenameComponent (DialogService& dialogs);

    juce::File getLocationToBrowse() override;
    void lookAndFeelChanged() override;

    // The browse button of the current look.
    juce::Button* getBrowseButton() const;
    // What a click on the browse button does.
    void browse();
    // The browser gave the path the box holds already: JUCE tells no change
    // then, but the user may have replaced the file.
    std::function<void()> onChosenAgain;

private:
    DialogService& dialogs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomFilenameComponent)
};

// The Update Firmware page's controls. The user picks a ".bin" file, which
// is read once off the message thread, and sees the version its header
// records as soon as the header is read; Update hands the path over, with
// what that read found, a moment after the click, to the starter its owner
// set (which asks the cautions). A click before the read has ended waits for
// it, and the page says so. The file's contents are judged by the update
// itself, once the unit has restarted in its update mode. A file written
// since it was read is told, and read again to show what it holds now.
// Message thread only.
class UpdateFirmwareContent : public juce::Component,
                              public juce::Button::Listener,
                              public juce::FilenameComponentListener
{
public:
    // The hand-over waits this long after the click.
    static constexpr int confirmationDelayMs = 200;

    // `clock` runs the delay before the first question and hands over what
    // `read` found of a chosen file.
    UpdateFirmwareContent (DialogService& dialogs, LinkLauncher& links, Scheduler& clock,
                           FirmwareFileLoader::WatchedRead read = FirmwareFileLoader::readFirmwareFileWatched);
    ~UpdateFirmwareContent() override;

    // Called once per click on Update with the file to flash and what the
    // page's read of it found; set by the owner before the page is shown.
    using UpdateStart = std::function<void (const juce::File& file, std::shared_ptr<const FirmwareRead> read)>;
    void setUpdateStart (UpdateStart start) { updateStart = std::move (start); }

    void filenameComponentChanged (juce::FilenameComponent*) override;
    void buttonClicked (juce::Button*) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    juce::ImageButton& getUpdateButton() noexcept { return updateButton; }
    CustomFilenameComponent& getFileChooser() noexcept { return fileChooser; }
    LauncherLinkButton& getDownloadLink() noexcept { return downloadLink; }
    juce::Label& getVersionLabel() noexcept { return versionLabel; }
    // Says that a click waits for the file's read.
    juce::Label& getStatusLabel() noexcept { return statusLabel; }
    // The text it shows then, translated.
    static juce::String stillCheckingText();
    FirmwareFileLoader& getLoader() noexcept { return loader; }

private:
    // The chooser's path: its box text resolved against the working folder.
    juce::File chosenPath() const;
    static bool isFirmwareFileName (const juce::File& file);
    void showWrongPath();
    // A folder, a pipe, or a file too short for a header.
    void showNoFirmwareFile();
    // No version, no Update, no click waiting.
    void forgetShown();
    // Update and the version wait for the read of `path`.
    void readChosen (const juce::File& path);
    // The header of `path` read, the rest still on its way.
    void showVersion (const juce::File& path, const FirmwareFileHeader& header);
    void showRead (const juce::File& path, std::shared_ptr<const FirmwareRead> read);
    // A click on Update for `path`, whose read has ended.
    void goOnWithUpdate (const juce::File& path);

    // The chooser draws with it, so it is declared before the chooser.
    FileChooseLookAndFeel fileLookAndFeel;
    ZDAlertWindowLookAndFeel alertLookAndFeel;
    juce::ImageButton updateButton;
    CustomFilenameComponent fileChooser;
    LauncherLinkButton downloadLink;
    juce::Label versionLabel;
    juce::Label statusLabel;

    DialogService& dialogs;
    UpdateStart updateStart;
    std::unique_ptr<SchedulerTimer> confirmationDelay;
    // Its results come after the page has gone never.
    FirmwareFileLoader loader;
    // The file being read, while its read counts.
    juce::File readingFile;
    // The file whose version the label shows, and what its read found (none
    // while the rest of it is read).
    juce::File shownFile;
    std::shared_ptr<const FirmwareRead> shownRead;
    // Update was clicked before the read ended: the click goes on with it.
    bool clickWaiting = false;
    // The path and read taken at the click; later choices do not change them.
    juce::File confirmedFile;
    std::shared_ptr<const FirmwareRead> confirmedRead;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateFirmwareContent)
};

// The Update Firmware page: its content in a viewport.
class UpdateFirmware : public juce::Component
{
public:
    UpdateFirmware (DialogService& dialogs, LinkLauncher& links, Scheduler& clock,
                    FirmwareFileLoader::WatchedRead read = FirmwareFileLoader::readFirmwareFileWatched);
    ~UpdateFirmware() override;
    void resized() override;

    void setUpdateStart (UpdateFirmwareContent::UpdateStart start) { content->setUpdateStart (std::move (start)); }
    UpdateFirmwareContent& getContent() noexcept { return *content; }
    juce::Viewport& getViewport() noexcept { return viewport; }

private:
    juce::Viewport viewport;
    // Shown by the viewport, deleted here before it.
    UpdateFirmwareContent* content = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateFirmware)
};
