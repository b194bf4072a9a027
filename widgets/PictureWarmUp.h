#pragma once

#include "device/transport/OffThreadWork.h"
#include "widgets/SafePng.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// Reads the pictures a screen is about to draw for the first time on a thread
// of its own while the message thread mostly waits (for the unit's answers),
// and holds them until released, so the screen's first paint finds them in
// the image cache instead of decoding them itself. A picture the screen asks
// for before the thread has read it is simply read twice.
class PictureWarmUp
{
public:
    // Reads and decodes a picture file on the reading thread, stopping
    // where it can once `stopAsked` says the picture is no longer wanted.
    using ReadPicture = std::function<juce::Image (const juce::File&, const StopAsked& stopAsked)>;

    // `owner` hands the pictures read to the message thread; they are read
    // by readPictureFile unless `read` is given.
    explicit PictureWarmUp (Scheduler& owner);
    PictureWarmUp (Scheduler& owner, ReadPicture read);
    // Waits for no read: a thread still reading (a stuck disk) is let go and
    // hands nothing over.
    ~PictureWarmUp();

    // Message thread. Holds the named pictures (as loadPicture names them)
    // that are in the cache and reads the others, in order; each one read is
    // put in the cache on the message thread and held. Stops an earlier
    // start's reading.
    void start (const juce::StringArray& names);
    // Lets go of the pictures held (the screens hold what they draw; the
    // cache keeps the rest its usual while from now) and stops the reading
    // in the picture on its way, which is handed to no one.
    void release();

    int heldCount() const noexcept { return (int)held.size(); }
    // Whether every picture of the last start was read and handed over.
    bool isDone() const noexcept { return done; }

private:
    struct Held
    {
        juce::int64 key;
        juce::Image image;
    };
    ReadPicture read;
    std::vector<Held> held;
    bool done = true;
    // Last: it goes first, so nothing read reaches the rest once it goes.
    OffThreadWork reading;

    JUCE_DECLARE_NON_COPYABLE (PictureWarmUp)
};
