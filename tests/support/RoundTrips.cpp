// JUCE's loaded Xlib and its own connection: its X declarations come with
// JUCE's header (this file is built alone, outside the unity units, so it
// is the first to include it).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

// GoogleTest before the X headers: their macros (None, ...) break it.
#include "support/TestSupport.h"

#include "support/RoundTrips.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <chrono>
#include <mutex>
#include <thread>

namespace testsupport
{
namespace
{
using juce::X11Symbols;

::Display* jucesDisplay()
{
    // Does not create the window system: before JUCE has one this gives null, and no opened
    // connection compares equal to it.
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    return system != nullptr ? system->getDisplay() : nullptr;
}

// JUCE's reader takes events from the first it finds pending until none
// is: a question asked while it handles them is part of its reading.
struct Hooks
{
    // The real functions the constructor takes out of JUCE's X11Symbols table; each hook forwards
    // to its original here, and the destructor puts them back.
    X11Symbols::XGetWindowProperty getProperty = nullptr;
    X11Symbols::XNextEvent nextEvent = nullptr;
    X11Symbols::XPending pending = nullptr;
    X11Symbols::XMoveResizeWindow moveResize = nullptr;
    X11Symbols::XCheckTypedWindowEvent lookForEvent = nullptr;
    std::function<void()> meanwhile;
    // `reading` runs from an XNextEvent on JUCE's connection until XPending there finds nothing;
    // `waitForResize` holds the action back until JUCE's own XMoveResizeWindow.
    bool reading = false, happened = false, waitForResize = false;
};
// One shared set: only one DuringNextQuestion may live at a time, as its constructor asserts.
Hooks hooks;

// Marked after the real call has taken an event, so questions asked while handling it count as
// part of the reading.
int nextEventHooked (::Display* d, XEvent* event)
{
    const auto result = hooks.nextEvent (d, event);
    if (d == jucesDisplay())
        hooks.reading = true;
    return result;
}

// A zero from XPending on JUCE's connection ends its reading, and the next question may fire the
// action.
int pendingHooked (::Display* d)
{
    const auto result = hooks.pending (d);
    if (d == jucesDisplay() && result == 0)
        hooks.reading = false;
    return result;
}

// Clears the wait before forwarding, so a question asked during JUCE's own move-resize can already
// fire; calls on other connections leave the wait in place.
void moveResizeHooked (::Display* d, ::Window w, int x, int y, unsigned int width, unsigned int height)
{
    if (d == jucesDisplay())
        hooks.waitForResize = false;
    hooks.moveResize (d, w, x, y, width, height);
}

// Before the program reads the connection outside JUCE's reading, once.
void meanwhileIfArmed (::Display* d)
{
    // Any failing condition just lets the question through; the action waits for a later one.
    if (hooks.meanwhile && !hooks.waitForResize && d == jucesDisplay() && !hooks.reading &&
        juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        // Cleared before the call, so a question asked inside the action passes without firing
        // again; `happened` is set only once it returns.
        const auto meanwhile = std::exchange (hooks.meanwhile, nullptr);
        meanwhile();
        hooks.happened = true;
    }
}

int getPropertyHooked (::Display* d, ::Window w, Atom property, long offset, long length, Bool toDelete, Atom type,
                       Atom* actualType, int* actualFormat, unsigned long* items, unsigned long* after,
                       unsigned char** data)
{
    meanwhileIfArmed (d);
    return hooks.getProperty (d, w, property, offset, length, toDelete, type, actualType, actualFormat, items, after,
                              data);
}

// Checking for a typed event counts as a question too, like a property read.
Bool lookForEventHooked (::Display* d, ::Window w, int type, XEvent* event)
{
    meanwhileIfArmed (d);
    return hooks.lookForEvent (d, w, type, event);
}

// A connection of the test's own, synced and closed when it goes.
struct OwnConnection
{
    // Null when no X server can be reached; each user here checks before use.
    OwnConnection() : display (XOpenDisplay (nullptr)) {}
    ~OwnConnection()
    {
        if (display != nullptr)
        {
            // Waits until the server has handled every request sent here, so a kill, destroy or
            // fake click is done when the owner returns.
            XSync (display, False);
            XCloseDisplay (display);
        }
    }
    ::Display* display;
    JUCE_DECLARE_NON_COPYABLE (OwnConnection)
};

::Window windowOf (juce::Component& window)
{
    // A component without a peer gives 0, which each caller treats as nothing to act on.
    auto* peer = window.getPeer();
    return peer != nullptr ? (::Window) (juce::pointer_sized_uint)peer->getNativeHandle() : 0;
}

// The window's size on the server, and its place on the screen.
juce::Rectangle<int> boundsOn (::Display* display, ::Window window)
{
    ::Window root = 0, child = 0;
    int x = 0, y = 0, rootX = 0, rootY = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    // Either call failing gives an empty rectangle; the geometry's own x and y, relative to the
    // parent, are not used.
    if (XGetGeometry (display, window, &root, &x, &y, &width, &height, &border, &depth) == 0 ||
        XTranslateCoordinates (display, window, root, 0, 0, &rootX, &rootY, &child) == 0)
        return {};
    // Size from the geometry, place from the origin translated to the root: with no borders, a
    // window at 100,50 inside a frame at 300,200 reads as 400,250.
    return {rootX, rootY, (int)width, (int)height};
}
} // namespace

// Every call JUCE makes through the five swapped entries passes the hooks above until the
// destructor.
DuringNextQuestion::DuringNextQuestion (std::function<void()> meanwhile, After after)
{
    jassert (hooks.getProperty == nullptr);
    auto* x = X11Symbols::getInstance();
    hooks.getProperty = std::exchange (x->xGetWindowProperty, &getPropertyHooked);
    hooks.nextEvent = std::exchange (x->xNextEvent, &nextEventHooked);
    hooks.pending = std::exchange (x->xPending, &pendingHooked);
    hooks.moveResize = std::exchange (x->xMoveResizeWindow, &moveResizeHooked);
    hooks.lookForEvent = std::exchange (x->xCheckTypedWindowEvent, &lookForEventHooked);
    hooks.meanwhile = std::move (meanwhile);
    hooks.reading = false;
    hooks.happened = false;
    hooks.waitForResize = after == After::itsOwnResize;
}

DuringNextQuestion::~DuringNextQuestion()
{
    auto* x = X11Symbols::getInstance();
    x->xGetWindowProperty = hooks.getProperty;
    x->xNextEvent = hooks.nextEvent;
    x->xPending = hooks.pending;
    x->xMoveResizeWindow = hooks.moveResize;
    x->xCheckTypedWindowEvent = hooks.lookForEvent;
    // The reset clears the saved pointers, so the next constructor's assertion holds and an action
    // never fired is dropped.
    hooks = {};
}

bool DuringNextQuestion::happened() const noexcept { return hooks.happened; }

namespace
{
// A read of a window's geometry is followed by its place on the screen.
struct PlaceHooks
{
    // `before` fires at a geometry read and sets `reading`; `after` fires at the coordinate
    // translation that follows on the same kind of connection.
    X11Symbols::XGetGeometry getGeometry = nullptr;
    X11Symbols::XTranslateCoordinates translate = nullptr;
    std::function<bool()> when;
    std::function<void()> before, after;
    bool reading = false, happened = false;
};
PlaceHooks placeHooks;

// A connection other than JUCE's, used on the message thread.
bool ownOnMessageThread (::Display* d)
{
    return d != jucesDisplay() && juce::MessageManager::getInstance()->isThisTheMessageThread();
}

Status getGeometryHooked (::Display* d, ::Drawable w, ::Window* root, int* x, int* y, unsigned int* width,
                          unsigned int* height, unsigned int* border, unsigned int* depth)
{
    // `when` is asked only while `before` is armed and the connection qualifies; it is called
    // unchecked, so it must not be empty.
    if (placeHooks.before && ownOnMessageThread (d) && placeHooks.when())
    {
        // Moved out as it is called, so `before` runs once even if it reads geometry itself.
        std::exchange (placeHooks.before, nullptr)();
        placeHooks.reading = true;
    }
    return placeHooks.getGeometry (d, w, root, x, y, width, height, border, depth);
}

Bool translateHooked (::Display* d, ::Window from, ::Window to, int x, int y, int* toX, int* toY, ::Window* child)
{
    const auto result = placeHooks.translate (d, from, to, x, y, toX, toY, child);
    if (placeHooks.reading && ownOnMessageThread (d))
    {
        placeHooks.reading = false;
        // The real translation has already returned; an empty `after` would throw
        // std::bad_function_call here.
        std::exchange (placeHooks.after, nullptr)();
        placeHooks.happened = true;
    }
    return result;
}
} // namespace

AroundNextPlaceRead::AroundNextPlaceRead (std::function<bool()> when, std::function<void()> before,
                                          std::function<void()> after)
{
    jassert (placeHooks.getGeometry == nullptr);
    auto* x = X11Symbols::getInstance();
    placeHooks.getGeometry = std::exchange (x->xGetGeometry, &getGeometryHooked);
    placeHooks.translate = std::exchange (x->xTranslateCoordinates, &translateHooked);
    placeHooks.when = std::move (when);
    placeHooks.before = std::move (before);
    placeHooks.after = std::move (after);
}

AroundNextPlaceRead::~AroundNextPlaceRead()
{
    auto* x = X11Symbols::getInstance();
    x->xGetGeometry = placeHooks.getGeometry;
    x->xTranslateCoordinates = placeHooks.translate;
    placeHooks = {};
}

bool AroundNextPlaceRead::happened() const noexcept { return placeHooks.happened; }

namespace
{
struct WatchHooks
{
    X11Symbols::XOpenDisplay open = nullptr;
    X11Symbols::XGetGeometry getGeometry = nullptr;
    X11Symbols::XSendEvent sendEvent = nullptr;
    X11Symbols::XSelectInput selectInput = nullptr;
    XErrorHandler errorHandler = nullptr;
    // `opened` counts every XOpenDisplay on the message thread, whether or not it succeeds;
    // `reads` and `notices` count only connections other than JUCE's there.
    int opened = 0, reads = 0, notices = 0;
    // The resource base of the last read's connection, which names its
    // client, and of the connection that watches the restacking.
    XID lastReadsClient = 0, restackingWatchersClient = 0;
    juce::StringArray errors, jucesErrors;
};
WatchHooks watchHooks;
// The errors are heard on whichever thread made the request.
std::mutex watchErrorsLock;

::Display* openWatched (const char* name)
{
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        ++watchHooks.opened;
    return watchHooks.open (name);
}

Status getGeometryWatched (::Display* d, ::Drawable w, ::Window* root, int* x, int* y, unsigned int* width,
                           unsigned int* height, unsigned int* border, unsigned int* depth)
{
    if (ownOnMessageThread (d))
    {
        ++watchHooks.reads;
        // Overwritten at each such read, so killConnectionOfLastRead aims at the latest.
        watchHooks.lastReadsClient = ((_XPrivDisplay)d)->private3;
    }
    return watchHooks.getGeometry (d, w, root, x, y, width, height, border, depth);
}

Status sendEventWatched (::Display* d, ::Window w, Bool propagate, long mask, XEvent* event)
{
    if (ownOnMessageThread (d))
        ++watchHooks.notices;
    return watchHooks.sendEvent (d, w, propagate, mask, event);
}

void selectInputWatched (::Display* d, ::Window w, long mask)
{
    // Only substructure notices selected on the root of such a connection mark it; other masks and
    // windows pass unmarked.
    if (ownOnMessageThread (d) && w == DefaultRootWindow (d) && (mask & SubstructureNotifyMask) != 0)
        watchHooks.restackingWatchersClient = ((_XPrivDisplay)d)->private3;
    watchHooks.selectInput (d, w, mask);
}

int errorWatched (::Display* d, XErrorEvent* error)
{
    {
        // Added under the lock, to JUCE's list or the other by connection.
        const std::lock_guard<std::mutex> lock (watchErrorsLock);
        (d != jucesDisplay() ? watchHooks.errors : watchHooks.jucesErrors)
            .add ("error " + juce::String (error->error_code) + " of request " + juce::String (error->request_code) +
                  " on resource " + juce::String::toHexString ((juce::int64)error->resourceid));
    }
    // Chains to the handler set before, so its handling still happens; with none saved the error
    // is only recorded.
    return watchHooks.errorHandler != nullptr ? watchHooks.errorHandler (d, error) : 0;
}
} // namespace

OwnConnectionWatch::OwnConnectionWatch()
{
    jassert (watchHooks.open == nullptr);
    auto* x = X11Symbols::getInstance();
    watchHooks.open = std::exchange (x->xOpenDisplay, &openWatched);
    watchHooks.getGeometry = std::exchange (x->xGetGeometry, &getGeometryWatched);
    watchHooks.sendEvent = std::exchange (x->xSendEvent, &sendEventWatched);
    watchHooks.selectInput = std::exchange (x->xSelectInput, &selectInputWatched);
    // XSetErrorHandler returns the handler it replaces, kept for chaining and for the destructor.
    watchHooks.errorHandler = XSetErrorHandler (&errorWatched);
}

OwnConnectionWatch::~OwnConnectionWatch()
{
    auto* x = X11Symbols::getInstance();
    x->xOpenDisplay = watchHooks.open;
    x->xGetGeometry = watchHooks.getGeometry;
    x->xSendEvent = watchHooks.sendEvent;
    x->xSelectInput = watchHooks.selectInput;
    XSetErrorHandler (watchHooks.errorHandler);
    // The reset waits for an errorWatched call still adding on another thread.
    const std::lock_guard<std::mutex> lock (watchErrorsLock);
    watchHooks = {};
}

int OwnConnectionWatch::opened() const noexcept { return watchHooks.opened; }
int OwnConnectionWatch::placeReads() const noexcept { return watchHooks.reads; }
int OwnConnectionWatch::noticesSent() const noexcept { return watchHooks.notices; }
juce::StringArray OwnConnectionWatch::errorsHeard() const
{
    const std::lock_guard<std::mutex> lock (watchErrorsLock);
    return watchHooks.errors;
}

juce::StringArray OwnConnectionWatch::errorsOnJucesConnection() const
{
    const std::lock_guard<std::mutex> lock (watchErrorsLock);
    return watchHooks.jucesErrors;
}

bool jucesBrokenConnectionHandlerSet()
{
    // Xlib tells its own only as the one a set replaces.
    const auto current = XSetIOErrorHandler (nullptr);
    // The first call installed Xlib's default and returned what was set; putting that back returns
    // the default, so the two differ only when another handler was set.
    const auto xlibs = XSetIOErrorHandler (current);
    return current != xlibs;
}

namespace
{
// Kills from a fresh connection whose close syncs, so the client's connection is gone on return;
// zero means none was recorded.
bool killClient (XID client)
{
    OwnConnection c;
    if (c.display == nullptr || client == 0)
        return false;
    XKillClient (c.display, client);
    return true;
}
} // namespace

bool OwnConnectionWatch::killConnectionOfLastRead() { return killClient (watchHooks.lastReadsClient); }
bool OwnConnectionWatch::killRestackingWatchersConnection()
{
    // Cleared as it is used: a second call fails until a new watcher is seen.
    return killClient (std::exchange (watchHooks.restackingWatchersClient, 0));
}

namespace
{
// `passed` holds each outer call's rectangle; `cameBack` counts calls arriving while `below` runs,
// which are dropped, not forwarded.
struct OverHooks
{
    X11Symbols::XMoveResizeWindow below = nullptr;
    std::vector<juce::Rectangle<int>> passed;
    int cameBack = 0, depth = 0;
};
OverHooks overHooks;
// Outside the hooks so the reset keeps it: it counts calls still reaching the hook after restore.
int overReachedOnceGone = 0;

// A call re-entering once from inside `below` leaves one rectangle in `passed` and `cameBack` at
// 1.
void moveResizeOver (::Display* d, ::Window w, int x, int y, unsigned int width, unsigned int height)
{
    if (overHooks.below == nullptr)
        ++overReachedOnceGone;
    else if (overHooks.depth > 0)
        ++overHooks.cameBack;
    else
    {
        overHooks.passed.push_back ({x, y, (int)width, (int)height});
        ++overHooks.depth;
        overHooks.below (d, w, x, y, width, height);
        --overHooks.depth;
    }
}
} // namespace

HookOverMoveResize::HookOverMoveResize()
{
    jassert (overHooks.below == nullptr);
    overHooks.below = std::exchange (X11Symbols::getInstance()->xMoveResizeWindow, &moveResizeOver);
}

HookOverMoveResize::~HookOverMoveResize()
{
    X11Symbols::getInstance()->xMoveResizeWindow = overHooks.below;
    overHooks = {};
}

std::vector<juce::Rectangle<int>> HookOverMoveResize::passed() const { return overHooks.passed; }
int HookOverMoveResize::cameBack() const noexcept { return overHooks.cameBack; }
int HookOverMoveResize::reachedOnceGone() noexcept { return overReachedOnceGone; }

// Keeps its own connection for its whole life and puts the window, at 0,0, into a plain window of
// its size at screenPosition.
StandInFrame::StandInFrame (juce::Component& window, juce::Point<int> screenPosition)
    : display (XOpenDisplay (nullptr)), client (windowOf (window))
{
    auto* d = static_cast<::Display*> (display);
    if (d == nullptr || client == 0)
        return;
    const auto size = boundsOn (d, client);
    frame = XCreateSimpleWindow (d, DefaultRootWindow (d), screenPosition.x, screenPosition.y,
                                 (unsigned)size.getWidth(), (unsigned)size.getHeight(), 0, 0, 0);
    XMapWindow (d, frame);
    XReparentWindow (d, client, frame, 0, 0);
    // Synced so the frame is mapped and holds the window before the constructor returns.
    XSync (d, False);
}

StandInFrame::~StandInFrame()
{
    auto* d = static_cast<::Display*> (display);
    if (d == nullptr)
        return;
    if (frame != 0)
    {
        // Put back on the root at its current screen place, so removing the frame does not move
        // it.
        const auto at = boundsOn (d, client);
        XReparentWindow (d, client, DefaultRootWindow (d), at.getX(), at.getY());
        XDestroyWindow (d, frame);
    }
    XSync (d, False);
    XCloseDisplay (d);
}

void StandInFrame::moveTo (juce::Point<int> screenPosition)
{
    auto* d = static_cast<::Display*> (display);
    if (d == nullptr || frame == 0)
        return;
    // The window inside moves with the frame; the sync has the server done before returning.
    XMoveWindow (d, frame, screenPosition.x, screenPosition.y);
    XSync (d, False);
}

// Resizes through its own connection, not JUCE, then waits up to patientMs for the server to
// report other bounds; a target equal to the current bounds waits the whole time.
void resizeAtOnce (juce::Component& window, juce::Rectangle<int> screenBounds)
{
    OwnConnection c;
    const auto target = windowOf (window);
    if (c.display == nullptr || target == 0)
        return;
    const auto before = boundsOn (c.display, target);
    XMoveResizeWindow (c.display, target, screenBounds.getX(), screenBounds.getY(), (unsigned)screenBounds.getWidth(),
                       (unsigned)screenBounds.getHeight());
    XSync (c.display, False);
    // A manager answers in its own time: the server shows a change once it
    // has, and has sent the program its notice with it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (patientMs);
    while (boundsOn (c.display, target) == before && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
}

void destroyAtOnce (juce::Component& window)
{
    OwnConnection c;
    // The close syncs, so the window is gone on the server on return.
    if (const auto target = windowOf (window); c.display != nullptr && target != 0)
        XDestroyWindow (c.display, target);
}

void clickAtOnce (juce::Point<int> screenPos)
{
    OwnConnection c;
    if (c.display == nullptr)
        return;
    // Screen -1 is the pointer's current one and CurrentTime means no delay: move, then press and
    // release button 1, flushed as the connection closes.
    XTestFakeMotionEvent (c.display, -1, screenPos.x, screenPos.y, CurrentTime);
    XTestFakeButtonEvent (c.display, 1, True, CurrentTime);
    XTestFakeButtonEvent (c.display, 1, False, CurrentTime);
}
} // namespace testsupport
