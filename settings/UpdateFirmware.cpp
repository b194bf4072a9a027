/*
 * Implements the firmware update page from four parts: a look for the file chooser, a filename box
 * whose browse button goes through the app's dialog service, the content with its chooser, labels,
 * link and Update button, and a viewport that wraps it. Choosing a file runs
 * filenameComponentChanged, which clears the shown state, sorts the file by name and type, and
 * hands a firmware-named regular file to the loader. The loader reports the header first, through
 * showVersion, and the finished read afterwards, through showRead. A click on Update checks the
 * path again, waits while that read runs, and otherwise goOnWithUpdate starts a short timer whose
 * callback passes the confirmed file and read to the starter the owner set. readingFile,
 * shownFile, shownRead and clickWaiting carry the state between these steps.
 */
#include "settings/UpdateFirmware.h"

#include "constants/AppConstants.h"
#include "constants/AppSettings.h"
#include "constants/ConstVar.h"
#include "constants/RegularFile.h"
#include "constants/SupportLinks.h"
#include "device/records/FirmwareFile.h"
#include "widgets/PictureLoader.h"
#include "widgets/WindowButtons.h"

namespace
{
juce::Font plainFont (float designHeight)
{
    // The height is clamped to 0.1–10000, so a zero or very large scale rate still gives a usable
    // font height.
    return juce::Font (juce::jlimit (0.1f, 10000.0f, designHeight * scaleRate()));
}
} // namespace

//==============================================================================
juce::Font FileChooseLookAndFeel::getTextButtonFont (juce::TextButton&, int) { return plainFont (12); }

juce::Font FileChooseLookAndFeel::getPopupMenuFont() { return plainFont (10); }

int FileChooseLookAndFeel::getDefaultMenuBarHeight() { return 200; }

void FileChooseLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                          juce::ComboBox&)
{
    g.drawImage (loadPicture ("Background/" + juce::translate ("popup_combobox_bg_browse.png")),
                 juce::Rectangle<float> (0.0f, 0.0f, (float)width, (float)height),
                 juce::RectanglePlacement::stretchToFit);

    const float r = scaleRate();
    // half uses integer division: a box 25 pixels high gives half = 12.
    const float w = (float)width, h = (float)height, half = (float)(height / 2);
    g.setColour (juce::Colour (0xffffffff));
    // The separator at x = w − h marks off a square of side h at the right end for the arrow.
    g.drawLine (w - h, 6.0f * r, w - h, h - 6.0f * r, r);
    juce::Path arrow;
    // This is a downward triangle. With w 489, h 28 and r 1, the separator is at x 461, the top
    // edge runs from x 466 to x 484 at y 9, and the tip is at (475, 19).
    arrow.addTriangle (w - h + 5.0f * r, half - 5.0f * r, w - h + half, half + 5.0f * r, w - 5.0f * r, half - 5.0f * r);
    g.fillPath (arrow);
}

juce::Font FileChooseLookAndFeel::getComboBoxFont (juce::ComboBox&) { return plainFont (12); }

void FileChooseLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const float r = scaleRate();
    const int w = box.getWidth(), h = box.getHeight();
    // The label stops short of the arrow square by another 10r. With w 489, h 28 and r 1, it is
    // 451 wide and 26 high.
    label.setBounds ((int)r, (int)r, (int)((float)(w - h) - 10.0f * r), (int)((float)h - 2.0f * r));
    label.setFont (getComboBoxFont (box));
}

juce::Font FileChooseLookAndFeel::getLabelFont (juce::Label&) { return plainFont (12); }

juce::Button* FileChooseLookAndFeel::createFilenameComponentBrowseButton (const juce::String&)
{
    auto* button = new juce::ImageButton();
    const auto none = juce::Colours::transparentBlack;
    const juce::String base ("settings_update_btn_file");
    // The button shows the normal image at 0.8 opacity and the hover and pressed images at full
    // opacity, with no overlay colours.
    button->setImages (true, true, true, loadButtonImageNormal (base), 0.8f, none, loadButtonImageHovering (base), 1.0f,
                       none, loadButtonImageClick (base), 1.0f, none, 0.0f);
    return button;
}

void FileChooseLookAndFeel::layoutFilenameComponent (juce::FilenameComponent& chooser, juce::ComboBox* box,
                                                     juce::Button* browseButton)
{
    const int w = chooser.getWidth();
    // A chooser 28 high gives a side of 22.4. With width 489, the box is 456 wide and 22 high, and
    // the button is a 22-pixel square at x 466.
    const float side = 0.8f * (float)chooser.getHeight();
    if (box != nullptr)
        box->setBounds (0, 0, (int)((float)w - side - 10.0f), (int)side);
    if (browseButton != nullptr)
        browseButton->setBounds ((int)((float)w - side), 0, (int)side, (int)side);
}

//==============================================================================
CustomFilenameComponent::CustomFilenameComponent (DialogService& d)
    : juce::FilenameComponent ("File", juce::File(), true, false, false, "*.bin", {},
                               juce::translate ("Choose a .bin file to open it")),
      dialogs (d)
{
    // The base class made its button before this class existed.
    lookAndFeelChanged();
}

juce::Button* CustomFilenameComponent::getBrowseButton() const
{
    // Returns the first child that is a Button, or nullptr when the current look has made none.
    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child))
            return button;
    return nullptr;
}

void CustomFilenameComponent::lookAndFeelChanged()
{
    juce::FilenameComponent::lookAndFeelChanged();
    // The program's chooser, not JUCE's own.
    if (auto* button = getBrowseButton())
    {
        // This runs after the base class has done its own handling, so whatever button the current
        // look has made gets this onClick.
        button->onClick = [this] { browse(); };
        leaveTheKeyboardOnClick (*button);
    }
}

juce::File CustomFilenameComponent::getLocationToBrowse()
{
    // The location is the CurrentDir setting, which the content's constructor points at the
    // firmware folder the page starts in.
    return storedLocationOrDocuments (AppConstants::CurrentDir);
}

void CustomFilenameComponent::browse()
{
    // The dialog can answer after this component has gone. The SafePointer then reads null, and
    // the answer is dropped.
    juce::Component::SafePointer<CustomFilenameComponent> self (this);
    dialogs.chooseFileToOpen ("Choose a new file", getLocationToBrowse(), "*.bin",
                              [self] (const juce::File& file)
                              {
                                  if (self == nullptr || file == juce::File())
                                      return;
                                  // Picking the same path again would not notify the listeners
                                  // through setCurrentFile. onChosenAgain, when set, lets the page
                                  // read the file again instead.
                                  if (file == self->getCurrentFile() && self->onChosenAgain)
                                      self->onChosenAgain();
                                  else
                                      self->setCurrentFile (file, true);
                              });
}

//==============================================================================
UpdateFirmwareContent::UpdateFirmwareContent (DialogService& d, LinkLauncher& links, Scheduler& clock,
                                              FirmwareFileLoader::WatchedRead read)
    : fileChooser (d), downloadLink (juce::translate ("Don't have a new firmware yet? To download >"),
                                     SupportLinks::firmwarePage, links),
      dialogs (d), loader (clock, std::move (read))
{
    // Both labels get the same font, alignment, colour and read-only setting.
    for (auto* label : {&versionLabel, &statusLabel})
    {
        label->setFont (plainFont (12));
        label->setJustificationType (juce::Justification::centredLeft);
        label->setEditable (false, false);
        label->setColour (juce::Label::textColourId, juce::Colour (0xffd3d3d3));
        addAndMakeVisible (label);
    }

    downloadLink.setColour (juce::HyperlinkButton::textColourId, juce::Colour (0xffe19f11));
    downloadLink.setJustificationType (juce::Justification::centredRight);
    addAndMakeVisible (downloadLink);

    updateButton.setName ("update");
    addAndMakeVisible (updateButton);
    updateButton.addListener (this);
    leaveTheKeyboardOnClick (updateButton);
    // Update stays disabled until showVersion has a header to show.
    updateButton.setEnabled (false);
    setButtonImages (updateButton, juce::translate ("settings_btn_Update_nor"));

    const auto start = storedLocationOrDocuments (AppConstants::FirmwareDir);
    addAndMakeVisible (fileChooser);
    fileChooser.addListener (this);
    fileChooser.onChosenAgain = [this] { filenameComponentChanged (&fileChooser); };
    fileChooser.setRecentlyUsedFilenames (juce::StringArray (start.getFullPathName()));
    // Writing the start folder into CurrentDir makes the browse dialog open there.
    writeAppSetting (AppConstants::CurrentDir, start.getFullPathName());
    fileChooser.setLookAndFeel (&fileLookAndFeel);

    // The timer fires once: it stops itself, then passes the file and read saved at the click.
    // Nothing is handed over if no starter has been set.
    confirmationDelay = clock.createTimer (
        [this]
        {
            confirmationDelay->stopTimer();
            if (updateStart)
                updateStart (confirmedFile, confirmedRead);
        });
}

UpdateFirmwareContent::~UpdateFirmwareContent()
{
    // The timer goes first, because its callback uses this object. The chooser's hook, listener
    // and look are then undone while the chooser still exists.
    confirmationDelay = nullptr;
    fileChooser.onChosenAgain = nullptr;
    fileChooser.removeListener (this);
    fileChooser.setLookAndFeel (nullptr);
}

juce::File UpdateFirmwareContent::chosenPath() const { return fileChooser.getCurrentFile(); }

bool UpdateFirmwareContent::isFirmwareFileName (const juce::File& file)
{
    // Case matters: "x.BIN" is no firmware file of the unit's.
    const auto path = file.getFullPathName();
    // The dot has to come after the last '/'. "/a/fw.bin" passes. "/a.bin/fw" fails, because its
    // dot at 2 is before the slash at 6. A name with no dot gives -1 and fails.
    const int dot = path.lastIndexOfChar ('.');
    return dot > path.lastIndexOfChar ('/') && path.substring (dot) == ".bin";
}

void UpdateFirmwareContent::showWrongPath()
{
    dialogs.showAlert ("Firmware Update", "Wrong file path", {{"OK", 1}}, alertLookAndFeel, nullptr);
}

void UpdateFirmwareContent::showNoFirmwareFile()
{
    dialogs.showAlert ("Firmware Update", "Wrong firmware file or damaged firmware file. Please reselect.", {{"OK", 1}},
                       alertLookAndFeel, nullptr);
}

void UpdateFirmwareContent::filenameComponentChanged (juce::FilenameComponent*)
{
    const auto path = chosenPath();
    // An empty or missing path returns here, before anything is stored or any read is dropped.
    if (path.getFullPathName().isEmpty() || !path.exists())
    {
        showWrongPath();
        return;
    }
    // The chosen path becomes the only recent entry and is stored under FirmwareDir, which the
    // next page's start folder reads.
    fileChooser.setRecentlyUsedFilenames (juce::StringArray (path.getFullPathName()));
    writeAppSetting (AppConstants::FirmwareDir, path.getFullPathName());

    // Anything but a ".bin" file with a version takes Update away again, so
    // that a file chosen earlier is never flashed under another one's name.
    // A folder, a pipe or a device (never opened to wait on it) or a file
    // too short for a header is no firmware whatever its name, and the user
    // learns why; another name alone is passed over. The last file's read,
    // if still under way, no longer counts.
    loader.drop();
    forgetShown();
    // For example, a regular file "fw.bin" is read. A folder named "fw.bin" gets the alert. A
    // regular "notes.txt" gets no message, and Update stays off. A folder "x" gets the alert.
    const bool named = isFirmwareFileName (path);
    if (named && isRegularFile (path))
        readChosen (path);
    else if (named || !isRegularFile (path))
        showNoFirmwareFile();
}

juce::String UpdateFirmwareContent::stillCheckingText()
{
    return juce::translate ("The file is still being checked. The update goes on once the check is done.");
}

void UpdateFirmwareContent::forgetShown()
{
    // Clearing readingFile means a click no longer waits on any earlier read.
    readingFile = juce::File();
    shownFile = juce::File();
    shownRead = nullptr;
    clickWaiting = false;
    updateButton.setEnabled (false);
    versionLabel.setText ({}, juce::dontSendNotification);
    statusLabel.setText ({}, juce::dontSendNotification);
}

void UpdateFirmwareContent::readChosen (const juce::File& path)
{
    // readingFile is set before the load starts, so a click during the read matches it. Both
    // callbacks capture path, so each result names the file it came from.
    readingFile = path;
    loader.load (
        path, [this, path] (std::shared_ptr<const FirmwareRead> read) { showRead (path, std::move (read)); },
        [this, path] (const FirmwareFileHeader& header) { showVersion (path, header); });
}

void UpdateFirmwareContent::showVersion (const juce::File& path, const FirmwareFileHeader& header)
{
    // Update is enabled as soon as the header is known, while shownRead is still empty. A click in
    // that window takes the waiting branch in buttonClicked.
    shownFile = path;
    updateButton.setEnabled (true);
    versionLabel.setText (juce::translate ("The selected file is firmware V") + header.versionText(),
                          juce::dontSendNotification);
}

void UpdateFirmwareContent::showRead (const juce::File& path, std::shared_ptr<const FirmwareRead> read)
{
    // clickWaiting is saved first, because forgetShown clears it.
    const bool clicked = clickWaiting;
    forgetShown();
    // After this alert the page stays cleared, and nothing is read again until the user chooses.
    if (read->problem == FirmwareFileProblem::changed)
    {
        // Written while it was read: there is no one version to show, and
        // the version shown from its header may no longer be what it holds.
        dialogs.showAlert ("Firmware Update",
                           "The firmware file has changed since it was chosen. Please choose it again.", {{"OK", 1}},
                           alertLookAndFeel, nullptr);
        return;
    }
    // A read with no header gets the damaged-file alert, and Update stays off.
    if (!read->header)
    {
        showNoFirmwareFile();
        return;
    }
    showVersion (path, *read->header);
    shownRead = std::move (read);
    // A click that waited carries on here without a second click.
    if (clicked)
        goOnWithUpdate (path);
}

void UpdateFirmwareContent::buttonClicked (juce::Button* button)
{
    if (button != &updateButton)
        return;
    const auto path = chosenPath();
    // The box may have changed since the last notification: the click looks again.
    if (path.getFullPathName().isEmpty() || !isRegularFile (path) || !isFirmwareFileName (path))
    {
        showWrongPath();
        return;
    }
    // Its version is shown, the rest is still read: the click waits for the
    // read, in sight.
    if (loader.isLoading() && path == readingFile)
    {
        clickWaiting = true;
        statusLabel.setText (stillCheckingText(), juce::dontSendNotification);
        return;
    }
    // A path typed without notification: the user chooses it.
    if (shownRead == nullptr || path != shownFile)
    {
        showNoFirmwareFile();
        return;
    }
    goOnWithUpdate (path);
}

void UpdateFirmwareContent::goOnWithUpdate (const juce::File& path)
{
    // Written since its version was shown: the user is told and sees what
    // it holds now before anything is sent.
    if (!shownRead->isStill (path))
    {
        dialogs.showAlert ("Firmware Update",
                           "The firmware file has changed since it was chosen. Check the version it holds now, then "
                           "click Update again.",
                           {{"OK", 1}}, alertLookAndFeel, nullptr);
        forgetShown();
        readChosen (path);
        return;
    }
    // Copies are taken here, so choices made during the delay do not change what is handed over.
    confirmedFile = path;
    confirmedRead = shownRead;
    confirmationDelay->startTimer (confirmationDelayMs);
}

void UpdateFirmwareContent::paint (juce::Graphics& g)
{
    const auto picture = loadPicture ("Background/" + juce::translate ("settings_update_bg.png"));
    // Without the picture, nothing is drawn.
    if (!picture.isValid())
        return;
    // The picture is drawn 537 scaled pixels wide at x 30, keeping its aspect ratio. At rate 1, a
    // 1074×400 picture is drawn 537×200.
    const float width = 537.0f * scaleRate();
    g.drawImage (picture, (int)(30.0f * scaleRate()), 0, (int)width,
                 (int)((float)picture.getHeight() / (float)picture.getWidth() * width), 0, 0, picture.getWidth(),
                 picture.getHeight());
}

void UpdateFirmwareContent::resized()
{
    fileChooser.setBounds (scaled (52), scaled (92), scaled (489), scaled (28));
    versionLabel.setBounds (scaled (52), scaled (120), scaled (150), scaled (15));
    statusLabel.setBounds (scaled (52), scaled (136), scaled (390), scaled (15));
    updateButton.setBounds (scaled (447), scaled (132), scaled (100), scaled (25));
    downloadLink.setBounds (scaled (280), scaled (170), scaled (270), scaled (18));
}

//==============================================================================
UpdateFirmware::UpdateFirmware (DialogService& dialogs, LinkLauncher& links, Scheduler& clock,
                                FirmwareFileLoader::WatchedRead read)
{
    // The viewport is told it may delete the content, but the destructor deletes it first.
    content = new UpdateFirmwareContent (dialogs, links, clock, std::move (read));
    viewport.setViewedComponent (content, true);
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffd9b776));
    addAndMakeVisible (viewport);
}

UpdateFirmware::~UpdateFirmware()
{
    // The content goes first; the viewport then finds nothing to delete.
    delete content;
}

void UpdateFirmware::resized()
{
    // The viewport is 18 pixels wider than the content and 10 shorter than the page. The content
    // is 627 scaled pixels high, so it scrolls when the page is shorter.
    viewport.setBounds (0, 0, scaled (567) + 18, getHeight() - 10);
    content->setBounds (0, 0, scaled (567), scaled (627));
}
