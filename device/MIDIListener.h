/*
 * Declares the device link's listener interface from an X-macro table. Each row here becomes one
 * empty virtual handler, and other code can expand the same table with its own macro to forward or
 * record events. The table is therefore the one place where an event's name and signature are
 * defined. MIDIListener holds no state; it only supplies do-nothing defaults that a listener
 * overrides selectively.
 */
#pragma once

#include "device/Transmission.h"

#include <juce_audio_basics/juce_audio_basics.h>

// The program-wide event interface of the device link, one row per event:
// its name, its parameters and their names. Every operation has an empty
// default, so a listener overrides what it needs. Listeners register with
// MIDIMSGProcess::addListener and leave with removeListener; every call
// reaches them on the message thread, from the last registered to the first.
// A tool that must see every event (the tests' recorder) walks the same rows,
// so a new row needs no edit elsewhere.
//
// requestGivenUp: the engine stopped repeating an unanswered request (the
// command it repeated) after its retry limit; nothing more will come of it.
#define LUMORA_MIDI_LISTENER_EVENTS(X)                                                                      \
    X (deviceConnected, (), ())                                                                              \
    X (deviceDisconnected, (), ())                                                                           \
    X (connectionClosing, (), ())                                                                            \
    X (deviceStateChanged, (int mode), (mode))                                                               \
    X (deviceReady, (bool ready), (ready))                                                                   \
    X (firmwareMessageReceived, (const juce::MidiMessage& message), (message))                               \
    X (deviceStatusReceived, (const juce::MidiMessage& message), (message))                                  \
    X (deviceStatusShortReceived, (const juce::MidiMessage& message), (message))                             \
    X (deviceTextReceived, (juce::String text, int index), (text, index))                                    \
    X (globalSettingsRequested, (), ())                                                                      \
    X (bigData_transmission_complete, (TRANSMISSION_TYPE type, TRANSMISSION_STATE state), (type, state))     \
    X (progressTextChanged, (int kind, juce::String text), (kind, text))                                     \
    X (bigData_transmission_next, (), ())                                                                    \
    X (globalSettingsLoaded, (), ())                                                                         \
    X (globalGeneralSettingValueChanged, (int code, short value), (code, value))                             \
    X (MIDIListener_MIDIValueChanged, (int code, short value), (code, value))                                \
    X (MIDIListener_globalEQValueChanged, (short index, float value), (index, value))                        \
    X (MIDIListener_globalEQSwitchChanged, (int code, short value), (code, value))                           \
    X (moduleAlgorithmChanged, (short moduleSlot), (moduleSlot))                                             \
    X (chainRoutingChanged, (), ())                                                                          \
    X (presetListItemChanged, (int mode, short index), (mode, index))                                        \
    X (presetSelectRequested, (short index), (index))                                                        \
    X (presetStyleFilterChanged, (short style), (style))                                                     \
    X (presetSaved, (short index), (index))                                                                  \
    X (currentPresetUpdated, (), ())                                                                         \
    X (irNamesUpdated, (short irSlot, bool all), (irSlot, all))                                              \
    X (presetWillChange, (), ())                                                                             \
    X (updateExpViewDataListener, (int code, short index), (code, index))                                    \
    X (currentPresetNumberChanged, (short index), (index))                                                   \
    X (lockScreenListener, (), ())                                                                           \
    X (reloadDeviceData, (), ())                                                                             \
    X (resetFactoryListener, (bool done), (done))                                                            \
    X (reloadAfterReset, (), ())                                                                             \
    X (chainNodeValueChanged, (int which, short value), (which, value))                                      \
    X (transferProgress, (short current, short total), (current, total))                                     \
    X (transferFinished, (), ())                                                                             \
    X (irRenameRequested, (int choice, short irSlot, juce::String name), (choice, irSlot, name))             \
    X (presetFilesDropped, (int startIndex, juce::Array<juce::File> files), (startIndex, files))             \
    X (dspUsageChanged, (int value), (value))                                                                \
    X (algorithmStateChanged, (int category, int code, int value), (category, code, value))                  \
    X (chainLayoutChanged, (), ())                                                                           \
    X (moduleParameterChanged, (short moduleSlot, short index), (moduleSlot, index))                         \
    X (patchVolumeChanged, (), ())                                                                           \
    X (patchTempoChanged, (), ())                                                                            \
    X (presetEdited, (bool modified), (modified))                                                            \
    X (styleNamesChanged, (), ())                                                                            \
    X (dspOverloadListener, (bool overloaded), (overloaded))                                                 \
    X (dataRequestStateChanged, (bool show, juce::String title, juce::String message), (show, title, message)) \
    X (requestGivenUp, (int command), (command))

// The class has no data members and nothing but virtual handlers, so a listener can inherit it
// alongside other bases without taking on any state.
class MIDIListener
{
public:
    // The virtual destructor means that deleting a derived listener through a MIDIListener pointer
    // runs the derived destructor. It is defaulted because the base owns nothing.
    virtual ~MIDIListener() = default;

// Receives a row's three columns but uses only name and parameters, dropping the argument list
// that forwarding expansions need. For example, X (deviceReady, (bool ready), (ready)) becomes
// virtual void deviceReady (bool ready) {}. The parameter list travels in parentheses, so commas
// inside it stay within one macro argument, including those of template types. The empty body is
// why an event a listener does not override is simply ignored.
#define LUMORA_DECLARE_MIDI_LISTENER_EVENT(name, parameters, arguments) virtual void name parameters {}
    // Declares every row's handler in table order. A new row needs a trailing backslash on the row
    // before it, because the last row ends the macro. An override must repeat the row's exact
    // parameter list, for example const juce::MidiMessage& for the status events; a mismatch
    // declares a separate overload that the engine never calls, which the override keyword turns
    // into a compile error.
    LUMORA_MIDI_LISTENER_EVENTS (LUMORA_DECLARE_MIDI_LISTENER_EVENT)
#undef LUMORA_DECLARE_MIDI_LISTENER_EVENT
};
