#pragma once

#include "support/ScreenPixels.h"
#include "support/TestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// The X server's own view of the program's windows, read on a connection of
// the test's: how they are stacked, which window each says it belongs to,
// which holds the keyboard. And a user's keys, sent through the server
// (XTest), so that a window manager sees them as it would a user's.
namespace testsupport
{
// Whether a window manager runs on the display.
bool windowManagerRunning();

// The windows' top-level windows (their frames under a window manager) are
// stacked in this order, the first lowest, with nothing of the list between.
// False when a window has no peer.
bool stackedInOrder (const std::vector<juce::Component*>& bottomFirst);
// The windows of the list, bottom first, as the server stacks them now, by
// their names: for a failure's message.
juce::String stackingText (const std::vector<juce::Component*>& windows);

// The window `window` says it is transient for, as a component of the
// program (null for none or another client's), and whether it says it is a
// dialog.
juce::Component* ownerOf (juce::Component& window);
bool isDialogType (juce::Component& window);

// The server's keyboard focus is in this window.
bool hasKeyboardFocus (juce::Component& window);

// The windows of a list the server's keyboard focus went into, in order,
// from the moment this is made: a window that has the keyboard for only a
// moment, before something hands it on, is seen too.
class KeyboardTrail
{
public:
    explicit KeyboardTrail (std::vector<juce::Component*> windows);
    ~KeyboardTrail();
    // Every window of the list the keyboard went into so far, by its name.
    juce::StringArray reached();

private:
    struct Watch;
    std::unique_ptr<Watch> watch;
    std::vector<juce::Component*> windows;
    juce::StringArray trail;
};

// Moves and resizes the window through the server behind the program's
// back, as a window manager does while it takes a window over; the program
// hears of it as it hears of a manager's changes.
void reconfigureOnDisplay (juce::Component& window, juce::Rectangle<int> screenBounds);

// Under a window manager, waits (running the message loop) until the
// manager has judged every request made so far for the window, the
// program's and other clients'; true at once on a display without one.
// False when it gave no answer in patientMs.
bool managerHasJudged (juce::Component& window);
// Where the window stands once a manager has judged what was asked of it
// (taking a new window over, it shows it for a while at a passing place
// and size: Openbox, 128 x 128 in the corner) and the program agrees with
// the server; none when that never came in patientMs.
std::optional<juce::Rectangle<int>> settledPlace (juce::Component& window);

// Another client moves and resizes the window in turn, as a tiling window
// manager does when it re-tiles: each step after its pause in real time,
// from a thread and a connection of its own, whatever the program is doing
// meanwhile. Under a window manager each step is a request the manager
// judges, as any other client's.
class OtherClientsResizes
{
public:
    struct Step
    {
        int pauseMs;
        juce::Rectangle<int> screenBounds;
    };
    OtherClientsResizes (juce::Component& window, std::vector<Step> steps);
    // Every step has reached the server and, under a window manager, the
    // manager has judged each or given no answer in patientMs.
    bool done() const noexcept { return state->finished; }
    // Under a window manager, it had judged every step when done.
    bool judged() const noexcept { return state->judged; }
    // How long the end waits for the client's thread.
    void setEndPatience (int ms) { thread->endPatienceMs = ms; }

private:
    struct State
    {
        std::atomic<bool> finished{false}, judged{false};
    };
    std::shared_ptr<State> state = std::make_shared<State>();
    std::unique_ptr<TestThread> thread;
    JUCE_DECLARE_NON_COPYABLE (OtherClientsResizes)
};

// A window manager of the test's own on a display without one: it holds
// the display's redirection (every other client's map and configure
// requests come to it) on a thread and a connection of its own, moves and
// resizes the window in turn as a tiling manager does, and answers the
// program's requests for that window as told; any other request is
// granted as asked. The display is given back when it goes.
class StandInManager
{
public:
    enum class Answer
    {
        grant,
        // Puts the window back at the last step's place and size, and says
        // so, as a tiling manager does.
        imposeAgain,
        // Changes nothing and says nothing.
        dropQuietly
    };
    StandInManager (juce::Component& window, std::vector<OtherClientsResizes::Step> steps, Answer answer);
    ~StandInManager();
    bool stepsDone() const noexcept { return state->stepsSent; }
    // The places and sizes the program has asked for the window so far.
    std::vector<juce::Rectangle<int>> requestsHeard() const;

private:
    struct State
    {
        std::atomic<bool> stepsSent{false}, stop{false};
        std::mutex lock;
        std::vector<juce::Rectangle<int>> requests;
    };
    std::shared_ptr<State> state = std::make_shared<State>();
    std::unique_ptr<TestThread> thread;
    JUCE_DECLARE_NON_COPYABLE (StandInManager)
};

// What the window tells a window manager of the sizes it allows, as the
// server holds it (0 where it tells nothing).
struct SizeHints
{
    int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
    // The size it asks for.
    int width = 0, height = 0;
    // The place it asks for, if any.
    std::optional<juce::Point<int>> place;
};
SizeHints sizeHintsOf (juce::Component& window);

// Gives the window the server's keyboard behind the program's back, as a
// window manager does: one still handing it to the window it takes for the
// active one.
void giveKeyboardOnDisplay (juce::Component& window);

// Raises the window's top-level window through the server behind the
// program's back, as a window manager or another program may.
void raiseOnDisplay (juce::Component& window);

// Where the server has the window now, on the screen (empty for none).
// Under a window manager on a busy machine JUCE can keep, for a while, a
// place it read while the manager was still taking the window over; the
// user sees, and clicks, the window where the server has it.
juce::Rectangle<int> serverBounds (juce::Component& window);
// A point of a component, on the screen where the server has its window.
juce::Point<int> serverPoint (juce::Component& component, juce::Point<int> local);
// Where the server has the window's top-level window (its frame under a
// window manager) on the screen (empty for none).
juce::Rectangle<int> frameBounds (juce::Component& window);

// The screen's work area as a window manager tells it (_NET_WORKAREA, of the
// first desktop: the screen without its panels), the whole screen on a
// display without one.
juce::Rectangle<int> workAreaOnDisplay();

// Asks the window manager to maximize the window, or to restore it, as a
// desktop's task bar or a window menu does (_NET_WM_STATE, both ways at
// once). False without a display or a window.
bool maximizeOnDisplay (juce::Component& window, bool maximized = true);

// A plain top-level window of another program: a connection of its own
// to the server, on which it is made and shown, and moved when asked. With
// a strut, a panel as a desktop's task bar is: a dock that keeps that many
// pixels at the top of the screen from other windows, which a window manager
// takes from the work area.
class OtherProgramsWindow
{
public:
    explicit OtherProgramsWindow (juce::Rectangle<int> screenBounds, int strutTop = 0);
    ~OtherProgramsWindow();
    void moveTo (juce::Point<int> screenPosition);
    // Takes the server's keyboard, as a user's click on it does under a
    // window manager; false when the server never gave it.
    bool takeKeyboard();

private:
    void* display = nullptr;
    unsigned long window = 0;
    JUCE_DECLARE_NON_COPYABLE (OtherProgramsWindow)
};

// The window shows its present paint where the server has it, soon.
bool paintedWhereTheServerHasIt (juce::Component& window);

// Presses and releases a key (an X keysym, such as XK_Escape).
void pressKey (unsigned long keysym);
// The same with a modifier (such as XK_Alt_L) held down.
void pressKeyWith (unsigned long modifierKeysym, unsigned long keysym);
// Only presses a key, or only lets it go.
void holdKey (unsigned long keysym, bool down);

// Asks the window to close as a window manager does (a desktop's Alt+F4, its
// close button): a WM_DELETE_WINDOW message of the WM_PROTOCOLS kind, sent
// to the window's own X window from this test's connection. False when the
// window has no peer or the display has no such atoms (a bare display,
// where no manager made them, and JUCE's windows take no such request).
bool sendCloseRequest (juce::Component& window);

// The X window of the window (0 when it has no peer), and whether the
// server shows that X window now: asked again after the window has gone.
unsigned long serverWindowOf (juce::Component& window);
bool shownOnDisplay (unsigned long serverWindow);
// Types printable ASCII text key by key, with Shift where the keyboard
// needs it. False when the display has no key for a character (nothing is
// typed then).
bool typeText (const juce::String& text);

// A click through the server (clickOnDisplay, with `button`) on `control`,
// at `local` (its centre when none is given), as a user gives it: once the
// server has the control's window at one place twice running and that
// window under the pointer at the point, and the program would hand a press
// there to the control. Clicked once more when the press never reached the program, as a
// user would. Fails, saying what took the press, when anything but the
// control or a part of it did. The pointer goes back where it was.
testing::AssertionResult clickAndSettle (juce::Component& control, std::optional<juce::Point<int>> local = {},
                                         MouseButton button = MouseButton::left);

// Whether an Escape has reached the component it listens to; it lets the
// key go on. (Here, where X's own KeyPress is not yet a name.)
struct EscapesSeen : juce::KeyListener
{
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override
    {
        seen = seen || key == juce::KeyPress::escapeKey;
        last = key.getTextDescription();
        return false;
    }
    bool seen = false;
    juce::String last;
};

// With the pointer off the program's windows (a keyboard left to the root
// would follow it there), `window` has the server's keyboard, as a user sees
// it active again before typing, and an Escape typed through the server
// reaches it.
testing::AssertionResult escapeReaches (juce::Component& window);
} // namespace testsupport
