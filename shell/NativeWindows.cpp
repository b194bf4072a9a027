// JUCE's own X connection and its loaded Xlib are reached through its X
// headers, which only a source that asks for them before JUCE's first
// inclusion gets: this file is compiled on its own, also in a unity build,
// and includes nothing that includes JUCE first.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "shell/NativeWindows.h"

#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <atomic>
#include <sys/eventfd.h>
#include <unistd.h>

namespace NativeWindows
{
using juce::X11Symbols;

// A connection of the program's own to the server, beside JUCE's. Every
// error on it is its own: it fails the request alone (a window gone since
// the program last heard of it) and never reaches the process's handler
// (Xlib's, outside a standalone app, ends the process). Broken (the server
// gone, or the connection killed as a client), it is only marked, and its
// owner opens another. Message thread only.
class OwnDisplay
{
public:
    // Null without a server that takes one.
    static std::unique_ptr<OwnDisplay> open()
    {
        if (auto* d = X11Symbols::getInstance()->xOpenDisplay (nullptr))
            return std::unique_ptr<OwnDisplay> (new OwnDisplay (d));
        return nullptr;
    }

    ~OwnDisplay()
    {
        const Use use;
        if (const auto close = (int (*) (::Display*))xLib.getFunction ("XCloseDisplay"))
            close (display);
    }

    ::Display* get() const noexcept { return display; }
    bool isBroken() const noexcept { return broken; }

    // Around every call on one: Xlib tells a broken connection to the
    // process's handler before the connection's own, and JUCE's stops a
    // standalone app's loop as for JUCE's connection. For the use's length
    // the process's handler leaves it to the connection's.
    class Use
    {
    public:
        Use() : previous (X11Symbols::getInstance()->xSetIOErrorHandler (&leftToTheConnection)) {}
        ~Use() { X11Symbols::getInstance()->xSetIOErrorHandler (previous); }

    private:
        static int leftToTheConnection (::Display*) { return 0; }
        const XIOErrorHandler previous;
        JUCE_DECLARE_NON_COPYABLE (Use)
    };

private:
    using WireToError = Bool (*) (::Display*, XErrorEvent*, void*);
    using SetWireToError = WireToError (*) (::Display*, int, WireToError);
    using SetIOErrorExit = void (*) (::Display*, XIOErrorExitHandler, void*);

    explicit OwnDisplay (::Display* d) : display (d)
    {
        // Xlib hands each error on this connection to its converter first,
        // and takes one that answers False as handled.
        if (const auto setWireToError = (SetWireToError)xLib.getFunction ("XESetWireToError"))
            for (int code = 1; code <= LastExtensionError; ++code)
                setWireToError (display, code, [] (::Display*, XErrorEvent*, void*) -> Bool { return False; });
        // What Xlib does last with a broken connection: only marked here,
        // where Xlib's own would end the process at once.
        if (const auto setIOErrorExit = (SetIOErrorExit)xLib.getFunction ("XSetIOErrorExitHandler"))
            setIOErrorExit (
                display, [] (::Display*, void* self) { static_cast<OwnDisplay*> (self)->broken = true; }, this);
    }

    // Held for the connection's life: Xlib stays loaded until it is closed,
    // whatever becomes of JUCE's symbols.
    juce::DynamicLibrary xLib{"libX11.so.6"};
    ::Display* const display;
    bool broken = false;

    JUCE_DECLARE_NON_COPYABLE (OwnDisplay)
};

namespace
{

::Display* programDisplay()
{
    if (auto* system = juce::XWindowSystem::getInstanceWithoutCreating())
        return system->getDisplay();
    return nullptr;
}

::Window windowOf (const juce::Component& component)
{
    if (auto* peer = component.getPeer())
        return (::Window) (juce::pointer_sized_uint)peer->getNativeHandle();
    return 0;
}

bool isPassing (const juce::Component& window)
{
    auto* peer = window.getPeer();
    return peer == nullptr || (peer->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) != 0;
}

// The child of the root that holds the window: the window itself, or the
// frame a window manager put it in.
::Window topLevelOf (::Display* display, ::Window window)
{
    auto* x = X11Symbols::getInstance();
    for (int depth = 0; window != 0 && depth < 16; ++depth)
    {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (x->xQueryTree (display, window, &root, &parent, &children, &count) == 0)
            return 0;
        if (children != nullptr)
            x->xFree (children);
        if (parent == root || parent == 0)
            return window;
        window = parent;
    }
    return 0;
}

// The program's own connection for its questions about the server's view
// of its windows (where it has one, the work area) and its notices to
// JUCE: one for the whole run, opened at the first question and kept until
// JUCE's shutdown, which deletes it before JUCE's own connection (made
// after that one). A connection a question takes costs the server and the
// program a setup and the extensions' queries, and the size keeper asks
// each time a window's reports settle. It selects no events; those the
// server sends every client unasked are dropped after each use. Broken, it
// is closed after the use that found it, and the next question opens
// another. Message thread only.
class OwnConnection : private juce::DeletedAtShutdown
{
public:
    // The connection for one use; null without a display or a server that
    // takes one.
    struct Use
    {
        Use() : display (open()) {}
        ~Use()
        {
            if (current != nullptr)
                current->afterUse();
        }

    private:
        // First: its calls, and those of its end, are all inside it.
        const OwnDisplay::Use shield;

    public:
        ::Display* const display;
        JUCE_DECLARE_NON_COPYABLE (Use)
    };

private:
    explicit OwnConnection (std::unique_ptr<OwnDisplay> c) : connection (std::move (c)) {}
    ~OwnConnection() override { current = nullptr; }

    static ::Display* open()
    {
        JUCE_ASSERT_MESSAGE_THREAD
        if (current == nullptr && programDisplay() != nullptr)
            if (auto c = OwnDisplay::open())
                current = new OwnConnection (std::move (c));
        return current != nullptr ? current->connection->get() : nullptr;
    }

    void afterUse()
    {
        if (connection->isBroken())
            return delete this;
        auto* x = X11Symbols::getInstance();
        auto* display = connection->get();
        while (x->xEventsQueued (display, QueuedAlready) > 0)
        {
            XEvent event;
            x->xNextEvent (display, &event);
        }
    }

    const std::unique_ptr<OwnDisplay> connection;
    static inline OwnConnection* current = nullptr;
};

// Each window's limits, the place the program gave it and the bounds JUCE
// has it at, while it lives.
struct Limited : juce::ComponentListener
{
    // Of a window at the bounds the program gave it.
    Limited (juce::Component& w, SizeLimits l) : window (&w), limits (l)
    {
        w.addComponentListener (this);
        componentMovedOrResized (w, true, true);
        place = seenAsHinted().getPosition();
    }
    ~Limited() override
    {
        if (auto* w = window.getComponent())
            w->removeComponentListener (this);
    }

    void componentMovedOrResized (juce::Component&, bool, bool) override { seen = window->getScreenBounds(); }

    // As JUCE would tell the window manager of the window's bounds as it
    // has them (its hints), and ask the server for them.
    juce::Rectangle<int> seenAsHinted() const
    {
        return juce::Desktop::getInstance().getDisplays().logicalToPhysical (seen);
    }
    juce::Rectangle<int> seenAsAsked() const
    {
        auto* peer = window->getPeer();
        auto physical = seenAsHinted();
        if (peer != nullptr)
            if (const auto frame = peer->getFrameSizeIfPresent())
            {
                const auto border = (*frame).multipliedBy (peer->getPlatformScaleFactor());
                physical.translate (-border.getLeft(), -border.getTop());
            }
        return physical;
    }

    juce::Component::SafePointer<juce::Component> window;
    SizeLimits limits;
    // The place last asked for in its hints.
    juce::Point<int> place;
    // The window's bounds as JUCE last had them.
    juce::Rectangle<int> seen;
};
std::vector<std::unique_ptr<Limited>>& limitedWindows()
{
    static std::vector<std::unique_ptr<Limited>> list;
    return list;
}

Limited* limitedOf (::Window windowH)
{
    auto& list = limitedWindows();
    list.erase (std::remove_if (list.begin(), list.end(), [] (const auto& l) { return l->window == nullptr; }),
                list.end());
    for (auto& l : list)
        if (windowOf (*l->window) == windowH)
            return l.get();
    return nullptr;
}

void addLimits (XSizeHints& hints, const SizeLimits& limits)
{
    hints.flags |= PMinSize;
    hints.min_width = limits.minWidth;
    hints.min_height = limits.minHeight;
    if (limits.maxWidth > 0 && limits.maxHeight > 0)
    {
        hints.flags |= PMaxSize;
        hints.max_width = limits.maxWidth;
        hints.max_height = limits.maxHeight;
    }
}

// Puts `hook` in JUCE's table of Xlib's functions in place of JUCE's own
// in `slot`, which `juces` keeps for the hook to call; once, however often
// asked. Where another hook has been put over ours since (a library's, a
// test's), the table stays as it is: ours again on top would call the
// other, which calls ours, without end.
template <typename Function, typename Hook>
void hookInto (Function& slot, Function& juces, Hook hook)
{
    if (juces == nullptr || slot == juces)
    {
        juces = slot;
        slot = hook;
    }
}

// JUCE's own writes of the hints, with the limits of a window that has them.
X11Symbols::XSetWMNormalHints juceSetHints = nullptr;

void setHintsWithLimits (::Display* display, ::Window windowH, XSizeHints* hints)
{
    if (hints != nullptr)
        if (auto* limited = limitedOf (windowH))
        {
            addLimits (*hints, limited->limits);
            // JUCE's repeat of the bounds it has keeps the place the
            // program gave (see moveResizeUnlessRepeated).
            const juce::Rectangle<int> hinted (hints->x, hints->y, hints->width, hints->height);
            if ((hints->flags & USPosition) != 0 && hinted == limited->seenAsHinted())
            {
                hints->x = limited->place.x;
                hints->y = limited->place.y;
            }
            else if ((hints->flags & USPosition) != 0)
            {
                limited->place = {hints->x, hints->y};
            }
        }
    juceSetHints (display, windowH, hints);
}

// JUCE's own requests to move or resize a window. Its first paint, and
// each repaint after it let go of the window's picture (idle for a few
// seconds), asks the server again for the bounds JUCE has: the server may
// have moved the window on since (a manager taking it over, or another
// client), and the request would take it back. A request of the bounds
// JUCE already has is not sent; the size keeper finds where the server
// has the window once its reports settle.
X11Symbols::XMoveResizeWindow juceMoveResize = nullptr;

void moveResizeUnlessRepeated (::Display* display, ::Window windowH, int x, int y, unsigned int width,
                               unsigned int height)
{
    const juce::Rectangle<int> bounds (x, y, (int)width, (int)height);
    if (auto* limited = limitedOf (windowH); limited != nullptr && bounds == limited->seenAsAsked())
        return;
    juceMoveResize (display, windowH, x, y, width, height);
}

// JUCE's look-up of each key it reads, and its refresh of the keyboard's
// mapping when the server changed it.
X11Symbols::XLookupString juceLookupString = nullptr;
X11Symbols::XRefreshKeyboardMapping juceRefreshMapping = nullptr;
// The modifier bit Alt is on, found as JUCE finds it; -1 until the first
// key after a change of the mapping.
int altMask = -1;

int altMaskOf (::Display* display)
{
    auto* x = X11Symbols::getInstance();
    const auto altCode = x->xKeysymToKeycode (display, XK_Alt_L);
    auto* mapping = x->xGetModifierMapping (display);
    if (mapping == nullptr)
        return 0;
    int mask = 0;
    for (int modifier = 0; modifier < 8; ++modifier)
        for (int i = 0; i < mapping->max_keypermod; ++i)
            if (altCode != 0 && mapping->modifiermap[modifier * mapping->max_keypermod + i] == altCode)
                mask = 1 << modifier;
    x->xFreeModifiermap (mapping);
    return mask;
}

// Called by JUCE with the key event it reads, before it takes the key with
// the modifiers it follows: they become those the event says were down.
int lookupStringWithItsModifiers (XKeyEvent* event, const char* text, int size, KeySym* sym, XComposeStatus* status)
{
    if (event != nullptr && event->display != nullptr)
    {
        if (altMask < 0)
            altMask = altMaskOf (event->display);
        const auto state = (int)event->state;
        int keys = 0;
        if ((state & ShiftMask) != 0)
            keys |= juce::ModifierKeys::shiftModifier;
        if ((state & ControlMask) != 0)
            keys |= juce::ModifierKeys::ctrlModifier;
        if (altMask != 0 && (state & altMask) != 0)
            keys |= juce::ModifierKeys::altModifier;
        auto& current = juce::ModifierKeys::currentModifiers;
        current = current.withOnlyMouseButtons().withFlags (keys);
    }
    return juceLookupString (event, text, size, sym, status);
}

void refreshMappingAndAlt (XMappingEvent* event)
{
    altMask = -1;
    juceRefreshMapping (event);
}
} // namespace

juce::Array<juce::Component*> waitingWindows()
{
    juce::Array<juce::Component*> windows;
    auto& modal = *juce::ModalComponentManager::getInstance();
    for (int i = modal.getNumModalComponents(); --i >= 0;)
        if (auto* c = modal.getModalComponent (i))
            if (auto* top = c->getTopLevelComponent(); top->isOnDesktop() && top->isVisible() && !isPassing (*top))
                windows.addIfNotAlreadyThere (top);
    return windows;
}

juce::Array<juce::Component*> shownWindows()
{
    juce::Array<juce::Component*> windows;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c->isVisible() && !isPassing (*c))
            windows.add (c);
    return windows;
}

juce::Component* ownerFor (const juce::Component& window)
{
    auto waiting = waitingWindows();
    waiting.removeFirstMatchingValue (const_cast<juce::Component*> (&window));
    if (!waiting.isEmpty())
        return waiting.getLast();
    // The desktop lists its windows in the order they came to the front.
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* c = desktop.getComponent (i); c != &window && c->isVisible() && !isPassing (*c))
            return c;
    return nullptr;
}

void setOwner (juce::Component& window, const juce::Component& owner)
{
    auto* display = programDisplay();
    const auto windowH = windowOf (window), ownerH = windowOf (owner);
    if (display == nullptr || windowH == 0 || ownerH == 0)
        return;
    // A manager reads the type and the state when the window is mapped.
    jassert (!window.isVisible());
    using Atoms = juce::XWindowSystemUtilities::Atoms;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    auto* x = X11Symbols::getInstance();
    x->xChangeProperty (display, windowH, XA_WM_TRANSIENT_FOR, XA_WINDOW, 32, PropModeReplace,
                        (const unsigned char*)&ownerH, 1);
    const ::Atom dialog = Atoms::getCreating (display, "_NET_WM_WINDOW_TYPE_DIALOG");
    x->xChangeProperty (display, windowH, Atoms::getCreating (display, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32,
                        PropModeReplace, (const unsigned char*)&dialog, 1);
    // Added to the states JUCE gave it.
    const ::Atom modal = Atoms::getCreating (display, "_NET_WM_STATE_MODAL");
    x->xChangeProperty (display, windowH, Atoms::getCreating (display, "_NET_WM_STATE"), XA_ATOM, 32, PropModeAppend,
                        (const unsigned char*)&modal, 1);
    x->xFlush (display);
}

void tellSizeLimits (juce::Component& window, SizeLimits limits)
{
    auto* display = programDisplay();
    auto* peer = window.getPeer();
    if (display == nullptr || peer == nullptr)
        return;
    auto* limited = limitedOf (windowOf (window));
    if (limited != nullptr)
        limited->limits = limits;
    else
        limited = limitedWindows().emplace_back (std::make_unique<Limited> (window, limits)).get();
    auto* x = X11Symbols::getInstance();
    hookInto (x->xSetWMNormalHints, juceSetHints, &setHintsWithLimits);
    hookInto (x->xMoveResizeWindow, juceMoveResize, &moveResizeUnlessRepeated);
    // Its present size, at the place last asked for: one the server
    // reported may be a manager's passing place.
    const auto size = peer->getBounds();
    const auto place = limited->place;
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = place.x;
    hints.y = place.y;
    hints.width = size.getWidth();
    hints.height = size.getHeight();
    juce::XWindowSystemUtilities::ScopedXLock lock;
    x->xSetWMNormalHints (display, windowOf (window), &hints);
    x->xFlush (display);
}

void makeManagersAtoms()
{
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = system != nullptr ? system->getDisplay() : nullptr;
    if (display == nullptr)
        return;
    using Atoms = juce::XWindowSystemUtilities::Atoms;
    // JUCE's own record of them, which it reads on every use.
    auto& atoms = const_cast<Atoms&> (system->getAtoms());
    const std::pair<::Atom*, const char*> named[] = {
        {&atoms.protocols, "WM_PROTOCOLS"},
        {&atoms.protocolList[Atoms::TAKE_FOCUS], "WM_TAKE_FOCUS"},
        {&atoms.protocolList[Atoms::DELETE_WINDOW], "WM_DELETE_WINDOW"},
        {&atoms.protocolList[Atoms::PING], "_NET_WM_PING"},
        {&atoms.changeState, "WM_CHANGE_STATE"},
        {&atoms.state, "WM_STATE"},
        {&atoms.windowType, "_NET_WM_WINDOW_TYPE"},
        {&atoms.windowState, "_NET_WM_STATE"},
        {&atoms.windowStateHidden, "_NET_WM_STATE_HIDDEN"},
    };
    juce::XWindowSystemUtilities::ScopedXLock lock;
    for (const auto& [atom, name] : named)
        if (*atom == None)
            *atom = Atoms::getCreating (display, name);
}

void takeModifiersFromEachKey()
{
    auto* x = X11Symbols::getInstance();
    hookInto (x->xLookupString, juceLookupString, &lookupStringWithItsModifiers);
    hookInto (x->xRefreshKeyboardMapping, juceRefreshMapping, &refreshMappingAndAlt);
    altMask = -1;
}

std::optional<juce::Rectangle<int>> boundsOnServer (const juce::Component& window)
{
    const auto windowH = windowOf (window);
    if (windowH == 0)
        return std::nullopt;
    const OwnConnection::Use use;
    auto* own = use.display;
    if (own == nullptr)
        return std::nullopt;
    auto* x = X11Symbols::getInstance();
    std::optional<juce::Rectangle<int>> bounds;
    ::Window root = 0, child = 0;
    int wx = 0, wy = 0, rootX = 0, rootY = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    if (x->xGetGeometry (own, (::Drawable)windowH, &root, &wx, &wy, &width, &height, &border, &depth) != 0 &&
        x->xTranslateCoordinates (own, windowH, root, 0, 0, &rootX, &rootY, &child) != 0)
        bounds = juce::Desktop::getInstance().getDisplays().physicalToLogical (
            juce::Rectangle<int> (rootX, rootY, (int)width, (int)height));
    return bounds;
}

void rereadBounds (const juce::Component& window)
{
    const auto windowH = windowOf (window);
    if (windowH == 0)
        return;
    const OwnConnection::Use use;
    auto* own = use.display;
    if (own == nullptr)
        return;
    auto* x = X11Symbols::getInstance();
    // JUCE takes any notice that a window moved with its gravity as a cue to
    // read the window's place and size from the server.
    XEvent event{};
    event.xgravity.type = GravityNotify;
    event.xgravity.event = windowH;
    event.xgravity.window = windowH;
    x->xSendEvent (own, windowH, False, StructureNotifyMask, &event);
    // An error (the window gone meanwhile) comes with a later reply.
    x->xFlush (own);
}

bool displayOpens()
{
    juce::DynamicLibrary xLib{"libX11.so.6"};
    const auto open = (::Display * (*)(const char*)) xLib.getFunction ("XOpenDisplay");
    const auto close = (int (*) (::Display*))xLib.getFunction ("XCloseDisplay");
    if (open == nullptr || close == nullptr)
        return false;
    auto* display = open (nullptr);
    if (display == nullptr)
        return false;
    close (display);
    return true;
}

juce::Rectangle<int> workArea()
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* main = displays.getPrimaryDisplay();
    if (main == nullptr)
        return {};
    const OwnConnection::Use use;
    auto* own = use.display;
    if (own == nullptr)
        return main->userArea;
    auto* x = X11Symbols::getInstance();
    const auto property = [&] (const char* name, long offset, long length)
    {
        std::vector<long> values;
        ::Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const auto atom = x->xInternAtom (own, name, True);
        if (atom != None &&
            x->xGetWindowProperty (own, x->xDefaultRootWindow (own), atom, offset, length, False, XA_CARDINAL, &type,
                                   &format, &count, &after, &data) == Success &&
            data != nullptr && format == 32)
            values.assign ((const long*)data, (const long*)data + count);
        if (data != nullptr)
            x->xFree (data);
        return values;
    };
    // Four numbers a desktop.
    const auto desktop = property ("_NET_CURRENT_DESKTOP", 0, 1);
    auto area = property ("_NET_WORKAREA", 4 * (desktop.empty() ? 0 : desktop[0]), 4);
    if (area.size() != 4 && !desktop.empty())
        area = property ("_NET_WORKAREA", 0, 4);
    if (area.size() != 4)
        return main->userArea;
    const auto told =
        displays.physicalToLogical (juce::Rectangle<int> ((int)area[0], (int)area[1], (int)area[2], (int)area[3]));
    const auto onMain = told.getIntersection (main->totalArea);
    return onMain.isEmpty() ? main->userArea : onMain;
}

//==============================================================================
// Xlib calls the function set with XSetAfterFunction at the end of every
// request on the connection, after its reply if it waited for one.
struct FetchedEvents::Watch
{
    using AfterFunction = int (*) (::Display*);
    using SetAfterFunction = AfterFunction (*) (::Display*, AfterFunction);

    explicit Watch (::Display* d) : display (d)
    {
        const auto setAfter = (SetAfterFunction)xLib.getFunction ("XSetAfterFunction");
        wakeFd = eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (setAfter == nullptr || wakeFd < 0)
            return;
        // The callback finds the watch anew: one already taken for this
        // turn of the loop may run after the watch has gone.
        juce::LinuxEventLoop::registerFdCallback (wakeFd,
                                                  [] (int)
                                                  {
                                                      if (auto* w = current.load())
                                                          w->handleFetched();
                                                  });
        current = this;
        juce::XWindowSystemUtilities::ScopedXLock lock;
        previous = setAfter (display, &afterRequest);
        installed = true;
    }

    ~Watch()
    {
        if (installed && displayIsJuces())
        {
            juce::XWindowSystemUtilities::ScopedXLock lock;
            if (const auto setAfter = (SetAfterFunction)xLib.getFunction ("XSetAfterFunction"))
                setAfter (display, previous);
        }
        current = nullptr;
        if (wakeFd >= 0)
        {
            if (installed)
                juce::LinuxEventLoop::unregisterFdCallback (wakeFd);
            close (wakeFd);
        }
    }

    bool displayIsJuces() const
    {
        auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
        return system != nullptr && system->getDisplay() == display;
    }

    // On whichever thread made the request: only wakes the loop, once
    // until it has run.
    static int afterRequest (::Display* d)
    {
        auto* w = current.load();
        if (w == nullptr || w->display != d)
            return 0;
        if (!w->woken.load() && X11Symbols::getInstance()->xEventsQueued (d, QueuedAfterReading) > 0 &&
            !w->woken.exchange (true))
        {
            const uint64_t one = 1;
            [[maybe_unused]] const auto written = write (w->wakeFd, &one, sizeof (one));
        }
        return w->previous != nullptr ? w->previous (d) : 0;
    }

    // On the message thread: JUCE's own reader, as when the socket wakes it.
    void handleFetched()
    {
        uint64_t count = 0;
        [[maybe_unused]] const auto read = ::read (wakeFd, &count, sizeof (count));
        woken = false;
        if (displayIsJuces())
            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (
                X11Symbols::getInstance()->xConnectionNumber (display));
    }

    ::Display* const display;
    juce::DynamicLibrary xLib{"libX11.so.6"};
    AfterFunction previous = nullptr;
    int wakeFd = -1;
    bool installed = false;
    std::atomic<bool> woken{false};
    static inline std::atomic<Watch*> current{nullptr};
};

namespace
{
std::weak_ptr<FetchedEvents::Watch> sharedWatch;
}

FetchedEvents::FetchedEvents()
{
    auto* system = juce::XWindowSystem::getInstance();
    auto* display = system != nullptr ? system->getDisplay() : nullptr;
    if (display == nullptr)
        return;
    watch = sharedWatch.lock();
    if (watch == nullptr || watch->display != display)
    {
        watch = std::make_shared<Watch> (display);
        sharedWatch = watch;
    }
}

FetchedEvents::~FetchedEvents() = default;

//==============================================================================
class Stacking::Asking
{
public:
    explicit Asking (Stacking& s)
        : stacking (s), display (s.connection != nullptr && !s.connection->isBroken() ? s.connection->get() : nullptr)
    {
    }
    ~Asking() { stacking.leaveIfBroken(); }

private:
    // First: the calls of the use are all inside it.
    const OwnDisplay::Use shield;
    Stacking& stacking;

public:
    ::Display* const display;
    JUCE_DECLARE_NON_COPYABLE (Asking)
};

Stacking::Stacking (std::function<void()> r) : restacked (std::move (r)) { connect(); }

Stacking::~Stacking()
{
    if (fd >= 0)
        juce::LinuxEventLoop::unregisterFdCallback (fd);
}

void Stacking::connect()
{
    if (programDisplay() == nullptr)
        return;
    connection = OwnDisplay::open();
    if (connection == nullptr)
        return;
    const Asking asking (*this);
    auto* x = X11Symbols::getInstance();
    x->xSelectInput (asking.display, x->xDefaultRootWindow (asking.display), SubstructureNotifyMask);
    x->xFlush (asking.display);
    fd = x->xConnectionNumber (asking.display);
    // A callback already taken for this turn of the loop may still run
    // after this object has gone.
    juce::LinuxEventLoop::registerFdCallback (fd,
                                              [self = juce::WeakReference<Stacking> (this)] (int)
                                              {
                                                  if (self != nullptr)
                                                      self->readEvents();
                                              });
}

void Stacking::leaveIfBroken()
{
    if (fd < 0 || connection == nullptr || !connection->isBroken())
        return;
    // The socket stays readable at its end: no longer listened on.
    juce::LinuxEventLoop::unregisterFdCallback (fd);
    fd = -1;
    // Not here: a caller up the stack may still hold the connection.
    juce::MessageManager::callAsync (
        [self = juce::WeakReference<Stacking> (this)]
        {
            if (self == nullptr)
                return;
            self->connection = nullptr;
            self->connect();
            if (self != nullptr && self->restacked)
                self->restacked();
        });
}

void Stacking::readEvents()
{
    const Asking asking (*this);
    auto* own = asking.display;
    if (own == nullptr)
        return;
    auto* x = X11Symbols::getInstance();
    // The questions asked while handling may read further events: they are
    // handled before the callback returns, as the socket shows no more.
    while (x->xPending (own) > 0)
    {
        bool changed = false;
        while (x->xPending (own) > 0)
        {
            XEvent event;
            x->xNextEvent (own, &event);
            changed = changed || event.type == ConfigureNotify || event.type == MapNotify ||
                      event.type == UnmapNotify || event.type == ReparentNotify;
            if (event.type == UnmapNotify && isProgramsWindow (event.xunmap.window))
                programsWindowWent = true;
        }
        if (changed && restacked)
            restacked();
    }
}

bool Stacking::isProgramsWindow (unsigned long window)
{
    // Every window JUCE makes has an id of its connection's range: one that
    // came and went before the program heard of it still shows as its own.
    // Xlib's display keeps the range as its third and fourth private fields.
    auto* juces = (_XPrivDisplay)programDisplay();
    return juces != nullptr && (window & ~juces->private4) == juces->private3;
}

bool Stacking::takeProgramsWindowWent() { return std::exchange (programsWindowWent, false); }

bool Stacking::hasOwner (const juce::Component& window)
{
    const auto windowH = windowOf (window);
    const Asking asking (*this);
    if (asking.display == nullptr || windowH == 0)
        return false;
    ++questions;
    auto* x = X11Symbols::getInstance();
    ::Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = x->xGetWindowProperty (asking.display, windowH, XA_WM_TRANSIENT_FOR, 0, 1, False, XA_WINDOW,
                                              &type, &format, &count, &after, &data) == Success &&
                       count > 0;
    if (data != nullptr)
        x->xFree (data);
    return found;
}

unsigned long Stacking::focusedWindow()
{
    const Asking asking (*this);
    if (asking.display == nullptr)
        return 0;
    ++questions;
    ::Window focus = 0;
    int revert = 0;
    X11Symbols::getInstance()->xGetInputFocus (asking.display, &focus, &revert);
    return focus;
}

juce::Component* Stacking::withKeyboard (const juce::Array<juce::Component*>& windows)
{
    const auto focus = focusedWindow();
    for (auto* window : windows)
        if (focus != 0 && windowOf (*window) == focus)
            return window;
    return nullptr;
}

bool Stacking::keyboardNowhere()
{
    const Asking asking (*this);
    if (asking.display == nullptr)
        return false;
    const auto focus = focusedWindow();
    return focus == None || focus == PointerRoot ||
           focus == X11Symbols::getInstance()->xDefaultRootWindow (asking.display);
}

juce::Array<juce::Component*> Stacking::order()
{
    juce::Array<juce::Component*> order;
    const Asking asking (*this);
    auto* own = asking.display;
    if (own == nullptr)
        return order;
    auto* x = X11Symbols::getInstance();
    ++questions;
    std::vector<std::pair<::Window, juce::Component*>> shown;
    for (auto* c : shownWindows())
        if (const auto top = topLevelOf (own, windowOf (*c)); top != 0)
            shown.emplace_back (top, c);
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (x->xQueryTree (own, x->xDefaultRootWindow (own), &root, &parent, &children, &count) == 0)
        return order;
    for (unsigned int i = 0; i < count; ++i)
        for (const auto& [top, c] : shown)
            if (top == children[i])
                order.add (c);
    if (children != nullptr)
        x->xFree (children);
    return order;
}

void Stacking::raise (const juce::Array<juce::Component*>& lowestFirst, bool giveKeyboard)
{
    const Asking asking (*this);
    auto* own = asking.display;
    if (own == nullptr)
        return;
    ++questions;
    auto* x = X11Symbols::getInstance();
    ::Window top = 0;
    // Mapping a mapped window only raises it (a manager gets the request);
    // one that is not, minimised with its owner, is let be.
    for (auto* c : lowestFirst)
    {
        const auto w = windowOf (*c);
        XWindowAttributes attributes{};
        if (w != 0 && x->xGetWindowAttributes (own, w, &attributes) != 0 && attributes.map_state == IsViewable)
        {
            x->xMapRaised (own, w);
            top = w;
        }
    }
    if (giveKeyboard && top != 0)
        x->xSetInputFocus (own, top, RevertToParent, CurrentTime);
    // Carried out before the restacking it causes is reported back.
    x->xSync (own, False);
}
} // namespace NativeWindows
