#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Keeps a window at the sizes it is made for, with the window manager as a
// peer. The manager is told those sizes (its size hints). A size outside
// them is judged once the reports have settled, never from inside JUCE's
// own moved/resized callback: a manager taking a window over on a busy
// machine reports it first at a passing place and size (Openbox: 128 x 128
// in the corner), and a tiling manager resizes a window twice in quick
// turns as it re-tiles. Such a size is asked into the sizes allowed, as a
// manager clamps a request (never back to an earlier size: the last size
// asked is what its asker wants), at the last place it had at a size it
// allows, once; one the manager imposes again (or refuses to change) is
// kept and laid out as it is. Whatever happens, the window ends where the
// server shows it: a request the manager dropped is not taken for granted.
namespace WholeWindow
{
struct Sizes
{
    int minWidth = 0, minHeight = 0;
    // 0: no largest size.
    int maxWidth = 0, maxHeight = 0;

    bool allows (int width, int height) const noexcept
    {
        return width >= minWidth && height >= minHeight && (maxWidth <= 0 || width <= maxWidth) &&
               (maxHeight <= 0 || height <= maxHeight);
    }
};

enum class State
{
    // At a size it allows.
    whole,
    // At another size not yet judged, or asked back to one it allows and
    // not yet answered: what is laid out may be passing too.
    passing,
    // At another size the manager keeps.
    kept
};

// From now on, for as long as the window lives. `changed` hears each new
// state, after the window has been laid out at its size. Again for the same
// window replaces the rule.
void keep (juce::Component& window, Sizes sizes, std::function<void (State)> changed = {});

// The window's state; whole for a window not kept.
State stateOf (const juce::Component& window);
} // namespace WholeWindow
