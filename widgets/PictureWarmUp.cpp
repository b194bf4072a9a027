#include "widgets/PictureWarmUp.h"

#include "widgets/PictureLoader.h"

#if JUCE_LINUX
#include <pthread.h>
#include <sched.h>
#endif

namespace
{
// The reading takes only time no other thread wants: the unit's replies and
// the message thread come first. On a busy machine that is little, so a
// picture no longer wanted is left in the row in hand: a reading dropped or
// let go ends within moments instead of decoding on at idle time.
void runOnlyWhenIdle()
{
#if JUCE_LINUX
    sched_param none{};
    pthread_setschedparam (pthread_self(), SCHED_IDLE, &none);
#endif
}
} // namespace

PictureWarmUp::PictureWarmUp (Scheduler& owner) : PictureWarmUp (owner, readPictureFile) {}

PictureWarmUp::PictureWarmUp (Scheduler& owner, ReadPicture r) : read (std::move (r)), reading (owner) {}

PictureWarmUp::~PictureWarmUp() = default;

void PictureWarmUp::start (const juce::StringArray& names)
{
    reading.drop();
    std::vector<PictureSource> sources;
    for (const auto& name : names)
    {
        auto source = pictureSource (name);
        if (auto cached = juce::ImageCache::getFromHashCode (source.key); cached.isValid())
            held.push_back ({source.key, cached});
        else
            sources.push_back (std::move (source));
    }
    done = sources.empty();
    if (done)
        return;
    reading.run (
        [this, sources = std::move (sources), read = read] (const std::atomic<bool>& dropped,
                                                            const OffThreadWork::Tell& tell) -> std::function<void()>
        {
            runOnlyWhenIdle();
            for (const auto& source : sources)
            {
                if (dropped)
                    return nullptr;
                auto image = read (source.file, [&dropped] { return dropped.load(); });
                // Runs only while this reading counts: `this` is there then.
                tell (
                    [this, image, key = source.key]
                    {
                        if (auto cached = cachePicture (key, image); cached.isValid())
                            held.push_back ({key, cached});
                    });
            }
            return [this] { done = true; };
        });
}

void PictureWarmUp::release()
{
    // Not waited for: the thread ends within the picture it is reading.
    reading.drop();
    // A look-up counts as a use: the cache lets go of a picture no one holds
    // only a while after its last one.
    for (const auto& picture : held)
        juce::ImageCache::getFromHashCode (picture.key);
    held.clear();
}
