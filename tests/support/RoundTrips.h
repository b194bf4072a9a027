#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The program's questions to the X server, on JUCE's own connection and
// on the program's, as a test makes a race with them certain or counts
// them.
namespace testsupport
{
// The program's next read of JUCE's connection on the message thread,
// outside JUCE's own reading of its events, first waits for `meanwhile` to
// be done: a question that waits for a reply (a window property it reads,
// as JUCE does on every move, resize or state it asks for), or a look into
// the queue for one kind of a window's events (JUCE's repaint looks for its
// pictures' arrival). What the server sends the program meanwhile reaches
// the connection before the reply, or the look, which reads it into Xlib's
// queue, with nothing left on the socket to wake JUCE's loop. Only while
// this lives.
class DuringNextQuestion
{
public:
    enum class After
    {
        anything,
        // The next question after the program has asked to move or resize
        // one of its windows: the server's notice of that comes with it.
        itsOwnResize
    };
    explicit DuringNextQuestion (std::function<void()> meanwhile, After after = After::anything);
    ~DuringNextQuestion();
    // The question was asked, and `meanwhile` done before its reply.
    bool happened() const noexcept;

    JUCE_DECLARE_NON_COPYABLE (DuringNextQuestion)
};

// The program's next read of a window's place and size on a connection of
// its own (not JUCE's), on the message thread, made while `when` holds:
// `before` is done before it reads, `after` once it has read, before the
// program goes on with what it read. Only while this lives.
class AroundNextPlaceRead
{
public:
    AroundNextPlaceRead (std::function<bool()> when, std::function<void()> before, std::function<void()> after);
    ~AroundNextPlaceRead();
    bool happened() const noexcept;

    JUCE_DECLARE_NON_COPYABLE (AroundNextPlaceRead)
};

// A frame of the test's around a window of the program's, as a window
// manager puts a window it takes over in one, made at a place of its own.
// Moved, it takes the window along with no notice to the program (a
// manager sends one of its own, in its own time). The window goes back to
// the screen, where it stands, when this goes. On a bare display.
class StandInFrame
{
public:
    StandInFrame (juce::Component& window, juce::Point<int> screenPosition);
    ~StandInFrame();
    void moveTo (juce::Point<int> screenPosition);

private:
    void* display = nullptr;
    unsigned long frame = 0, client = 0;
    JUCE_DECLARE_NON_COPYABLE (StandInFrame)
};

// What the program does on the message thread on connections of its own to
// the X server (not JUCE's), while this lives: the connections it opens
// (and the one that watches the restacking), and its reads of a window's place and notices sent on them; and every X
// error of a connection other than JUCE's (whose errors JUCE's handler
// takes as they come) that reaches the process's handler, told as a line.
// The handler set before still hears each.
class OwnConnectionWatch
{
public:
    OwnConnectionWatch();
    ~OwnConnectionWatch();
    int opened() const noexcept;
    int placeReads() const noexcept;
    int noticesSent() const noexcept;
    juce::StringArray errorsHeard() const;
    // The errors of JUCE's own connection that reached the process's handler.
    juce::StringArray errorsOnJucesConnection() const;
    // The server ends the connection of the program's last place read, as
    // when a client kills it; false before any.
    bool killConnectionOfLastRead();
    // The same for the connection that watches the display's restacking
    // (the one that asks for the root window's structure events), once.
    bool killRestackingWatchersConnection();

    JUCE_DECLARE_NON_COPYABLE (OwnConnectionWatch)
};

// The process's handler of a broken connection is not Xlib's own (which
// ends the process at once) but JUCE's, which in a standalone app stops the
// loop: the setting the program runs in.
bool jucesBrokenConnectionHandlerSet();

// Another hook over JUCE's entry for moving and resizing a window, put on
// top of the program's own as a library or a test puts one: it passes each
// request to what it found there, once. A request that comes back to it
// from below while it passes one, or that reaches it once it is gone, is
// counted and dropped.
class HookOverMoveResize
{
public:
    HookOverMoveResize();
    ~HookOverMoveResize();
    // The bounds of each request it passed on, in turn.
    std::vector<juce::Rectangle<int>> passed() const;
    int cameBack() const noexcept;
    // Requests that reached a hook of this kind after it had gone.
    static int reachedOnceGone() noexcept;

    JUCE_DECLARE_NON_COPYABLE (HookOverMoveResize)
};

// Through the server at once, from a connection of the test's, without
// pumping the program's messages: each is on the program's connection once
// it returns.
// The window moved and resized by another client; under a window manager,
// which judges the request, once the server shows what it made of it.
void resizeAtOnce (juce::Component& window, juce::Rectangle<int> screenBounds);
// The left button clicked at a point on the screen; the pointer stays there.
void clickAtOnce (juce::Point<int> screenPos);
// The window's X window destroyed by another client: the program still has
// the window, the server no longer.
void destroyAtOnce (juce::Component& window);
} // namespace testsupport
