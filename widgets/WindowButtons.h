#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A button that opens a window (a dialog, a chooser, an alert, another
// program's page) leaves the keyboard where it was. Given the keyboard by
// its click, it would have it handed back when the window goes (see
// ModalStacking), and the keys the user went on with, the patch list's
// arrows or Return, would reach the button and not the control they were
// meant for.
inline void leaveTheKeyboardOnClick (juce::Button& button) { button.setMouseClickGrabsKeyboardFocus (false); }
