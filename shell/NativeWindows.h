#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

// The program's top-level windows as the X server and the desktop's window
// manager see them. Every call does nothing where there is no X display or
// the window has no peer. Message thread only.
namespace NativeWindows
{
// Whether a connection to the X server the environment names can be made:
// JUCE crashes when it makes a window without one. Any thread, before JUCE
// starts too.
bool displayOpens();

// The windows that wait for an answer, the lowest first: the top-level
// windows of the modal components that are shown, each once, menus and
// other passing windows left out.
juce::Array<juce::Component*> waitingWindows();

// The program's windows that are shown, menus and other passing windows
// left out, in the desktop's order: what the program itself knows, without
// asking the server.
juce::Array<juce::Component*> shownWindows();

// The window a window about to wait for an answer belongs to: the topmost
// window that waits for one already, or else the frontmost window of the
// program; null when there is none.
juce::Component* ownerFor (const juce::Component& window);

// Tells the window manager, before `window` first shows, that it is a
// dialog that belongs to `owner` and blocks it: transient for the owner, of
// the dialog type, in the modal state. A manager keeps such a window above
// its owner and hands it the keyboard when the owner is clicked. Written on
// JUCE's own connection, after the requests that made the window.
void setOwner (juce::Component& window, const juce::Component& owner);

// The sizes a window allows, told to a window manager in its size hints
// (0 for no largest size). JUCE rewrites the hints with each move, with a
// place and a size alone: from now on every such rewrite carries these
// too, for as long as the window lives.
struct SizeLimits
{
    int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
};
void tellSizeLimits (juce::Component& window, SizeLimits limits);

// Where the server has the window on the screen now, asked on the
// program's own connection (not JUCE's: one for the whole run); nothing
// without a display or a peer, or when the server has no such window.
std::optional<juce::Rectangle<int>> boundsOnServer (const juce::Component& window);

// Has JUCE read the window's place and size from the server again, as when
// the server moves it, at its next reading of the display: without asking
// the server to move it (a window manager taking a window over shows it at
// passing places, and a request for one would keep it there).
void rereadBounds (const juce::Component& window);

// The main display's work area, the part a window manager leaves to windows
// (_NET_WORKAREA of the current desktop: no panel's), asked on the
// program's own connection; JUCE's area of the display where no manager
// tells one (a bare display: the whole screen). JUCE reads the manager's
// only without RandR.
juce::Rectangle<int> workArea();

// JUCE looks up the atoms of a window manager's protocols and states once,
// as it opens the display, and keeps only those that exist: on a display
// no manager has run on, none does, and each question JUCE asks with one
// (a window's WM_STATE, on every move and resize) fails with BadAtom. The
// program makes them, before its first window.
void makeManagersAtoms();

// From now on, each key JUCE reads comes with the modifier keys (Shift,
// Ctrl, Alt) the server had down as it was pressed. JUCE follows them by
// the presses and releases it hears: one pressed or let go while another
// window had the keyboard (a window manager's Alt+F4 or Alt+Tab takes it
// from under a held Alt) would stay as it was for the next key, and
// Escape would come as Alt+Escape. More calls do nothing more.
void takeModifiersFromEachKey();

// For as long as one lives, the events that a request on JUCE's own
// connection fetched are handled at the loop's next turn, as if they had
// woken it. JUCE reads that connection only when its socket wakes the loop,
// and any question asked on it outside that reading (JUCE's own, on each
// move, resize, raise or focus the program asks for, from a posted call, a
// timer or a listener) reads everything that came before its reply into
// Xlib's queue and leaves the socket quiet: a resize, a key or a click
// would wait there for the next event. Several may live at once (the
// application's, a test's); they share one watch.
class FetchedEvents
{
public:
    FetchedEvents();
    ~FetchedEvents();

    struct Watch;

private:
    std::shared_ptr<Watch> watch;
    JUCE_DECLARE_NON_COPYABLE (FetchedEvents)
};

class OwnDisplay;

// A connection of its own to the X server, which asks for the root
// window's structure events and calls back on the message thread after the
// server has mapped, unmapped or restacked a top-level window of any
// program. Its questions and requests go on that connection too: a
// question asked on JUCE's connection outside JUCE's own reading would
// leave the events that came meanwhile unread until the next ones arrive.
// A connection the server ends is replaced, and the owner called back, as
// restackings may have gone unheard meanwhile.
class Stacking
{
public:
    explicit Stacking (std::function<void()> restacked);
    ~Stacking();

    // The program's windows that are shown, menus and other passing
    // windows left out, as the server stacks them, the lowest first.
    juce::Array<juce::Component*> order();
    // Whether the window was told to belong to another.
    bool hasOwner (const juce::Component& window);
    // The one of these windows that holds the server's keyboard focus.
    juce::Component* withKeyboard (const juce::Array<juce::Component*>& windows);
    // No window holds the keyboard: without a window manager, where the
    // server puts it when the window that held it goes.
    bool keyboardNowhere();

    // A window of the program has gone from the screen since this was last
    // asked, even one that came and went before the program heard of it.
    bool takeProgramsWindowWent();

    // How many questions this has asked the server (each a round trip).
    int questionsAsked() const noexcept { return questions; }

    // Raises each window that is shown in turn (the last ends on top) and
    // gives the last the keyboard when `giveKeyboard` is set.
    void raise (const juce::Array<juce::Component*>& lowestFirst, bool giveKeyboard);

private:
    // One use of the connection, on which it may be found broken.
    class Asking;

    // Opens the connection and listens on it, when there is a display.
    void connect();
    // After a use: a broken connection is no longer listened on, and
    // another is opened once the loop has finished its turn.
    void leaveIfBroken();
    void readEvents();
    bool isProgramsWindow (unsigned long window);
    // The window the server's keyboard focus is on (an X Window; 0 without
    // a connection).
    unsigned long focusedWindow();

    std::function<void()> restacked;
    std::unique_ptr<OwnDisplay> connection;
    // Listened on while the connection holds.
    int fd = -1;
    int questions = 0;
    bool programsWindowWent = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Stacking)
    JUCE_DECLARE_NON_COPYABLE (Stacking)
};
} // namespace NativeWindows
