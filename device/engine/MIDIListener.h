#pragma once

#include "device/protocol/Transmission.h"

#include <juce_audio_basics/juce_audio_basics.h>

// The program-wide event interface of the device link, one row per event:
// its name, how the engine delivers it, its parameters and their names.
// Every operation has an empty default, so a listener overrides what it
// needs. Listeners register with MIDIMSGProcess::addListener and leave with
// removeListener; every call reaches them on the message thread, from the
// last registered to the first.
//
// Delivery, fixed here for every event the engine raises (MIDIMSGProcess::
// raise): immediate (during the call that raises it), posted (later on the
// message thread, with the arguments as they were when raised).
//
// A tool that must see every event (the tests' recorder) walks the same rows,
// so a new row needs no edit elsewhere.
//
// progressTextChanged: the text is passed untranslated; the window that
// shows it translates it.
// requestGivenUp: the engine stopped repeating an unanswered request (the
// command it repeated) after its retry limit; nothing more will come of it.
// What a presetListItemChanged tells: the patch its index names changed, or
// patches moved in the list (the index is then 0).
enum class PresetListChange
{
    onePatch,
    patchesMoved
};

#define LUMORA_MIDI_LISTENER_EVENTS(X)                                                                                 \
    X (deviceConnected, immediate, (), ())                                                                             \
    X (deviceDisconnected, immediate, (), ())                                                                          \
    X (connectionClosing, immediate, (), ())                                                                           \
    X (deviceStateChanged, immediate, (int mode), (mode))                                                              \
    X (deviceReady, posted, (bool ready), (ready))                                                                     \
    X (firmwareMessageReceived, immediate, (const juce::MidiMessage& message), (message))                              \
    X (deviceStatusReceived, immediate, (const juce::MidiMessage& message), (message))                                 \
    X (deviceStatusShortReceived, immediate, (const juce::MidiMessage& message), (message))                            \
    X (deviceTextReceived, immediate, (juce::String text, int index), (text, index))                                   \
    X (globalSettingsRequested, immediate, (), ())                                                                     \
    X (bigData_transmission_complete, immediate, (TRANSMISSION_TYPE type, TRANSMISSION_STATE state), (type, state))    \
    X (progressTextChanged, posted, (int kind, juce::String text), (kind, text))                                       \
    X (bigData_transmission_next, posted, (), ())                                                                      \
    X (globalSettingsLoaded, posted, (), ())                                                                           \
    X (globalGeneralSettingValueChanged, immediate, (int code, short value), (code, value))                            \
    X (MIDIListener_MIDIValueChanged, immediate, (int code, short value), (code, value))                               \
    X (MIDIListener_globalEQValueChanged, immediate, (short index, float value), (index, value))                       \
    X (MIDIListener_globalEQSwitchChanged, immediate, (int code, short value), (code, value))                          \
    X (moduleAlgorithmChanged, posted, (short moduleSlot), (moduleSlot))                                               \
    X (chainRoutingChanged, posted, (), ())                                                                            \
    X (presetListItemChanged, posted, (PresetListChange change, short index), (change, index))                         \
    X (presetSaved, immediate, (short index), (index))                                                                 \
    X (currentPresetUpdated, immediate, (), ())                                                                        \
    X (irNamesUpdated, immediate, (short irSlot, bool all), (irSlot, all))                                             \
    X (presetWillChange, immediate, (), ())                                                                            \
    X (updateExpViewDataListener, immediate, (int code, short index), (code, index))                                   \
    X (currentPresetNumberChanged, immediate, (short index), (index))                                                  \
    X (lockScreenListener, immediate, (), ())                                                                          \
    X (resetFactoryListener, immediate, (bool done), (done))                                                           \
    X (chainNodeValueChanged, immediate, (int which, short value), (which, value))                                     \
    X (transferProgress, immediate, (short current, short total), (current, total))                                    \
    X (transferFinished, immediate, (), ())                                                                            \
    X (dspUsageChanged, posted, (int value), (value))                                                                  \
    X (algorithmStateChanged, immediate, (int category, int code, int value), (category, code, value))                 \
    X (moduleParameterChanged, posted, (short moduleSlot, short index), (moduleSlot, index))                           \
    X (patchVolumeChanged, posted, (), ())                                                                             \
    X (patchTempoChanged, posted, (), ())                                                                              \
    X (presetEdited, immediate, (bool modified), (modified))                                                           \
    X (dspOverloadListener, posted, (bool overloaded), (overloaded))                                                   \
    X (dataRequestStateChanged, immediate, (bool show, juce::String title, juce::String message),                      \
       (show, title, message))                                                                                         \
    X (requestGivenUp, immediate, (int command), (command))

class MIDIListener
{
public:
    virtual ~MIDIListener() = default;

#define LUMORA_DECLARE_MIDI_LISTENER_EVENT(name, delivery, parameters, arguments)                                      \
    virtual void name parameters {}
    LUMORA_MIDI_LISTENER_EVENTS (LUMORA_DECLARE_MIDI_LISTENER_EVENT)
#undef LUMORA_DECLARE_MIDI_LISTENER_EVENT
};

enum class Delivery
{
    immediate,
    posted
};

// The delivery of one event, from its row: EventDelivery<&MIDIListener::deviceReady>::value.
template <auto event>
struct EventDelivery;

#define LUMORA_MIDI_LISTENER_DELIVERY(name, delivery, parameters, arguments)                                           \
    template <>                                                                                                        \
    struct EventDelivery<&MIDIListener::name>                                                                          \
    {                                                                                                                  \
        static constexpr Delivery value = Delivery::delivery;                                                          \
    };
LUMORA_MIDI_LISTENER_EVENTS (LUMORA_MIDI_LISTENER_DELIVERY)
#undef LUMORA_MIDI_LISTENER_DELIVERY
