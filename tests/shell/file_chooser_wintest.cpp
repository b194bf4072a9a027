// The program's file chooser (JUCE's own dialog, whatever the system
// offers) driven with the mouse: the chosen files are given once the
// chooser has left the screen, so a window the answer opens never has the
// chooser behind it.
#include "shell/DialogService.h"
#include "support/ScreenPixels.h"
#include "support/ScreenSetting.h"
#include "support/TestSupport.h"
#include "support/WindowStacking.h"
#include "support/WindowSupport.h"
#include "widgets/DefaultLookAndFeel.h"
#include "widgets/InterfaceFont.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

namespace
{
// The chooser's dialog when it is on screen.
juce::FileChooserDialogBox* chooserOnScreen()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (desktop.getComponent (i));
            box != nullptr && box->isVisible())
            return box;
    return nullptr;
}

// The list box has taken the row: a click there reaches it. The reading
// thread counts an entry before the list box hears of it, and a click on a
// row the box does not have yet lands nowhere.
bool listBoxHasRow (const juce::FileListComponent& list, int row)
{
    return list.getRowContainingPosition (1, list.getRowPosition (row, true).getCentreY()) == row;
}

// The list shows the folder's `rows` entries, as a user sees them: its
// reading has ended and the list box has taken every entry.
bool listShows (const juce::FileListComponent& list, int rows)
{
    const auto& contents = list.directoryContentsList;
    return !contents.isStillLoading() && contents.getNumFiles() == rows &&
           (rows == 0 || listBoxHasRow (list, rows - 1));
}

// The choosers the program asks for: one file (the firmware choosers),
// several files (patch and IR import) and one folder (patch export).
enum class ChooserKind
{
    oneFile,
    files,
    folder
};

// A chooser of that kind on the screen, driven as a user drives it: clicks
// and keys through its window. What it chose arrives as a list, empty for
// nothing.
class ChooserDriver
{
public:
    ChooserDriver (ChooserKind kind, const juce::File& start) : start (start)
    {
        auto answer = [this] (const juce::Array<juce::File>& files)
        {
            answered = true;
            chosen = files;
        };
        auto one = [answer] (const juce::File& file)
        { answer (file == juce::File() ? juce::Array<juce::File>() : juce::Array<juce::File> (file)); };
        switch (kind)
        {
        case ChooserKind::oneFile:
            dialogs.chooseFileToOpen ({}, start, "*.bin", one);
            break;
        case ChooserKind::files:
            dialogs.chooseFilesToOpen (start, "*.bin", answer);
            break;
        case ChooserKind::folder:
            dialogs.chooseFolder (start, one);
            break;
        }
    }

    // The chooser is up with its list showing the folder's `rows` entries
    // and holds the keyboard. Started at a file, the list highlights that
    // file once it has read the folder: until then the highlight can still
    // move under a click.
    bool shows (int rows)
    {
        if (!testsupport::pumpUntil ([] { return chooserOnScreen() != nullptr; }))
            return false;
        box = chooserOnScreen();
        browser = testsupport::findChildOfKind<juce::FileBrowserComponent> (*box);
        list = testsupport::findChildOfKind<juce::FileListComponent> (*box);
        if (browser == nullptr || list == nullptr)
            return false;
        for (auto* child : browser->getChildren())
            if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
                fileBox = editor;
        if (fileBox == nullptr)
            return false;
        return testsupport::pumpUntil (
            [this, rows]
            {
                return listShows (*list, rows) && (start.isDirectory() || list->getSelectedFile() == start) &&
                       box->getPeer() != nullptr && box->getPeer()->isFocused();
            });
    }

    bool click (juce::Component& target, juce::Point<int> local)
    {
        return testsupport::PeerMouse (*box).click (target.localPointToGlobal (local));
    }
    // A click on the file's row, once the list shows it.
    bool clickRow (const juce::File& file)
    {
        int row = -1;
        const auto shown = [&]
        {
            row = -1;
            for (int i = 0; i < list->directoryContentsList.getNumFiles(); ++i)
                if (list->directoryContentsList.getFile (i) == file)
                    row = i;
            return row >= 0 && listBoxHasRow (*list, row);
        };
        return testsupport::pumpUntil (shown) && click (*list, list->getRowPosition (row, true).getCentre());
    }
    bool clickButton (const juce::String& text)
    {
        juce::TextButton* found = nullptr;
        std::function<void (juce::Component&)> look = [&] (juce::Component& c)
        {
            if (auto* b = dynamic_cast<juce::TextButton*> (&c); b != nullptr && b->getButtonText() == text)
                found = b;
            for (auto* child : c.getChildren())
                look (*child);
        };
        look (*box);
        return found != nullptr && click (*found, found->getLocalBounds().getCentre());
    }
    // A click into the "file:" box, all its text selected, then the name
    // typed over it, key by key to whatever holds the keyboard.
    void typeIntoBox (const juce::String& text)
    {
        click (*fileBox, fileBox->getLocalBounds().getCentre());
        auto* peer = box->getPeer();
        peer->handleKeyPress (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0));
        for (auto c : text)
            peer->handleKeyPress (juce::KeyPress ((int)c, {}, c));
        testsupport::pumpMessages (50);
    }
    bool answers()
    {
        return testsupport::pumpUntil ([this] { return answered; });
    }

    const juce::File start;
    AlertDialogService dialogs;
    bool answered = false;
    juce::Array<juce::File> chosen;
    juce::FileChooserDialogBox* box = nullptr;
    juce::FileBrowserComponent* browser = nullptr;
    juce::FileListComponent* list = nullptr;
    juce::TextEditor* fileBox = nullptr;
};

// The files as paths from `root`, "|" between them.
std::string pathsBelow (const juce::File& root, const juce::Array<juce::File>& files)
{
    juce::StringArray paths;
    for (const auto& file : files)
        paths.add (file.getRelativePathFrom (root));
    return paths.joinIntoString ("|").toStdString();
}

// Files and folders for the choosers, below `root`.
void makeChooserFiles (const juce::File& root)
{
    for (auto* name : {"firmware/other_model.bin", "firmware/this_model.bin", "firmware/newer/this_model.bin",
                       "elsewhere/this_model.bin"})
        ASSERT_TRUE (root.getChildFile (name).create());
    for (auto* name : {"export/old", "export/new"})
        ASSERT_TRUE (root.getChildFile (name).createDirectory());
}

} // namespace

TEST (FileChooser, TheChosenFilesArriveOnceTheChooserHasClosed)
{
    testsupport::StandaloneForX standalone;
    testsupport::ScopedTempHome home;
    const auto folder = home.folder.getChildFile ("patches");
    ASSERT_TRUE (folder.createDirectory());
    const auto patchFile = folder.getChildFile ("a.prst");
    ASSERT_TRUE (patchFile.create());

    AlertDialogService dialogs;
    bool answered = false, chooserShownAtAnswer = false;
    juce::Array<juce::File> chosen;
    dialogs.chooseFilesToOpen (folder, "*.prst",
                               [&] (const juce::Array<juce::File>& files)
                               {
                                   answered = true;
                                   chosen = files;
                                   chooserShownAtAnswer = chooserOnScreen() != nullptr;
                               });
    ASSERT_TRUE (testsupport::pumpUntil ([] { return chooserOnScreen() != nullptr; }));
    auto& box = *chooserOnScreen();
    auto* list = testsupport::findChildOfKind<juce::FileListComponent> (box);
    ASSERT_NE (list, nullptr);
    ASSERT_TRUE (testsupport::pumpUntil ([list] { return listShows (*list, 1); }));

    // A double click on the file's row chooses it.
    const auto row = list->localPointToGlobal (list->getRowPosition (0, true).getCentre());
    ASSERT_TRUE (testsupport::PeerMouse (box).doubleClick (row));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return answered; }));
    EXPECT_FALSE (chooserShownAtAnswer);
    EXPECT_EQ (chosen, juce::Array<juce::File> (patchFile));
    EXPECT_EQ (chooserOnScreen(), nullptr);
}

// The firmware page's chooser in Chinese: its title and JUCE's own texts in
// it (the button, the file caption, the folders) are translated.
TEST (FileChooser, TheFirmwareChooserIsTitledAndSpeaksTheInterfaceLanguage)
{
    testsupport::StandaloneForX standalone;
    const testsupport::ScopedSourceResources resources;
    const auto face = InterfaceFont::open();
    const auto look = DefaultLookAndFeel::install (face);
    testsupport::ScopedTempHome home;
    for (float rate : {1.0f, 1.2f})
    {
        testsupport::ScaleAndLanguage setting (rate);
        const bool chinese = rate > 1.0f;
        AlertDialogService dialogs;
        bool answered = false;
        dialogs.chooseFileToOpen ("Choose a new file", home.folder, "*.bin",
                                  [&] (const juce::File&) { answered = true; });
        ASSERT_TRUE (testsupport::pumpUntil ([] { return chooserOnScreen() != nullptr; }));
        auto& box = *chooserOnScreen();
        testsupport::pumpMessages (200);

        auto* browser = testsupport::findChildOfKind<juce::FileBrowserComponent> (box);
        ASSERT_NE (browser, nullptr);
        juce::String fileCaption;
        for (auto* child : browser->getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                fileCaption = label->getText();
        juce::StringArray buttons;
        std::function<void (juce::Component&)> collect = [&] (juce::Component& c)
        {
            if (auto* b = dynamic_cast<juce::TextButton*> (&c))
                buttons.add (b->getButtonText());
            for (auto* child : c.getChildren())
                collect (*child);
        };
        collect (box);

        const auto zh = [] (const char* text) { return juce::String::fromUTF8 (text); };
        EXPECT_EQ (box.getName(), chinese ? zh (u8"选择新文件") : "Choose a new file");
        EXPECT_EQ (fileCaption, chinese ? zh (u8"文件：") : "file:");
        for (auto [english, translated] : {std::pair{"Open", u8"打开"}, std::pair{"Cancel", u8"取消"}})
            EXPECT_TRUE (buttons.contains (chinese ? zh (translated) : english)) << buttons.joinIntoString ("|");
        testsupport::savePng (testsupport::screenAround (box),
                              testsupport::artifactPicture ("shell", "firmware_chooser" + setting.suffix));

        box.exitModalState (0);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return answered; }));
    }
}

// Alerts and choosers share one queue: a chooser asked for while a warning
// is up waits for it, and a warning raised while the chooser is up waits
// for the chooser; each shows in the order asked.
TEST (FileChooser, ChoosersAndAlertsTakeTurnsInTheOrderAsked)
{
    testsupport::StandaloneForX standalone;
    testsupport::ScopedTempHome home;
    juce::LookAndFeel_V4 look;
    AlertDialogService dialogs;
    juce::StringArray answered;
    dialogs.showAlert ("WARNING", "first", {{"OK", 1}}, look, [&] (int) { answered.add ("first"); });
    dialogs.chooseFolder (home.folder, [&] (const juce::File&) { answered.add ("chooser"); });
    dialogs.showAlert ("WARNING", "second", {{"OK", 1}}, look, [&] (int) { answered.add ("second"); });
    testsupport::pumpMessages (50);
    ASSERT_NE (dialogs.shownAlert(), nullptr);
    EXPECT_EQ (chooserOnScreen(), nullptr);

    dialogs.shownAlert()->exitModalState (1);
    ASSERT_TRUE (testsupport::pumpUntil ([] { return chooserOnScreen() != nullptr; }));
    EXPECT_EQ (dialogs.shownAlert(), nullptr);
    // Raised while the chooser is up: it waits too.
    dialogs.showWarning ("WARNING", "third", look);
    testsupport::pumpMessages (50);
    EXPECT_EQ (dialogs.shownAlert(), nullptr);

    chooserOnScreen()->exitModalState (0);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialogs.shownAlert() != nullptr; }));
    EXPECT_EQ (chooserOnScreen(), nullptr);
    EXPECT_EQ (answered, juce::StringArray ({"first", "chooser"}));
    dialogs.shownAlert()->exitModalState (1);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return answered.size() == 3; }));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialogs.shownAlert() != nullptr; }));
    dialogs.shownAlert()->exitModalState (1);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialogs.shownAlert() == nullptr; }));
    EXPECT_EQ (answered, juce::StringArray ({"first", "chooser", "second"}));
}

// What the "file:" box says when Open is clicked is what is chosen. JUCE
// writes the highlighted row back into the box whenever the box loses the
// keyboard, as it does to the click on Open: a firmware chooser opened at
// the last file (highlighted) chose that file over the name typed.
TEST (FileChooser, OpenChoosesWhatTheFileBoxSays)
{
    testsupport::StandaloneForX standalone;
    testsupport::ScopedTempHome home;
    const auto& root = home.folder;
    makeChooserFiles (root);
    struct Case
    {
        const char* name;
        ChooserKind kind;
        // Below the root; the chooser's start, and the row clicked (none: the
        // start's own row stays highlighted).
        const char* start;
        const char* highlight;
        // Typed into the box (nothing: untouched); a leading "/" names a path
        // from the root, typed in full.
        const char* typed;
        // A row clicked after typing, which the box then follows (none: no click).
        const char* clickedAfter;
        // Paths from the root, "|" between them.
        const char* expected;
    };
    const Case cases[] = {
        {"firmware_typed_name", ChooserKind::oneFile, "firmware/other_model.bin", "", "this_model.bin", "",
         "firmware/this_model.bin"},
        {"firmware_typed_path_below", ChooserKind::oneFile, "firmware/other_model.bin", "", "newer/this_model.bin", "",
         "firmware/newer/this_model.bin"},
        {"firmware_typed_full_path", ChooserKind::oneFile, "firmware/other_model.bin", "", "/elsewhere/this_model.bin",
         "", "elsewhere/this_model.bin"},
        {"firmware_untouched", ChooserKind::oneFile, "firmware/other_model.bin", "", "", "",
         "firmware/other_model.bin"},
        {"firmware_typed_then_row_clicked", ChooserKind::oneFile, "firmware/other_model.bin", "", "this_model.bin",
         "firmware/other_model.bin", "firmware/other_model.bin"},
        {"folder_typed_name", ChooserKind::folder, "export", "export/old", "new", "", "export/new"},
        {"folder_untouched", ChooserKind::folder, "export", "export/old", "", "", "export/old"},
        // Its box takes no typing: it lists the highlighted rows.
        {"files_typed_name", ChooserKind::files, "firmware", "firmware/other_model.bin", "this_model.bin", "",
         "firmware/other_model.bin"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ChooserDriver chooser (c.kind, root.getChildFile (c.start));
        ASSERT_TRUE (chooser.shows (c.kind == ChooserKind::folder ? 2 : 3));
        if (*c.highlight != 0)
        {
            ASSERT_TRUE (chooser.clickRow (root.getChildFile (c.highlight)));
        }
        else
        {
            ASSERT_TRUE (testsupport::pumpUntil (
                [&] { return chooser.list->getSelectedFile() == root.getChildFile (c.start); }));
        }
        const juce::String typed =
            juce::String (c.typed).startsWith ("/") ? root.getFullPathName() + c.typed : juce::String (c.typed);
        if (typed.isNotEmpty())
        {
            const auto before = chooser.fileBox->getText();
            chooser.typeIntoBox (typed);
            ASSERT_TRUE (chooser.fileBox->hasKeyboardFocus (false));
            EXPECT_EQ (chooser.fileBox->getText(), chooser.fileBox->isReadOnly() ? before : typed);
        }
        if (*c.clickedAfter != 0)
        {
            ASSERT_TRUE (chooser.clickRow (root.getChildFile (c.clickedAfter)));
            EXPECT_EQ (chooser.fileBox->getText(), root.getChildFile (c.clickedAfter).getFileName());
        }
        testsupport::savePng (testsupport::settledScreenPixels (chooser.box->getScreenBounds()),
                              testsupport::artifactPicture ("shell", juce::String ("chooser_") + c.name));

        ASSERT_TRUE (chooser.clickButton ("Open"));
        ASSERT_TRUE (chooser.answers());
        EXPECT_EQ (pathsBelow (root, chooser.chosen), c.expected);
    }
}

// Cancelled, by its button or by Escape wherever the chooser's keyboard is
// (the list, the "file:" box, the path box's editor), a chooser with a row
// highlighted hands nothing over.
TEST (FileChooser, CancelHandsNothingOver)
{
    testsupport::StandaloneForX standalone;
    testsupport::ScopedTempHome home;
    const auto& root = home.folder;
    makeChooserFiles (root);
    struct Case
    {
        const char* name;
        ChooserKind kind;
        const char* start;
        const char* highlight;
    };
    const Case cases[] = {
        {"one file", ChooserKind::oneFile, "firmware/other_model.bin", "firmware/other_model.bin"},
        {"several files", ChooserKind::files, "firmware", "firmware/other_model.bin"},
        {"folder", ChooserKind::folder, "export", "export/old"},
    };
    enum class Way
    {
        cancelButton,
        escapeOnTheList,
        escapeInTheFileBox,
        escapeInThePathBox
    };
    const std::pair<Way, const char*> ways[] = {{Way::cancelButton, "Cancel"},
                                                {Way::escapeOnTheList, "Escape on the list"},
                                                {Way::escapeInTheFileBox, "Escape in the file box"},
                                                {Way::escapeInThePathBox, "Escape in the path box"}};
    for (const auto& c : cases)
        for (const auto& [way, wayName] : ways)
        {
            SCOPED_TRACE (juce::String (c.name) + ", " + wayName);
            ChooserDriver chooser (c.kind, root.getChildFile (c.start));
            ASSERT_TRUE (chooser.shows (c.kind == ChooserKind::folder ? 2 : 3));
            ASSERT_TRUE (chooser.clickRow (root.getChildFile (c.highlight)));
            ASSERT_EQ (chooser.list->getSelectedFile(), root.getChildFile (c.highlight));
            switch (way)
            {
            case Way::cancelButton:
                ASSERT_TRUE (chooser.clickButton ("Cancel"));
                break;
            case Way::escapeOnTheList:
                testsupport::pressKey (XK_Escape);
                break;
            case Way::escapeInTheFileBox:
                ASSERT_TRUE (chooser.click (*chooser.fileBox, chooser.fileBox->getLocalBounds().getCentre()));
                ASSERT_TRUE (testsupport::pumpUntil ([&] { return chooser.fileBox->hasKeyboardFocus (false); }));
                testsupport::pressKey (XK_Escape);
                break;
            case Way::escapeInThePathBox:
            {
                auto* pathBox = testsupport::findChildOfKind<juce::ComboBox> (*chooser.browser);
                ASSERT_NE (pathBox, nullptr);
                // The box makes its text field anew whenever its place or
                // colours change: looked up again after each wait.
                const auto pathLabel = [pathBox] { return testsupport::findChildOfKind<juce::Label> (*pathBox); };
                ASSERT_NE (pathLabel(), nullptr);
                ASSERT_TRUE (chooser.click (*pathLabel(), pathLabel()->getLocalBounds().getCentre()));
                ASSERT_TRUE (testsupport::pumpUntil (
                    [&]
                    {
                        auto* label = pathLabel();
                        auto* editor = label != nullptr ? label->getCurrentTextEditor() : nullptr;
                        return editor != nullptr && editor->hasKeyboardFocus (false);
                    }));
                testsupport::pressKey (XK_Escape);
                break;
            }
            }
            ASSERT_TRUE (chooser.answers());
            EXPECT_EQ (pathsBelow (root, chooser.chosen), "");
            EXPECT_EQ (chooserOnScreen(), nullptr);
        }
}
