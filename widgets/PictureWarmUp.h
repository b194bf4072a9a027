#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

// Reads the pictures a screen is about to draw for the first time on a thread
// of its own while the message thread mostly waits (for the unit's answers),
// and holds them until released, so the screen's first paint finds them in
// the image cache instead of decoding them itself. A picture the screen asks
// for before the thread has read it is simply read twice.
class PictureWarmUp
{
public:
    PictureWarmUp() = default;
    // Waits for the picture being read, if any.
    ~PictureWarmUp();

    // Message thread. Holds the named pictures (as loadPicture names them)
    // that are in the cache and reads the others, in order; each one read is
    // put in the cache on the message thread and held. Stops an earlier
    // start's reading.
    void start (const juce::StringArray& names);
    // Lets go of the pictures held (the screens hold what they draw; the
    // cache keeps the rest its usual while from now) and stops the reading
    // after the picture on its way.
    void release();

    int heldCount() const noexcept { return (int)held->size(); }
    // Whether every picture of the last start was read and handed over.
    bool isDone() const noexcept;

private:
    void stop();

    struct Held
    {
        juce::int64 key;
        juce::Image image;
    };
    std::shared_ptr<std::vector<Held>> held = std::make_shared<std::vector<Held>>();
    std::shared_ptr<std::atomic<bool>> stopping;
    std::shared_ptr<std::atomic<int>> left;
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE (PictureWarmUp)
};
