#pragma once

#include <juce_core/juce_core.h>

// What the effect browser's user IR menu asks for a slot.
enum class UserIRAction
{
    rename,
    remove,
    importFiles
};

// What the editor's views tell each other, apart from the device's own
// events on MIDIListener. The editor screen owns one ViewEvents and hands it
// to the views that send or hear them. Everything runs on the message
// thread; listeners hear an event from the last registered to the first,
// during the call that sends it.
#define LUMORA_VIEW_EVENTS(X)                                                                                          \
    X (presetSelectRequested, (short index), (index))                                                                  \
    X (selectAllPresets, (), ())                                                                                       \
    X (reloadDeviceData, (), ())                                                                                       \
    X (irRenameRequested, (UserIRAction action, short irSlot, juce::String name), (action, irSlot, name))              \
    X (presetFilesDropped, (int startIndex, juce::Array<juce::File> files), (startIndex, files))                       \
    X (chainLayoutChanged, (), ())                                                                                     \
    X (styleNamesChanged, (), ())

class ViewListener
{
public:
    virtual ~ViewListener() = default;

#define LUMORA_DECLARE_VIEW_EVENT(name, parameters, arguments)                                                         \
    virtual void name parameters {}
    LUMORA_VIEW_EVENTS (LUMORA_DECLARE_VIEW_EVENT)
#undef LUMORA_DECLARE_VIEW_EVENT
};

class ViewEvents
{
public:
    void addListener (ViewListener* listener) { listeners.add (listener); }
    void removeListener (ViewListener* listener) { listeners.remove (listener); }
    int getNumListeners() const noexcept { return listeners.size(); }

    //     events.broadcast<&ViewListener::selectAllPresets>();
    template <auto event, typename... Args>
    void broadcast (Args&&... args)
    {
        listeners.call ([&] (ViewListener& l) { (l.*event) (args...); });
    }

private:
    juce::ListenerList<ViewListener> listeners;
};
