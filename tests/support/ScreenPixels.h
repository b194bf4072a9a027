#pragma once

#include "support/TestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
// What the display shows in that area of the screen, read back from the X
// server: a window's stale picture shows here, unlike in a fresh painting of
// the windows. An invalid image when no display is reachable.
juce::Image screenPixels (juce::Rectangle<int> area);

// The pixels once every visible window of the program over the area shows
// on the display what it paints now (all but a hundredth of its pixels),
// messages pumped meanwhile; the last reading after `timeoutMs`. No stretch
// of time tells a painted window from one a busy machine has not painted.
juce::Image settledScreenPixels (juce::Rectangle<int> area, int timeoutMs = patientMs);

// Pumps messages until the display shows in `area` what `expected` gives
// (differing in less than `share` of the pixels); false after `timeoutMs`.
bool screenShowsSoon (juce::Rectangle<int> area, const std::function<juce::Image()>& expected, double share,
                      int timeoutMs = patientMs);

// Pumps messages until the display shows the component as it paints itself
// now, where it stands (differing in less than `share` of the pixels): its
// window has painted its latest state. False after the timeout, also when
// the component is deleted meanwhile.
bool paintedOnScreen (juce::Component& component, double share = 0.1, int timeoutMs = patientMs);

// The share (0..1) of the two pictures' pixels that differ by more than a
// little in any channel; 1 when their sizes differ.
double differingShare (const juce::Image& a, const juce::Image& b);

// Every event the display has sent the program's windows so far (mapping,
// focus, exposure, pointer crossings) handled now, in one go, before what
// else the loop has waiting: for a step that needs them all behind it (the
// program itself handles them at its loop's next turn).
void handleDisplayEvents();

// The window tests install the program's ways with JUCE's reading of the
// display (the watch of the events a round trip fetched, the window
// manager's atoms, each key's own modifiers) before their first test, as the
// program does as it starts: every window test meets them. A run of one
// test of the suite TheProgramsOwnStart (as ctest runs each) installs none:
// there the program's own start must. True in such a run.
bool programsWaysLeftToItsStart();

// Every part of the window asked to repaint so far painted now, in one
// pass, the display's notices that earlier pictures have arrived handled
// first (JUCE paints no more while one is outstanding). Paints otherwise
// come from a timer, whenever a busy machine runs it.
void paintPendingNow (juce::Component& window);

// The real pointer moved to a point on the screen, the events that makes the
// display send handled. JUCE asks the real pointer, not the last event,
// whether a pressed button is still under it (when focus moves, or a fake
// mouse move comes, during the press): a press sent through a peer far from
// the pointer is let go by whatever of these comes first.
void movePointerTo (juce::Point<int> screenPos);

// Mouse events at points on the screen through a window's peer, as the
// display delivers them, with messages pumped after each (none with a
// `pumpMs` of 0: the events land within the present turn). The real pointer
// goes to each point reached with no button held (never during a drag: its
// motion would let the button go), and the events carry a clock of their
// own (from the object's making on, 20 ms an event), so a double click stays
// one on a slow machine.
class PeerMouse
{
public:
    explicit PeerMouse (juce::Component& window, int pumpMs = 20);
    ~PeerMouse();

    // One event there, the left button held or not; false when the window
    // has no peer.
    bool to (juce::Point<int> screenPos, bool buttonDown);
    bool click (juce::Point<int> screenPos);
    bool doubleClick (juce::Point<int> screenPos);

private:
    juce::Component::SafePointer<juce::Component> window;
    int pumpMs;
    juce::int64 time;

    JUCE_DECLARE_NON_COPYABLE (PeerMouse)
};

// A click at the component's centre through its window's peer (see
// PeerMouse); false when the component has no window on the screen.
bool clickThroughPeer (juce::Component& target);

// The display's own pointer moved to a point on the screen and its button
// (the left one unless told) pressed and released there (XTest), messages
// pumped after each: the events come from the X server, in the order and
// with the side effects a user's would have. The pointer goes back where it
// was. False when no display with XTest is reachable.
enum class MouseButton
{
    left,
    right
};
bool clickOnDisplay (juce::Point<int> screenPos, MouseButton button = MouseButton::left);

// A click at a point on the screen through the window's peer (see
// PeerMouse); false when the window is not on the screen.
bool clickThroughPeerAt (juce::Component& window, juce::Point<int> screenPos);
} // namespace testsupport
