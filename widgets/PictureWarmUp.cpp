#include "widgets/PictureWarmUp.h"

#include "widgets/PictureLoader.h"

#if JUCE_LINUX
#include <pthread.h>
#include <sched.h>
#endif

namespace
{
// The reading takes only time no other thread wants: the unit's replies and
// the message thread come first.
void runOnlyWhenIdle()
{
#if JUCE_LINUX
    sched_param none{};
    pthread_setschedparam (pthread_self(), SCHED_IDLE, &none);
#endif
}
} // namespace

PictureWarmUp::~PictureWarmUp() { stop(); }

void PictureWarmUp::stop()
{
    if (stopping != nullptr)
        stopping->store (true);
    if (!thread.joinable())
        return;
#if JUCE_LINUX
    // Waited for now: the picture on its way no longer waits for idle time.
    sched_param normal{};
    pthread_setschedparam (thread.native_handle(), SCHED_OTHER, &normal);
#endif
    thread.join();
}

void PictureWarmUp::start (const juce::StringArray& names)
{
    stop();
    std::vector<PictureSource> sources;
    for (const auto& name : names)
    {
        auto source = pictureSource (name);
        if (auto cached = juce::ImageCache::getFromHashCode (source.key); cached.isValid())
            held->push_back ({source.key, cached});
        else
            sources.push_back (std::move (source));
    }
    stopping = std::make_shared<std::atomic<bool>> (false);
    left = std::make_shared<std::atomic<int>> ((int)sources.size());
    if (sources.empty())
        return;
    thread = std::thread (
        [sources = std::move (sources), stop = stopping, count = left, target = std::weak_ptr (held)]
        {
            runOnlyWhenIdle();
            for (const auto& source : sources)
            {
                if (stop->load())
                    return;
                juce::MessageManager::callAsync (
                    [image = readPictureFile (source.file), key = source.key, count, target]
                    {
                        if (auto pictures = target.lock())
                            if (auto cached = cachePicture (key, image); cached.isValid())
                                pictures->push_back ({key, cached});
                        count->fetch_sub (1);
                    });
            }
        });
}

void PictureWarmUp::release()
{
    // Not waited for here: the thread ends after the picture it is reading.
    if (stopping != nullptr)
        stopping->store (true);
    // A look-up counts as a use: the cache lets go of a picture no one holds
    // only a while after its last one.
    for (const auto& picture : *held)
        juce::ImageCache::getFromHashCode (picture.key);
    // Pictures still on their way go to a list no one keeps.
    held = std::make_shared<std::vector<Held>>();
}

bool PictureWarmUp::isDone() const noexcept { return left == nullptr || left->load() == 0; }
