#include "shell/WholeWindow.h"

#include "shell/NativeWindows.h"

namespace
{
using WholeWindow::Sizes;
using WholeWindow::State;

// Long enough for a manager's passing report to be followed by its real
// one, and for a tiling manager's quick turns to end.
constexpr int settleMs = 250;

struct SizeKeeper : juce::ComponentListener, juce::Timer
{
    SizeKeeper (juce::Component& w, Sizes s, std::function<void (State)> c)
        : window (w), sizes (s), changed (std::move (c))
    {
        wholeAt = window.getPosition();
        window.addComponentListener (this);
        tellHints();
        if (!allowed())
        {
            state = State::passing;
            startTimer (settleMs);
        }
    }
    ~SizeKeeper() override { window.removeComponentListener (this); }

    bool allowed() const { return sizes.allows (window.getWidth(), window.getHeight()); }

    // Its present size brought into the sizes it allows, as a manager clamps
    // a request (the size last asked is what its asker wants), at the place
    // it last had at a size it allowed: a manager taking it over may have
    // shown it at a passing place too (Openbox: 128 x 128 in the corner).
    juce::Rectangle<int> clamped() const
    {
        const auto into = [] (int size, int least, int most)
        { return juce::jmax (least, most > 0 ? juce::jmin (size, most) : size); };
        return {wholeAt.x, wholeAt.y, into (window.getWidth(), sizes.minWidth, sizes.maxWidth),
                into (window.getHeight(), sizes.minHeight, sizes.maxHeight)};
    }

    // The sizes it allows, and its present place and size.
    void tellHints()
    {
        NativeWindows::tellSizeLimits (window, {sizes.minWidth, sizes.minHeight, sizes.maxWidth, sizes.maxHeight});
    }

    void componentMovedOrResized (juce::Component&, bool, bool) override
    {
        // A new report: the server's word is asked for again when it settles.
        reread = false;
        if (allowed())
        {
            wholeAt = window.getPosition();
            // Our own request to come back, taken for granted here: judged
            // once the server has had its say.
            if (askedFor.has_value() && *askedFor == window.getBounds())
                return;
            // Another size nobody asked for: the manager has moved on. The
            // server's word is looked at once the reports settle: a manager
            // may move a window it takes over on after its last report.
            askedFor.reset();
            startTimer (settleMs);
            // JUCE may have passed a size outside on as a request of its
            // own, which the manager refused: the hints would still ask it.
            if (state != State::whole)
                tellHints();
            return setState (State::whole);
        }
        if (state == State::kept)
            return;
        setState (State::passing);
        startTimer (settleMs);
    }

    // Once the reports have settled: the server's word decides.
    void timerCallback() override
    {
        stopTimer();
        // A request the manager dropped leaves JUCE believing it: JUCE reads
        // the server's word, and the judging waits for what it read.
        if (!reread)
            if (const auto onServer = NativeWindows::boundsOnServer (window);
                onServer.has_value() && *onServer != window.getScreenBounds())
            {
                reread = true;
                NativeWindows::rereadBounds (window);
                startTimer (settleMs);
                return;
            }
        reread = false;
        const auto asked = std::exchange (askedFor, std::nullopt);
        if (allowed())
            return setState (State::whole);
        if (!asked.has_value())
        {
            askedFor = clamped();
            window.setBounds (*askedFor);
            startTimer (settleMs);
            return;
        }
        setState (State::kept);
    }

    void setState (State s)
    {
        if (std::exchange (state, s) != s && changed)
            changed (s);
    }

    void componentBeingDeleted (juce::Component&) override;

    juce::Component& window;
    Sizes sizes;
    std::function<void (State)> changed;
    // Its place when last at a size it allows.
    juce::Point<int> wholeAt;
    State state = State::whole;
    // The place asked back to once, until the manager has answered.
    std::optional<juce::Rectangle<int>> askedFor;
    // JUCE was asked to read the server's word once for this judging.
    bool reread = false;
};

// One keeper a window, gone with it.
juce::OwnedArray<SizeKeeper> sizeKeepers;

SizeKeeper* keeperOf (const juce::Component& window)
{
    for (auto* k : sizeKeepers)
        if (&k->window == &window)
            return k;
    return nullptr;
}

void forgetSizeKeeper (juce::Component& window)
{
    if (auto* k = keeperOf (window))
        sizeKeepers.removeObject (k);
}

void SizeKeeper::componentBeingDeleted (juce::Component& w) { forgetSizeKeeper (w); }
} // namespace

void WholeWindow::keep (juce::Component& window, Sizes sizes, std::function<void (State)> changed)
{
    forgetSizeKeeper (window);
    sizeKeepers.add (new SizeKeeper (window, sizes, std::move (changed)));
}

WholeWindow::State WholeWindow::stateOf (const juce::Component& window)
{
    if (auto* k = keeperOf (window))
        return k->state;
    return State::whole;
}
