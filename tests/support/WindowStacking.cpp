/*
 * Xlib helpers that let tests read and drive the X server behind JUCE windows: nearly every call
 * opens its own Connection, finds a component's server window through its peer, and either asks
 * the server (stacking among the root's children, the owner, type, focus, geometry and size hints
 * of a window, the work area) or acts on it (move, raise, focus, maximize, close request, XTest
 * keys and clicks). A window manager's lag is measured by asking a border width and waiting for
 * the ConfigureNotify that carries it back. OtherClientsResizes and StandInManager do their work
 * on a TestThread with a connection of its own, sharing a state object with the test.
 * clickAndSettle waits until the server, the program and the pointer agree before it clicks.
 */
#include "support/WindowStacking.h"

#include "support/ScreenPixels.h"
#include "support/TestSupport.h"

// After JUCE and GoogleTest: Xlib's macros (None, Bool, ...) would clash with their names.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <initializer_list>
#include <iostream>
#include <poll.h>

namespace testsupport
{
namespace
{
// A connection of the test's own, closed when it goes.
struct Connection
{
    // XOpenDisplay with no name uses the DISPLAY environment variable; display is null when no
    // server can be reached, and each helper then gives a neutral answer instead of calling Xlib.
    Connection() : display (XOpenDisplay (nullptr)) {}
    ~Connection()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }
    Display* display;
    JUCE_DECLARE_NON_COPYABLE (Connection)
};

// The peer's native handle is taken as the X window id; a component with no peer (not on the
// desktop) gives 0.
Window windowOf (juce::Component& component)
{
    if (auto* peer = component.getPeer())
        return (Window)(juce::pointer_sized_uint)peer->getNativeHandle();
    return 0;
}

// The child of the root that holds the window: the window itself, or the
// frame a window manager put it in.
Window topLevelOf (Display* display, Window window)
{
    // Climbs one parent per turn until the parent is the root. Example: a program window inside a
    // manager's frame F: the first turn finds F as parent and moves to F, the second finds the
    // root and gives F. A query that fails gives 0.
    for (;;)
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
            return 0;
        // Only the parent is used, so the child list is freed at once on every turn.
        if (children != nullptr)
            XFree (children);
        if (parent == root || parent == 0)
            return window;
        window = parent;
    }
}

// XQueryTree gives the root's children in stacking order, bottom first; a failed query gives an
// empty list.
std::vector<Window> rootChildren (Display* display)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> list;
    if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) != 0 &&
        children != nullptr)
    {
        list.assign (children, children + count);
        XFree (children);
    }
    return list;
}

// Each window's place among the root's children, bottom first; -1 when it
// has none.
std::vector<int> placesOf (Display* display, const std::vector<juce::Component*>& windows)
{
    // The stack is read once, so every place in the answer comes from the same moment.
    const auto stack = rootChildren (display);
    std::vector<int> places;
    for (auto* w : windows)
    {
        const auto top = w != nullptr ? topLevelOf (display, windowOf (*w)) : 0;
        const auto it = std::find (stack.begin(), stack.end(), top);
        // Example: a stack {A, F, B} where F frames the window gives 1; a component with no peer
        // gives -1.
        places.push_back (top != 0 && it != stack.end() ? (int)(it - stack.begin()) : -1);
    }
    return places;
}

// A component by its kind and name, for a failure's message.
juce::String describe (const juce::Component* c)
{
    if (c == nullptr)
        return "nothing";
    // typeid's name is whatever the compiler's runtime gives, plain or mangled.
    auto text = juce::String (typeid (*c).name()) + " \"" + c->getName() + "\"";
    if (auto* top = c->getTopLevelComponent(); top != c)
        text << " of \"" << top->getName() << "\"";
    return text;
}

// The first press the program takes in any window, blocked ones too, and
// whether it went to the control or a part of it.
struct PressWatch : juce::MouseListener
{
    explicit PressWatch (juce::Component& c) : control (&c)
    {
        juce::Desktop::getInstance().addGlobalMouseListener (this);
    }
    ~PressWatch() override { juce::Desktop::getInstance().removeGlobalMouseListener (this); }
    void mouseDown (const juce::MouseEvent& e) override
    {
        // Only the first press is described; later ones leave `taker` and `intended` as they were.
        if (std::exchange (pressed, true))
            return;
        // The SafePointer becomes null if the control is deleted, and then no press counts as
        // intended.
        intended = control != nullptr && (e.eventComponent == control || control->isParentOf (e.eventComponent));
        taker = describe (e.eventComponent) + " at " + e.getScreenPosition().toString() +
                (e.eventComponent->isCurrentlyBlockedByAnotherModalComponent() ? ", blocked" : "");
    }
    juce::Component::SafePointer<juce::Component> control;
    bool pressed = false, intended = false;
    juce::String taker;
};

// The deepest window the server has under the pointer.
Window windowUnderPointer (Display* display)
{
    // Descends from the root through the child under the pointer until there is none, so the
    // answer may be a frame, another client's window or a JUCE child window rather than the
    // top-level one.
    Window window = DefaultRootWindow (display);
    for (;;)
    {
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int mask = 0;
        if (XQueryPointer (display, window, &root, &child, &rootX, &rootY, &x, &y, &mask) == 0 || child == 0)
            return window;
        window = child;
    }
}

// One of the program's windows by its name, or another client's (a window
// manager's frame among them), for a failure's message.
juce::String windowText (Window window)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* w = desktop.getComponent (i); w != nullptr && windowOf (*w) == window)
            return "the window " + describe (w);
    // Windows no component owns are named by their id in hex.
    return "window " + juce::String::toHexString ((juce::int64)window) + ", not the program's";
}

// Where the program last put the window: the place and size JUCE gives a
// manager with each move (none when it gave none).
std::optional<juce::Rectangle<int>> placeAskedFor (Display* display, Window window)
{
    // Both USPosition and USSize have to be set; hints with only one give no place.
    XSizeHints hints{};
    long supplied = 0;
    if (window == 0 || XGetWMNormalHints (display, window, &hints, &supplied) == 0 ||
        (hints.flags & (USPosition | USSize)) != (USPosition | USSize))
        return std::nullopt;
    return juce::Rectangle<int> (hints.x, hints.y, hints.width, hints.height);
}

juce::Point<int> pointerPosition (Display* display)
{
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    // The query's result is not checked: when it fails the answer stays at 0, 0.
    XQueryPointer (display, DefaultRootWindow (display), &root, &child, &rootX, &rootY, &x, &y, &mask);
    return {rootX, rootY};
}

std::vector<unsigned long> windowProperty (Display* display, Window window, const char* name, Atom type)
{
    std::vector<unsigned long> values;
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Reads up to 64 32-bit items from offset 0; atoms are made when missing (False). Xlib hands
    // format-32 data back as an array of longs, which is why the data is read as unsigned long;
    // any other format gives an empty list.
    if (XGetWindowProperty (display, window, XInternAtom (display, name, False), 0, 64, False, type, &actualType,
                            &format, &count, &after, &data) == Success &&
        data != nullptr)
    {
        if (format == 32)
            values.assign ((unsigned long*)data, (unsigned long*)data + count);
        XFree (data);
    }
    return values;
}
} // namespace

bool windowManagerRunning()
{
    Connection c;
    if (c.display == nullptr)
        return false;
    // Under EWMH a manager sets _NET_SUPPORTING_WM_CHECK on the root, so any value there counts as
    // one running.
    return !windowProperty (c.display, DefaultRootWindow (c.display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty();
}

bool stackedInOrder (const std::vector<juce::Component*>& bottomFirst)
{
    Connection c;
    if (c.display == nullptr)
        return false;
    const auto places = placesOf (c.display, bottomFirst);
    // Every window must be found and each must sit strictly above the one before. Example: places
    // {2, 5, 7} give true, {2, -1} or {5, 5} false; an empty list gives true.
    for (size_t i = 0; i < places.size(); ++i)
        if (places[i] < 0 || (i > 0 && places[i] <= places[i - 1]))
            return false;
    return true;
}

juce::String stackingText (const std::vector<juce::Component*>& windows)
{
    Connection c;
    if (c.display == nullptr)
        return "no display";
    const auto places = placesOf (c.display, windows);
    std::vector<std::pair<int, juce::String>> named;
    for (size_t i = 0; i < windows.size(); ++i)
        named.emplace_back (places[i], windows[i] != nullptr ? windows[i]->getName() : juce::String ("(none)"));
    // Sorted by place, then name, so windows not found (-1) come first.
    std::sort (named.begin(), named.end());
    juce::StringArray text;
    for (const auto& [place, name] : named)
        text.add ("\"" + name + "\" at " + juce::String (place));
    return "bottom first: " + text.joinIntoString (", ");
}

juce::Component* ownerOf (juce::Component& window)
{
    Connection c;
    if (c.display == nullptr)
        return nullptr;
    // WM_TRANSIENT_FOR holds the owner's window id; only the first value is used, and an owner
    // that is not one of the program's windows gives nullptr.
    const auto owner = windowProperty (c.display, windowOf (window), "WM_TRANSIENT_FOR", XA_WINDOW);
    if (owner.empty())
        return nullptr;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* w = desktop.getComponent (i); w != nullptr && windowOf (*w) == (Window)owner[0])
            return w;
    return nullptr;
}

bool isDialogType (juce::Component& window)
{
    Connection c;
    if (c.display == nullptr)
        return false;
    const auto types = windowProperty (c.display, windowOf (window), "_NET_WM_WINDOW_TYPE", XA_ATOM);
    // Only the first type counts, the one EWMH puts first in preference.
    return !types.empty() && types[0] == XInternAtom (c.display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
}

bool hasKeyboardFocus (juce::Component& window)
{
    Connection c;
    if (c.display == nullptr)
        return false;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus (c.display, &focus, &revert);
    // Compared with the program's own window, not a frame; a focus of None (0) never matches.
    return focus != 0 && focus == windowOf (window);
}

// The connection lives in a type defined here, so the header needs no Xlib types.
struct KeyboardTrail::Watch
{
    Connection connection;
};

// XSelectInput sets this connection's own interest in another client's window; events come to this
// connection alone. XSync makes the selection hold before the test goes on, so only focus changes
// after construction are heard.
KeyboardTrail::KeyboardTrail (std::vector<juce::Component*> w)
    : watch (std::make_unique<Watch>()), windows (std::move (w))
{
    auto* display = watch->connection.display;
    if (display == nullptr)
        return;
    for (auto* window : windows)
        if (const auto handle = windowOf (*window); handle != 0)
            XSelectInput (display, handle, FocusChangeMask);
    XSync (display, False);
}

KeyboardTrail::~KeyboardTrail() = default;

juce::StringArray KeyboardTrail::reached()
{
    auto* display = watch->connection.display;
    if (display == nullptr)
        return trail;
    // XSync brings in the events the server made before it; the loop then drains what is queued
    // and never waits for more.
    XSync (display, False);
    while (XPending (display) > 0)
    {
        XEvent event{};
        XNextEvent (display, &event);
        // The focus itself arriving, not its passing through a parent or
        // the pointer's window.
        if (event.type != FocusIn || event.xfocus.detail == NotifyPointer || event.xfocus.detail == NotifyVirtual ||
            event.xfocus.detail == NotifyNonlinearVirtual)
            continue;
        for (auto* window : windows)
            if (windowOf (*window) == event.xfocus.window)
                trail.add (window->getName());
    }
    return trail;
}

void reconfigureOnDisplay (juce::Component& window, juce::Rectangle<int> screenBounds)
{
    Connection c;
    if (c.display == nullptr || windowOf (window) == 0)
        return;
    // Sent as another client's request: under a manager it reaches the manager as a
    // ConfigureRequest rather than the window.
    XMoveResizeWindow (c.display, windowOf (window), screenBounds.getX(), screenBounds.getY(),
                       (unsigned)screenBounds.getWidth(), (unsigned)screenBounds.getHeight());
    XSync (c.display, False);
}

namespace
{
// A window manager holds the root's redirection: other clients' requests
// for a top-level window go to it, to grant as it judges.
bool requestsGoToAManager (Display* display)
{
    XWindowAttributes root{};
    // Only one client can select SubstructureRedirect on the root, and all_event_masks is the
    // union of every client's masks, so the bit shows that some client holds it.
    return XGetWindowAttributes (display, DefaultRootWindow (display), &root) != 0 &&
           (root.all_event_masks & SubstructureRedirectMask) != 0;
}

// A request for the window's border width alone, which JUCE never makes: a
// manager answers it (ICCCM) with a ConfigureNotify that carries the width
// asked for, once it has judged every request for the window before it.
// The width is asked back after the answer.
constexpr int markBorderWidth = 1;

void askBorderWidth (Display* display, Window window, int width)
{
    XWindowChanges changes{};
    changes.border_width = width;
    XConfigureWindow (display, window, CWBorderWidth, &changes);
    XSync (display, False);
}

void askMark (Display* display, Window window)
{
    // StructureNotifyMask makes this connection hear the ConfigureNotify that answers the mark.
    XSelectInput (display, window, StructureNotifyMask);
    askBorderWidth (display, window, markBorderWidth);
}

bool markAnswered (Display* display, Window window)
{
    bool answered = false;
    // Drains every queued event and discards the rest; true when any of them is the mark's answer
    // for this window.
    while (XPending (display) > 0)
    {
        XEvent event{};
        XNextEvent (display, &event);
        answered = answered || (event.type == ConfigureNotify && event.xconfigure.window == window &&
                                event.xconfigure.border_width == markBorderWidth);
    }
    return answered;
}
} // namespace

bool managerHasJudged (juce::Component& window)
{
    Connection c;
    const auto target = windowOf (window);
    // With no manager a request is applied at once and there is nothing to wait for, so the answer
    // is true.
    if (c.display == nullptr || target == 0 || !requestsGoToAManager (c.display))
        return true;
    askMark (c.display, target);
    // pumpUntil runs the program's message loop while waiting, so the program's own handling of
    // the window goes on meanwhile.
    const bool judged = pumpUntil ([&] { return markAnswered (c.display, target); });
    // The border width is asked back to 0 whether the mark was answered or not.
    askBorderWidth (c.display, target, 0);
    return judged;
}

std::optional<juce::Rectangle<int>> settledPlace (juce::Component& window)
{
    // Needs the manager done first and then the server's geometry equal to JUCE's screen bounds;
    // the place both agree on is returned, none when either wait runs out.
    if (!managerHasJudged (window) || !pumpUntil ([&] { return serverBounds (window) == window.getScreenBounds(); }))
        return std::nullopt;
    return window.getScreenBounds();
}

OtherClientsResizes::OtherClientsResizes (juce::Component& window, std::vector<Step> steps)
{
    const auto target = windowOf (window);
    thread = std::make_unique<TestThread> (
        "the other client's resizes",
        [state = state, target, steps = std::move (steps)]
        {
            Connection c;
            for (const auto& step : steps)
            {
                // Each step waits its pauseMs first, so a pause counts from the step before it, or
                // from the start.
                std::this_thread::sleep_for (std::chrono::milliseconds (step.pauseMs));
                // Without a display or window the pauses still pass and nothing is sent; judged
                // then stays true.
                if (c.display != nullptr && target != 0)
                {
                    XMoveResizeWindow (c.display, target, step.screenBounds.getX(), step.screenBounds.getY(),
                                       (unsigned)step.screenBounds.getWidth(), (unsigned)step.screenBounds.getHeight());
                    XSync (c.display, False);
                }
            }
            // Under a manager, done once it has judged the steps: the server
            // then shows what it made of them, and no late answer moves the
            // window after the sequence.
            bool judged = true;
            if (c.display != nullptr && target != 0 && requestsGoToAManager (c.display))
            {
                askMark (c.display, target);
                judged = false;
                const auto asked = juce::Time::getMillisecondCounter();
                // The thread cannot pump JUCE's loop, so it polls the connection's socket for 20
                // ms a turn and gives up after patientMs, leaving judged false. Subtracting the
                // unsigned counters keeps the limit right across the counter's wrap.
                while (!judged && juce::Time::getMillisecondCounter() - asked < (juce::uint32)patientMs)
                {
                    pollfd socket{ConnectionNumber (c.display), POLLIN, 0};
                    ::poll (&socket, 1, 20);
                    judged = markAnswered (c.display, target);
                }
                askBorderWidth (c.display, target, 0);
            }
            // judged is written before finished.
            state->judged = judged;
            state->finished = true;
        });
}

StandInManager::StandInManager (juce::Component& window, std::vector<OtherClientsResizes::Step> steps, Answer answer)
{
    const auto target = windowOf (window);
    thread = std::make_unique<TestThread> (
        "the stand-in window manager",
        [state = state, target, steps = std::move (steps), answer]
        {
            Connection c;
            if (c.display == nullptr || target == 0)
            {
                state->stepsSent = true;
                return;
            }
            auto* d = c.display;
            // Selecting SubstructureRedirect on the root makes this connection the manager: map
            // and configure requests from other clients for top-level windows arrive here as
            // events instead of being carried out.
            XSelectInput (d, DefaultRootWindow (d), SubstructureRedirectMask | SubstructureNotifyMask);
            XSync (d, False);
            // The last step's bounds, or an empty rectangle when there are no steps.
            const auto imposed = steps.empty() ? juce::Rectangle<int>() : steps.back().screenBounds;
            auto handle = [&]
            {
                while (XPending (d) > 0)
                {
                    XEvent event{};
                    XNextEvent (d, &event);
                    if (event.type == MapRequest)
                    {
                        // Every map request is granted as asked.
                        XMapWindow (d, event.xmaprequest.window);
                    }
                    else if (event.type == ConfigureRequest)
                    {
                        auto& r = event.xconfigurerequest;
                        XWindowChanges changes{};
                        changes.x = r.x;
                        changes.y = r.y;
                        changes.width = r.width;
                        changes.height = r.height;
                        changes.border_width = r.border_width;
                        changes.sibling = r.above;
                        changes.stack_mode = r.detail;
                        // Other windows, and the target under grant, get what they asked, with
                        // value_mask so only the fields asked for change. Under any answer that is
                        // neither grant nor imposeAgain, the target's request is left undone.
                        if (r.window != target || answer == Answer::grant)
                        {
                            XConfigureWindow (d, r.window, (unsigned)r.value_mask, &changes);
                        }
                        else if (answer == Answer::imposeAgain)
                        {
                            // imposeAgain puts the target back at the last step's bounds and sends
                            // a synthetic ConfigureNotify with that geometry, telling the client
                            // the place it keeps.
                            XMoveResizeWindow (d, target, imposed.getX(), imposed.getY(), (unsigned)imposed.getWidth(),
                                               (unsigned)imposed.getHeight());
                            XEvent told{};
                            told.xconfigure.type = ConfigureNotify;
                            told.xconfigure.event = target;
                            told.xconfigure.window = target;
                            told.xconfigure.x = imposed.getX();
                            told.xconfigure.y = imposed.getY();
                            told.xconfigure.width = imposed.getWidth();
                            told.xconfigure.height = imposed.getHeight();
                            XSendEvent (d, target, False, StructureNotifyMask, &told);
                        }
                        if (r.window == target)
                        {
                            // Every request for the target is recorded whatever the answer, under
                            // the lock because requestsHeard reads from the test's thread.
                            const std::lock_guard<std::mutex> guard (state->lock);
                            state->requests.emplace_back (r.x, r.y, r.width, r.height);
                        }
                    }
                }
                // XFlush sends the answers without waiting for the server.
                XFlush (d);
            };
            auto waitHandling = [&] (int ms)
            {
                const auto until = juce::Time::getMillisecondCounter() + (juce::uint32)ms;
                // A do-while, so each call handles the queue at least once, even for 0 ms; stop
                // ends the wait early.
                do
                {
                    handle();
                    std::this_thread::sleep_for (std::chrono::milliseconds (2));
                } while (!state->stop && juce::Time::getMillisecondCounter() < until);
            };
            for (const auto& step : steps)
            {
                waitHandling (step.pauseMs);
                // Sent by the connection that holds the redirect, so the server applies each step
                // at once instead of passing it on.
                XMoveResizeWindow (d, target, step.screenBounds.getX(), step.screenBounds.getY(),
                                   (unsigned)step.screenBounds.getWidth(), (unsigned)step.screenBounds.getHeight());
                XSync (d, False);
            }
            state->stepsSent = true;
            // After the steps it goes on answering until stop, and one last pass takes what was
            // queued when stop came.
            while (!state->stop)
                waitHandling (20);
            handle();
        });
}

std::vector<juce::Rectangle<int>> StandInManager::requestsHeard() const
{
    const std::lock_guard<std::mutex> guard (state->lock);
    return state->requests;
}

// stop is set in the body; the members, the TestThread among them, go after it, so the thread's
// end is waited for only once it has been told to stop.
StandInManager::~StandInManager() { state->stop = true; }

SizeHints sizeHintsOf (juce::Component& window)
{
    Connection c;
    XSizeHints hints{};
    long supplied = 0;
    SizeHints told;
    // Fields the hints do not supply keep SizeHints' own defaults.
    if (c.display == nullptr || windowOf (window) == 0 ||
        XGetWMNormalHints (c.display, windowOf (window), &hints, &supplied) == 0)
        return told;
    if ((hints.flags & PMinSize) != 0)
    {
        told.minWidth = hints.min_width;
        told.minHeight = hints.min_height;
    }
    if ((hints.flags & PMaxSize) != 0)
    {
        told.maxWidth = hints.max_width;
        told.maxHeight = hints.max_height;
    }
    if ((hints.flags & USSize) != 0)
    {
        told.width = hints.width;
        told.height = hints.height;
    }
    if ((hints.flags & USPosition) != 0)
        told.place = juce::Point<int> (hints.x, hints.y);
    return told;
}

void giveKeyboardOnDisplay (juce::Component& window)
{
    Connection c;
    if (c.display == nullptr || windowOf (window) == 0)
        return;
    // RevertToParent: when the window stops being viewable, the focus goes to its parent.
    XSetInputFocus (c.display, windowOf (window), RevertToParent, CurrentTime);
    XSync (c.display, False);
}

void raiseOnDisplay (juce::Component& window)
{
    Connection c;
    if (c.display == nullptr || windowOf (window) == 0)
        return;
    // The top-level window, frame included, is raised, since raising the inner window would only
    // reorder it inside its frame.
    XRaiseWindow (c.display, topLevelOf (c.display, windowOf (window)));
    XSync (c.display, False);
}

OtherProgramsWindow::OtherProgramsWindow (juce::Rectangle<int> bounds, int strutTop)
{
    // The connection stays open for the object's life; the window belongs to it and goes when it
    // closes.
    auto* own = XOpenDisplay (nullptr);
    if (own == nullptr)
        return;
    display = own;
    window = XCreateSimpleWindow (own, DefaultRootWindow (own), bounds.getX(), bounds.getY(),
                                  (unsigned)bounds.getWidth(), (unsigned)bounds.getHeight(), 0, 0, 0);
    // With a strut the window is a dock that reserves strutTop pixels at the top of the screen,
    // over the window's own x span.
    if (strutTop > 0)
    {
        const Atom dock = XInternAtom (own, "_NET_WM_WINDOW_TYPE_DOCK", False);
        XChangeProperty (own, window, XInternAtom (own, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                         (const unsigned char*)&dock, 1);
        // Left, right, top, bottom, then each side's start and end.
        long strut[12] = {0, 0, strutTop, 0, 0, 0, 0, 0, bounds.getX(), bounds.getRight() - 1, 0, 0};
        // Example: bounds at x 100, 200 wide, strutTop 30: the top edge is reserved for x 100 to
        // 299.
        XChangeProperty (own, window, XInternAtom (own, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                         PropModeReplace, (const unsigned char*)strut, 12);
        // The older _NET_WM_STRUT takes only the first four values.
        XChangeProperty (own, window, XInternAtom (own, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                         (const unsigned char*)strut, 4);
        // Where it asks, not where the manager would place a window.
        XSizeHints hints{};
        hints.flags = USPosition | USSize;
        hints.x = bounds.getX();
        hints.y = bounds.getY();
        hints.width = bounds.getWidth();
        hints.height = bounds.getHeight();
        XSetWMNormalHints (own, window, &hints);
    }
    // XSync so the map has reached the server before the constructor returns.
    XMapWindow (own, window);
    XSync (own, False);
}

OtherProgramsWindow::~OtherProgramsWindow()
{
    if (display != nullptr)
        XCloseDisplay ((Display*)display);
}

void OtherProgramsWindow::moveTo (juce::Point<int> at)
{
    if (display == nullptr)
        return;
    // Another client's move: under a manager it goes to the manager as a request.
    XMoveWindow ((Display*)display, window, at.x, at.y);
    XSync ((Display*)display, False);
}

bool OtherProgramsWindow::takeKeyboard()
{
    if (display == nullptr)
        return false;
    auto* own = (Display*)display;
    // Viewable first: the server refuses the keyboard to a window a manager
    // has not mapped yet.
    const bool viewable = pumpUntil (
        [&]
        {
            XWindowAttributes attributes{};
            return XGetWindowAttributes (own, window, &attributes) != 0 && attributes.map_state == IsViewable;
        });
    if (!viewable)
        return false;
    XSetInputFocus (own, window, RevertToParent, CurrentTime);
    XSync (own, False);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus (own, &focus, &revert);
    // The server is asked back, since a manager may have given the focus elsewhere.
    return focus == window;
}

juce::Rectangle<int> serverBounds (juce::Component& window)
{
    Connection c;
    const auto w = windowOf (window);
    if (c.display == nullptr || w == 0)
        return {};
    Window root = 0, child = 0;
    int x = 0, y = 0, rootX = 0, rootY = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    // XGetGeometry gives the size, and translating the window's 0, 0 to the root gives its place
    // on the screen; a frame and the border are left out. Either call failing gives an empty
    // rectangle.
    if (XGetGeometry (c.display, w, &root, &x, &y, &width, &height, &border, &depth) == 0 ||
        XTranslateCoordinates (c.display, w, root, 0, 0, &rootX, &rootY, &child) == 0)
        return {};
    return {rootX, rootY, (int)width, (int)height};
}

juce::Rectangle<int> frameBounds (juce::Component& window)
{
    Connection c;
    const auto w = windowOf (window);
    // The top-level window is the frame, decorations included; its place is relative to the root,
    // its parent.
    const auto top = c.display != nullptr && w != 0 ? topLevelOf (c.display, w) : 0;
    XWindowAttributes attributes{};
    if (top == 0 || XGetWindowAttributes (c.display, top, &attributes) == 0)
        return {};
    return {attributes.x, attributes.y, attributes.width, attributes.height};
}

juce::Rectangle<int> workAreaOnDisplay()
{
    Connection c;
    if (c.display == nullptr)
        return {};
    const auto root = DefaultRootWindow (c.display);
    const auto area = windowProperty (c.display, root, "_NET_WORKAREA", XA_CARDINAL);
    // _NET_WORKAREA holds x, y, width and height for each desktop; the first four are the first
    // desktop's. Without it, the whole root.
    if (area.size() >= 4)
        return {(int)area[0], (int)area[1], (int)area[2], (int)area[3]};
    XWindowAttributes attributes{};
    XGetWindowAttributes (c.display, root, &attributes);
    return {0, 0, attributes.width, attributes.height};
}

bool maximizeOnDisplay (juce::Component& window, bool maximized)
{
    Connection c;
    const auto w = windowOf (window);
    if (c.display == nullptr || w == 0)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = XInternAtom (c.display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    // Added or removed, both ways, asked for by the user (as a pager passes
    // it on).
    event.xclient.data.l[0] = maximized ? 1 : 0;
    event.xclient.data.l[1] = (long)XInternAtom (c.display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
    event.xclient.data.l[2] = (long)XInternAtom (c.display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
    event.xclient.data.l[3] = 2;
    // Sent to the root with both substructure masks, as EWMH asks of requests for a manager; true
    // says only that it was sent, not that anything acted on it.
    XSendEvent (c.display, DefaultRootWindow (c.display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                &event);
    XSync (c.display, False);
    return true;
}

juce::Point<int> serverPoint (juce::Component& component, juce::Point<int> local)
{
    auto* top = component.getTopLevelComponent();
    // The window's server place plus the component's offset inside it.
    return serverBounds (*top).getPosition() + top->getLocalPoint (&component, local);
}

bool paintedWhereTheServerHasIt (juce::Component& window)
{
    return pumpUntil (
        [&]
        {
            const auto expected =
                window.createComponentSnapshot (window.getLocalBounds()).convertedToFormat (juce::Image::RGB);
            // Passes when JUCE's own snapshot of the window and the screen's pixels at the
            // server's bounds differ in a share below 0.1, checked again each turn until
            // patientMs.
            return differingShare (screenPixels (serverBounds (window)), expected) < 0.1;
        });
}

namespace
{
// Each key in turn, pressed or let go, through the server's test helper.
void sendKeys (std::initializer_list<std::pair<unsigned long, bool>> keys)
{
    Connection c;
    if (c.display == nullptr)
        return;
    for (const auto& [keysym, down] : keys)
        XTestFakeKeyEvent (c.display, XKeysymToKeycode (c.display, (KeySym)keysym), down ? True : False, CurrentTime);
    XSync (c.display, False);
}
} // namespace

void pressKey (unsigned long keysym) { sendKeys ({{keysym, true}, {keysym, false}}); }

void pressKeyWith (unsigned long modifierKeysym, unsigned long keysym)
{
    // Modifier down, key down, key up, modifier up, so the key is seen with the modifier held.
    sendKeys ({{modifierKeysym, true}, {keysym, true}, {keysym, false}, {modifierKeysym, false}});
}

void holdKey (unsigned long keysym, bool down) { sendKeys ({{keysym, down}}); }

bool sendCloseRequest (juce::Component& window)
{
    Connection c;
    const auto w = windowOf (window);
    if (c.display == nullptr || w == 0)
        return false;
    // Looked up, never made: a program reads these when it starts, and one
    // started before they existed takes no close request.
    const auto protocols = XInternAtom (c.display, "WM_PROTOCOLS", True);
    const auto deleteWindow = XInternAtom (c.display, "WM_DELETE_WINDOW", True);
    // Zero when the atoms do not exist yet on the server (the lookup passed True).
    if (protocols == 0 || deleteWindow == 0)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)deleteWindow;
    event.xclient.data.l[1] = CurrentTime;
    // An event mask of NoEventMask sends the event to the client that made the window.
    const bool sent = XSendEvent (c.display, w, False, NoEventMask, &event) != 0;
    XSync (c.display, False);
    return sent;
}

unsigned long serverWindowOf (juce::Component& window) { return windowOf (window); }

namespace
{
// Depth first over the whole tree below `parent`, stopping once found; each child list is freed
// after its children are searched.
bool inTree (Display* display, Window parent, Window wanted)
{
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, parent, &root, &up, &children, &count) == 0)
        return false;
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = children[i] == wanted || inTree (display, children[i], wanted);
    if (children != nullptr)
        XFree (children);
    return found;
}
} // namespace

bool shownOnDisplay (unsigned long serverWindow)
{
    Connection c;
    // Checked against the tree first, so an id that no longer names a window gives false without
    // its attributes being asked for.
    if (c.display == nullptr || serverWindow == 0 || !inTree (c.display, DefaultRootWindow (c.display), serverWindow))
        return false;
    XWindowAttributes attributes{};
    // IsViewable: mapped, with every ancestor mapped too.
    return XGetWindowAttributes (c.display, serverWindow, &attributes) != 0 && attributes.map_state == IsViewable;
}

bool typeText (const juce::String& text)
{
    Connection c;
    if (c.display == nullptr)
        return false;
    struct Key
    {
        KeyCode code;
        bool shifted;
    };
    std::vector<Key> keys;
    for (const auto ch : text)
    {
        // Printable ASCII keysyms are the characters' own codes.
        const auto keysym = (KeySym)ch;
        // Only printable ASCII is typed; any other character gives false before a key is sent, so
        // nothing is typed in part.
        const KeyCode code = ch >= 0x20 && ch < 0x7f ? XKeysymToKeycode (c.display, keysym) : (KeyCode)0;
        if (code == 0)
            return false;
        // Shift is needed when the key's first level is another keysym. Example: 'A' (0x41) maps
        // to the key of 'a', whose first level is 0x61, not 0x41, so shift is held.
        keys.push_back ({code, XkbKeycodeToKeysym (c.display, code, 0, 0) != keysym});
    }
    const auto shift = XKeysymToKeycode (c.display, XK_Shift_L);
    for (const auto& key : keys)
    {
        if (key.shifted)
            XTestFakeKeyEvent (c.display, shift, True, CurrentTime);
        XTestFakeKeyEvent (c.display, key.code, True, CurrentTime);
        XTestFakeKeyEvent (c.display, key.code, False, CurrentTime);
        if (key.shifted)
            XTestFakeKeyEvent (c.display, shift, False, CurrentTime);
    }
    XSync (c.display, False);
    return true;
}

testing::AssertionResult clickAndSettle (juce::Component& control, std::optional<juce::Point<int>> local,
                                         MouseButton button)
{
    Connection c;
    if (c.display == nullptr)
        return testing::AssertionFailure() << "no display";
    // Without a point, the control's centre.
    const auto within = local.value_or (control.getLocalBounds().getCentre());
    const auto meant = describe (&control);
    // The pointer goes back where it was, whatever happens.
    struct PointerBack
    {
        Display* display;
        juce::Point<int> was;
        ~PointerBack()
        {
            XTestFakeMotionEvent (display, -1, was.x, was.y, CurrentTime);
            XSync (display, False);
            handleDisplayEvents();
        }
    } pointerBack{c.display, pointerPosition (c.display)};
    // Registered before any click, so the first press is caught wherever it lands.
    PressWatch watch (control);
    juce::String notReady;
    // Under a loaded window manager a press now and then never reaches the
    // program; a user whose click did nothing clicks again, once.
    for (int attempt = 0; attempt < 2 && !watch.pressed; ++attempt)
    {
        // As a user sees the control before clicking. A manager taking a
        // window over on a busy machine shows it for a while at a passing
        // place or size (Openbox: 128 x 128 in the corner), which the
        // program takes for its own; the window moves on when the manager
        // is done, perhaps between the press and the release. A user waits
        // until it stays where the program put it.
        juce::Point<int> at;
        const bool ready = pumpUntil (
            [&]
            {
                auto* top = control.getTopLevelComponent();
                const auto bounds = serverBounds (*top);
                const auto put = placeAskedFor (c.display, windowOf (*top));
                // Not ready while the control is hidden, the server has no size for its window,
                // the server's place differs from the one the hints asked for, or JUCE's screen
                // bounds differ from the server's.
                if (!control.isShowing() || bounds.isEmpty() || (put.has_value() && bounds != *put) ||
                    top->getScreenBounds() != bounds)
                {
                    notReady = "its window is at " + bounds.toString() + " on the server, at " +
                               top->getScreenBounds().toString() + " for the program, which put it at " +
                               (put.has_value() ? put->toString() : juce::String ("no place")) +
                               (control.isShowing() ? "" : ", the control not showing");
                    return false;
                }
                const auto inWindow = top->getLocalPoint (&control, within);
                // The program's own hit test: another component over the point means a click would
                // go to it.
                if (auto* hit = top->getComponentAt (inWindow); hit != &control && !control.isParentOf (hit))
                {
                    notReady = "the program has " + describe (hit) + " at " + inWindow.toString() +
                               " of its window, at " + bounds.toString();
                    return false;
                }
                at = bounds.getPosition() + inWindow;
                movePointerTo (at);
                // The server's deepest window under the pointer has to be the control's own
                // window; a frame, another client's window or a child window there means the click
                // would land elsewhere.
                if (const auto under = windowUnderPointer (c.display); under != windowOf (*top))
                {
                    notReady = "the server has " + windowText (under) + " under the pointer at " + at.toString() +
                               ", the control's window at " + bounds.toString();
                    return false;
                }
                return true;
            });
        if (!ready)
            return testing::AssertionFailure() << "no click on " << meant << ": " << notReady;
        if (!clickOnDisplay (at, button))
            return testing::AssertionFailure() << "no XTest on the display";
        // A press that never arrived is reported on stderr and not as a failure, and the loop
        // tries once more.
        if (!pumpUntil ([&] { return watch.pressed; }))
            std::cerr << "A press at " << at.toString() << " on " << meant << " never reached the program" << std::endl;
    }
    if (!watch.pressed)
        return testing::AssertionFailure() << "two presses on " << meant << " never reached the program";
    // A press that arrived somewhere else fails, naming what took it.
    if (!watch.intended)
        return testing::AssertionFailure() << "a press meant for " << meant << " went to " << watch.taker;
    return testing::AssertionSuccess();
}

testing::AssertionResult escapeReaches (juce::Component& window)
{
    EscapesSeen escapes;
    // The window may go while the messages are pumped.
    const struct Listening
    {
        juce::Component::SafePointer<juce::Component> window;
        juce::KeyListener& listener;
        ~Listening()
        {
            if (window != nullptr)
                window->removeKeyListener (&listener);
        }
    } listening{&window, escapes};
    window.addKeyListener (&escapes);
    movePointerTo ({2, 2});
    // Escape is pressed only once the server gives this window the keyboard; pressed earlier, it
    // would go to whatever held it.
    if (!pumpUntil ([&] { return listening.window != nullptr && hasKeyboardFocus (*listening.window); }))
        return testing::AssertionFailure()
               << (listening.window == nullptr ? "it has gone" : "it has not the server's keyboard");
    pressKey (XK_Escape);
    if (!pumpUntil ([&] { return escapes.seen; }))
    {
        // The failure names where the program's keyboard is, whether the window's peer is focused,
        // any modal component and the last key the listener heard.
        auto* peer = listening.window != nullptr ? listening.window->getPeer() : nullptr;
        return testing::AssertionFailure()
               << "Escape never reached it: the program's keyboard on "
               << describe (juce::Component::getCurrentlyFocusedComponent()) << ", its window "
               << (peer != nullptr && peer->isFocused() ? "focused" : "not focused")
               << ", waiting: " << describe (juce::Component::getCurrentlyModalComponent()) << ", last key heard: \""
               << escapes.last << "\"";
    }
    return testing::AssertionSuccess();
}
} // namespace testsupport
