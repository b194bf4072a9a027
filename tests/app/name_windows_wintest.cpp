// The windows whose job is a name, opened on the program's main window
// against the simulated unit, and typed into through the X server as a user
// would, without a click on the field first: the keys land in the name
// field, and Return does what the window's default button does. The same
// tests run on a bare display and under a window manager (see
// tests/CMakeLists.txt).
#include "app/EditorWindows.h"
#include "ir/IRWindows.h"
#include "patches/PatchViewsTestAccess.h"
#include "shell/ShellRig.h"
#include "simunit/UnitCodes.h"
#include "support/ScreenPixels.h"
#include "support/ScreenSetting.h"
#include "support/WindowStacking.h"
#include "widgets/WidgetsTestAccess.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"

#include <X11/keysym.h>
#include <iostream>

namespace
{
constexpr int renamedSlot = 45, firstUserTemplate = TemplateNameTable::firstUserTemplate;

struct NameRig : shelltest::EditorScreenRig
{
    NameRig() { unit.ignoreRequest (simunit::code::irName); }
    ~NameRig()
    {
        controller().closeOpenWindows();
        testsupport::pumpMessages (5);
    }
};

// One window that asks for a name: how it opens, its field and default
// button, and the name it stores.
struct NameWindow
{
    const char* title;
    std::function<juce::Component*(NameRig&)> open;
    std::function<juce::Label&(juce::Component&)> field;
    std::function<juce::Button&(juce::Component&)> defaultButton;
    std::function<juce::String (NameRig&)> stored;
    // What its button asks before it stores, if anything.
    juce::String question;
};

// The field and button of "Edit Patch Name" and "Save Patch", one window.
juce::Label& inputNameField (juce::Component& w)
{
    return controls (dynamic_cast<InputNameWindow&> (w).getInputName()).nameLabel;
}
juce::Button& inputNameButton (juce::Component& w)
{
    return controls (dynamic_cast<InputNameWindow&> (w).getInputName()).okButton;
}

const std::vector<NameWindow>& nameWindows()
{
    static const std::vector<NameWindow> windows{
        {"IR Rename",
         [] (NameRig& rig) -> juce::Component*
         {
             const auto& irs = rig.main->getDevice().getIRs();
             rig.controller().irRenameRequested (UserIRAction::rename, renamedSlot, irs.getName (renamedSlot));
             return rig.findWindow<IRRenameWindow>();
         },
         [] (juce::Component& w) -> juce::Label&
         { return dynamic_cast<IRRenameWindow&> (w).getRename().getNameLabel(); },
         [] (juce::Component& w) -> juce::Button&
         { return dynamic_cast<IRRenameWindow&> (w).getRename().getSaveButton(); },
         [] (NameRig& rig) { return rig.main->getDevice().getIRs().getName (renamedSlot); },
         {}},
        {"Edit Patch Name",
         [] (NameRig& rig) -> juce::Component*
         {
             rig.controller().renamePreset();
             return rig.findWindow<InputNameWindow>();
         },
         inputNameField,
         inputNameButton,
         [] (NameRig& rig) { return rig.presets().getEditBuffer().getName(); },
         {}},
        {"Save Patch",
         [] (NameRig& rig) -> juce::Component*
         {
             // The replace question is answered OK.
             rig.dialogs.answers = {1};
             rig.controller().openNameWindow (TRANS ("Save Patch"));
             return rig.findWindow<InputNameWindow>();
         },
         inputNameField, inputNameButton,
         [] (NameRig& rig) { return rig.presets().findPatch (rig.presets().getCurrentPatch())->getName(); },
         "question Save Patch / There is an existing patch on "},
        {"Save Effect Chain Template",
         [] (NameRig& rig) -> juce::Component*
         {
             rig.controller().saveEffectChainTemplate();
             return rig.findWindow<SaveEffectSloatWindow>();
         },
         [] (juce::Component& w) -> juce::Label&
         { return controls (dynamic_cast<SaveEffectSloatWindow&> (w).getSaveEffectSloat()).nameLabel; },
         [] (juce::Component& w) -> juce::Button&
         { return controls (dynamic_cast<SaveEffectSloatWindow&> (w).getSaveEffectSloat()).okButton; },
         [] (NameRig& rig)
         { return rig.main->getDevice().getGlobals().getTemplateNames().getName (firstUserTemplate); },
         {}},
    };
    return windows;
}

bool stillOpen (juce::Component* window)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (desktop.getComponent (i) == window)
            return true;
    return false;
}

// Opens the window and waits, as a user would, until it shows on the screen
// with the server's keyboard in it.
juce::Component* openAndWait (NameRig& rig, const NameWindow& kind)
{
    auto* window = kind.open (rig);
    if (window == nullptr)
        return nullptr;
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return testsupport::hasKeyboardFocus (*window); }));
    EXPECT_TRUE (testsupport::paintedWhereTheServerHasIt (*window));
    testsupport::handleDisplayEvents();
    testsupport::pumpMessages (5);
    return window;
}

// The field's editor is open and holds the program's keyboard.
bool caretInField (juce::Label& field)
{
    auto* editor = field.getCurrentTextEditor();
    return editor != nullptr && editor->hasKeyboardFocus (false);
}

// The whole screen as the server shows it, kept with the application's
// pictures ("_openbox" added under a window manager).
void keepOpeningScreen (const juce::String& name, juce::Component& window)
{
    testsupport::paintPendingNow (window);
    EXPECT_TRUE (testsupport::paintedWhereTheServerHasIt (window)) << name;
    const auto area = juce::Desktop::getInstance().getDisplays().getTotalBounds (true);
    const juce::String suffix = testsupport::windowManagerRunning() ? "_openbox" : "";
    testsupport::savePng (testsupport::settledScreenPixels (area),
                          testsupport::artifactPicture ("app", "name_window_" + name + suffix));
}
} // namespace

// Each name window opens with the caret in its field: a name typed at once
// replaces the old one, and Return stores it as the default button does.
TEST (NameWindows, KeysTypedAtOnceLandInTheNameAndReturnStoresIt)
{
    for (const auto& kind : nameWindows())
    {
        SCOPED_TRACE (kind.title);
        NameRig rig;
        auto* window = openAndWait (rig, kind);
        ASSERT_NE (window, nullptr);
        auto& field = kind.field (*window);
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return caretInField (field); }));
        keepOpeningScreen (juce::String (kind.title).replace (" ", "_").toLowerCase(), *window);

        const juce::String typed ("Amber 7");
        ASSERT_TRUE (testsupport::typeText (typed));
        EXPECT_TRUE (testsupport::pumpUntil (
            [&]
            {
                auto* editor = field.getCurrentTextEditor();
                return editor != nullptr && editor->getText() == typed;
            }))
            << field.getText (true);
        EXPECT_NE (kind.stored (rig), typed);

        testsupport::pressKey (XK_Return);
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return kind.stored (rig) == typed; })) << kind.stored (rig);
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return !stillOpen (window); }));
        if (kind.question.isEmpty())
            EXPECT_TRUE (rig.dialogs.shown.isEmpty()) << rig.dialogs.shown.joinIntoString ("\n");
        else
            EXPECT_TRUE (rig.dialogs.shown.size() == 1 && rig.dialogs.shown[0].startsWith (kind.question))
                << rig.dialogs.shown.joinIntoString ("\n");
    }
}

// An emptied name and Return: what the default button gives for an empty
// name (nothing stored, the window stays), and the caret is back in the
// field for another try. Escape from the field still closes the window.
TEST (NameWindows, ReturnOnAnEmptyNameGivesWhatTheButtonGives)
{
    for (const auto& kind : nameWindows())
    {
        SCOPED_TRACE (kind.title);
        NameRig rig;
        auto* window = openAndWait (rig, kind);
        ASSERT_NE (window, nullptr);
        auto& field = kind.field (*window);
        const auto before = kind.stored (rig);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return caretInField (field); }));

        testsupport::pressKey (XK_BackSpace);
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return field.getText (true).isEmpty(); }));
        testsupport::pressKey (XK_Return);
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return field.getText().isEmpty(); }));
        testsupport::pumpMessages (10);
        EXPECT_TRUE (stillOpen (window));
        EXPECT_EQ (kind.stored (rig), before);
        EXPECT_TRUE (rig.dialogs.shown.isEmpty()) << rig.dialogs.shown.joinIntoString ("\n");

        // The button, clicked now, gives the same.
        kind.defaultButton (*window).triggerClick();
        testsupport::pumpMessages (10);
        EXPECT_TRUE (stillOpen (window));
        EXPECT_EQ (kind.stored (rig), before);
        EXPECT_TRUE (rig.dialogs.shown.isEmpty()) << rig.dialogs.shown.joinIntoString ("\n");

        EXPECT_TRUE (testsupport::pumpUntil ([&] { return caretInField (field); }));
        testsupport::pressKey (XK_Escape);
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return !stillOpen (window); }));
        EXPECT_EQ (kind.stored (rig), before);
    }
}

// With the caret in the field, a click on the window's default button is a
// click on it: the typed name is stored at the first click, and the title
// bar's close button closes the window at the first click.
TEST (NameWindows, TheFirstClickOnTheWindowsButtonsCounts)
{
    for (const auto& kind : nameWindows())
    {
        SCOPED_TRACE (kind.title);
        {
            NameRig rig;
            auto* window = openAndWait (rig, kind);
            ASSERT_NE (window, nullptr);
            auto& field = kind.field (*window);
            ASSERT_TRUE (testsupport::pumpUntil ([&] { return caretInField (field); }));
            const juce::String typed ("Teal 3");
            ASSERT_TRUE (testsupport::typeText (typed));
            ASSERT_TRUE (testsupport::pumpUntil (
                [&]
                {
                    auto* editor = field.getCurrentTextEditor();
                    return editor != nullptr && editor->getText() == typed;
                }));
            auto& button = kind.defaultButton (*window);
            ASSERT_TRUE (testsupport::clickAndSettle (button));
            EXPECT_TRUE (testsupport::pumpUntil ([&] { return kind.stored (rig) == typed; })) << kind.stored (rig);
            EXPECT_TRUE (testsupport::pumpUntil ([&] { return !stillOpen (window); }));
        }
        {
            NameRig rig;
            auto* window = openAndWait (rig, kind);
            ASSERT_NE (window, nullptr);
            const auto before = kind.stored (rig);
            ASSERT_TRUE (testsupport::pumpUntil ([&] { return caretInField (kind.field (*window)); }));
            auto* close = dynamic_cast<juce::DocumentWindow&> (*window).getCloseButton();
            ASSERT_NE (close, nullptr);
            ASSERT_TRUE (testsupport::clickAndSettle (*close));
            EXPECT_TRUE (testsupport::pumpUntil ([&] { return !stillOpen (window); }));
            EXPECT_EQ (kind.stored (rig), before);
        }
    }
}

namespace
{
// The slot picker of a window that stores a name in a slot it offers.
juce::Button* slotPickerOf (juce::Component& w)
{
    if (auto* save = dynamic_cast<InputNameWindow*> (&w))
        return &controls (save->getInputName()).targetPicker.getButton();
    if (auto* save = dynamic_cast<SaveEffectSloatWindow*> (&w))
        return &controls (save->getSaveEffectSloat()).targetPicker.getButton();
    return nullptr;
}

const NameWindow& nameWindowTitled (const juce::String& title)
{
    const auto& windows = nameWindows();
    return *std::find_if (windows.begin(), windows.end(), [&] (const NameWindow& w) { return title == w.title; });
}

// A popup menu shows: a passing window of the program.
bool menuShown()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c->isShowing() && c->getPeer() != nullptr)
            if ((c->getPeer()->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) != 0)
                return true;
    return false;
}

// Types `typed` into the window's field once the caret is there.
bool typeIntoField (juce::Label& field, const juce::String& typed)
{
    return testsupport::pumpUntil ([&] { return caretInField (field); }) && testsupport::typeText (typed) &&
           testsupport::pumpUntil (
               [&]
               {
                   auto* editor = field.getCurrentTextEditor();
                   return editor != nullptr && editor->getText() == typed;
               });
}
} // namespace

// A name typed, then a click on the slot picker: the edit ends and the
// picker opens its list, but nothing is stored and the window stays, with
// the name typed, until the user presses the window's button.
TEST (NameWindows, AClickOnTheSlotPickerAfterANameStoresNothing)
{
    // Each window on its own: one that closed is not touched again.
    for (const auto* title : {"Save Patch", "Save Effect Chain Template"})
        [&]
        {
            SCOPED_TRACE (title);
            const auto& kind = nameWindowTitled (title);
            NameRig rig;
            auto* window = openAndWait (rig, kind);
            ASSERT_NE (window, nullptr);
            auto& field = kind.field (*window);
            const auto before = kind.stored (rig);
            const juce::String typed ("Coral 5");
            ASSERT_TRUE (typeIntoField (field, typed));

            auto* picker = slotPickerOf (*window);
            ASSERT_NE (picker, nullptr);
            ASSERT_TRUE (testsupport::clickAndSettle (*picker));
            EXPECT_TRUE (testsupport::pumpUntil ([] { return menuShown(); }));
            testsupport::pumpMessages (20);
            EXPECT_EQ (kind.stored (rig), before);
            EXPECT_TRUE (rig.dialogs.shown.isEmpty()) << rig.dialogs.shown.joinIntoString ("\n");
            ASSERT_TRUE (stillOpen (window));
            EXPECT_EQ (field.getText (true), typed);

            // The list closed without a choice, the button stores the name.
            juce::PopupMenu::dismissAllActiveMenus();
            ASSERT_TRUE (testsupport::pumpUntil ([] { return !menuShown(); }));
            ASSERT_TRUE (stillOpen (window));
            kind.defaultButton (*window).triggerClick();
            EXPECT_TRUE (testsupport::pumpUntil ([&] { return kind.stored (rig) == typed; })) << kind.stored (rig);
        }();
}

// An alert raised over a name window while its name is edited. A window
// manager hands the keyboard to the window an alert belonged to as the
// alert goes, and the next alert shows a moment later: the desktop can then
// report that nothing has the keyboard while the name window holds the
// server's and the next alert already blocks it. The field leaves the
// keyboard to the alert, so the keys typed go to it and not into the name.
// Once it is answered, the caret is back in the field with the name.
TEST (NameWindows, AFieldUnderAnAlertLeavesItTheKeyboard)
{
    for (const auto& kind : nameWindows())
    {
        SCOPED_TRACE (kind.title);
        NameRig rig;
        auto* window = openAndWait (rig, kind);
        ASSERT_NE (window, nullptr);
        auto& field = kind.field (*window);
        auto* nameField = dynamic_cast<InputNameViewLabel*> (&field);
        ASSERT_NE (nameField, nullptr);
        const juce::String typed ("Slate 2");
        ASSERT_TRUE (typeIntoField (field, typed));

        ZDAlertWindowLookAndFeel look;
        AlertDialogService service;
        std::vector<int> answers;
        service.askQuestion ("WARNING", "Still waiting for its answer?", "Go On", look,
                             [&] (int answer) { answers.push_back (answer); });
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return service.shownAlert() != nullptr; }));
        auto& alert = *service.shownAlert();
        EXPECT_TRUE (testsupport::paintedWhereTheServerHasIt (alert));
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return testsupport::hasKeyboardFocus (alert); }));
        testsupport::handleDisplayEvents();
        testsupport::pumpMessages (20);

        // The manager's hand-over, and the report that comes before the
        // program has read it.
        window->getPeer()->grabFocus();
        juce::Component::unfocusAllComponents();
        InputNameViewLabelTestAccess::focusReported (*nameField, nullptr);
        EXPECT_FALSE (caretInField (field));

        EXPECT_TRUE (testsupport::pumpUntil ([&] { return testsupport::hasKeyboardFocus (alert); }));
        testsupport::pumpMessages (20);
        EXPECT_FALSE (caretInField (field));
        ASSERT_TRUE (testsupport::typeText ("x"));
        testsupport::pumpMessages (20);
        EXPECT_EQ (field.getText (true), typed);

        testsupport::pressKey (XK_Escape);
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return !answers.empty(); }));
        EXPECT_EQ (answers, std::vector<int>{0});
        EXPECT_TRUE (stillOpen (window));
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return caretInField (field); }));
        EXPECT_EQ (field.getText (true), typed);
    }
}

// What a press on `target` met: whether it could take one, the windows
// waiting for an answer and the program's windows, and where the server has
// its window.
juce::String pressTargetText (juce::Component& target)
{
    juce::String text;
    text << "enabled " << (int)target.isEnabled() << ", showing " << (int)target.isShowing() << ", modal";
    auto* modal = juce::ModalComponentManager::getInstance();
    for (int i = 0; i < modal->getNumModalComponents(); ++i)
        text << " [" << modal->getModalComponent (i)->getName() << "]";
    text << ", windows";
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        text << " [" << desktop.getComponent (i)->getName() << (desktop.getComponent (i)->isVisible() ? "" : " hidden")
             << "]";
    text << ", window on the server at " << testsupport::serverBounds (*target.getTopLevelComponent()).toString();
    return text;
}

// The toolbar's Save and rename buttons, as a user presses them (Save has
// the patch's settings read from the unit first), and the IR browser's
// rename: a name typed as soon as the window has the server's keyboard,
// without waiting for the caret, lands whole in the field, and Return
// stores it.
TEST (NameWindows, ANameTypedAsSoonAsTheWindowHasTheKeyboardLandsWhole)
{
    const auto pressOnToolbar = [] (NameRig& rig, const char* button)
    {
        auto* b = rig.view().getOperationBar().findButton (button);
        if (b == nullptr)
            return false;
        const auto clicked = testsupport::clickAndSettle (*b);
        if (clicked)
            return true;
        std::cerr << clicked.message() << "; the press on \"" << button << "\" met: " << pressTargetText (*b)
                  << std::endl;
        return false;
    };
    struct Road
    {
        const char* name;
        std::function<bool (NameRig&)> open;
        // The window that opened, its field and the name stored.
        size_t kind;
    };
    const auto& kinds = nameWindows();
    const Road roads[] = {
        {"toolbar Save", [&] (NameRig& rig) { return pressOnToolbar (rig, "save"); }, 2},
        {"toolbar rename", [&] (NameRig& rig) { return pressOnToolbar (rig, "rename"); }, 1},
        {"IR Rename", [&] (NameRig& rig) { return kinds[0].open (rig) != nullptr; }, 0},
    };
    for (const auto& road : roads)
    {
        SCOPED_TRACE (road.name);
        const auto& kind = kinds[road.kind];
        NameRig rig;
        rig.dialogs.answers = {1};
        // As a user sees it before pressing: under a busy window manager the
        // new window may not be mapped yet, or the last one's frame still
        // over it, and a click there is lost.
        ASSERT_TRUE (testsupport::paintedWhereTheServerHasIt (*rig.window));
        ASSERT_TRUE (road.open (rig));
        juce::Component* window = nullptr;
        ASSERT_TRUE (rig.runUntil (
            [&]
            {
                auto& desktop = juce::Desktop::getInstance();
                for (int i = 0; i < desktop.getNumComponents(); ++i)
                    if (desktop.getComponent (i)->getName() == kind.title)
                        window = desktop.getComponent (i);
                return window != nullptr;
            }));
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return testsupport::hasKeyboardFocus (*window); }));

        const juce::String typed ("Lead Tone");
        ASSERT_TRUE (testsupport::typeText (typed));
        auto& field = kind.field (*window);
        const bool landed = testsupport::pumpUntil (
            [&]
            {
                auto* editor = field.getCurrentTextEditor();
                return editor != nullptr && editor->getText() == typed;
            });
        ASSERT_TRUE (landed) << (field.getCurrentTextEditor() != nullptr ? field.getCurrentTextEditor()->getText()
                                                                         : field.getText());
        testsupport::pressKey (XK_Return);
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return kind.stored (rig) == typed; })) << kind.stored (rig);
    }
}

// The default button pressed while the field still edits the typed name (a
// click whose press never took the keyboard from the field: the window did
// not hold the server's yet) stores the name typed, as shown.
TEST (NameWindows, TheButtonStoresTheNameStillBeingTyped)
{
    for (const auto& kind : nameWindows())
    {
        SCOPED_TRACE (kind.title);
        NameRig rig;
        rig.dialogs.answers = {1};
        auto* window = openAndWait (rig, kind);
        ASSERT_NE (window, nullptr);
        auto& field = kind.field (*window);
        const juce::String typed ("Jade 4");
        ASSERT_TRUE (typeIntoField (field, typed));
        ASSERT_TRUE (caretInField (field));
        kind.defaultButton (*window).triggerClick();
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return kind.stored (rig) == typed; })) << kind.stored (rig);
    }
}
