// The firmware file read off the message thread: what was read is handed to
// the owning thread through its clock, once, and only for the load that
// still counts.
#include "device/records/FirmwareFileLoader.h"
#include "update/model/FirmwareFixtures.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <utility>

#include <sys/inotify.h>
#include <unistd.h>

namespace
{
// A read that waits for the test to let it end, and tells on which thread
// it ran.
struct HeldRead
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<std::thread::id> readOn;
    std::future<std::thread::id> readingThread = readOn.get_future();

    // Until the read has started, failing the test, named, past the tests'
    // patience.
    bool started() const { return testsupport::awaitFuture ("the held read has not started", readingThread); }

    FirmwareFileLoader::ReadFile reader()
    {
        return [this] (const juce::File&)
        {
            readOn.set_value (std::this_thread::get_id());
            testsupport::awaitFuture ("the held read was not let go", released);
            auto image = std::make_shared<FirmwareImage>();
            image->header.versionMajor = 7;
            FirmwareRead read;
            read.problem = FirmwareFileProblem::badChecksum;
            read.image = image;
            return read;
        };
    }
};

FirmwareRead tooShort()
{
    FirmwareRead read;
    read.problem = FirmwareFileProblem::tooShort;
    read.image = std::make_shared<FirmwareImage>();
    return read;
}

struct Handed
{
    int count = 0;
    FirmwareFileProblem problem = FirmwareFileProblem::none;
    int major = 0;
    std::thread::id thread;

    FirmwareFileLoader::Loaded callback()
    {
        return [this] (std::shared_ptr<const FirmwareRead> read)
        {
            ++count;
            problem = read->problem;
            major = read->image->header.versionMajor;
            thread = std::this_thread::get_id();
        };
    }
};

// Until the loader's reads have ended, failing the test, named, past the
// tests' patience.
OffThreadWork::Waited loaderReadsEnded (FirmwareFileLoader& loader)
{
    return testsupport::awaitThreads ("the firmware file's read",
                                      [&loader] (int ms) { return loader.waitForThreads (ms); });
}
} // namespace

// A wait for a read that does not end ends at its limit and says so, and
// the tests' wait fails naming the read instead of hanging. Let go, the read
// ends and is handed over.
TEST (FirmwareFileLoader, AWaitForAHeldReadEndsAtItsLimit)
{
    ManualScheduler clock;
    HeldRead read;
    Handed handed;
    FirmwareFileLoader loader (clock, read.reader());
    EXPECT_EQ (loader.waitForThreads (0), OffThreadWork::Waited::none);

    loader.load (juce::File ("/tmp/fw.bin"), handed.callback());
    ASSERT_TRUE (read.started());
    EXPECT_EQ (loader.waitForThreads (50), OffThreadWork::Waited::running);
    EXPECT_NONFATAL_FAILURE (testsupport::awaitThreads (
                                 "the held read", [&loader] (int ms) { return loader.waitForThreads (ms); }, 50),
                             "the held read has not ended in 50 ms");
    EXPECT_TRUE (loader.isLoading());

    read.release.set_value();
    EXPECT_EQ (loaderReadsEnded (loader), OffThreadWork::Waited::ended);
    EXPECT_EQ (loader.waitForThreads (0), OffThreadWork::Waited::none);
    clock.runPending();
    EXPECT_EQ (handed.count, 1);
}

TEST (FirmwareFileLoader, WhatWasReadIsHandedOverOnceOnTheOwningThread)
{
    ManualScheduler clock;
    HeldRead read;
    Handed handed;
    FirmwareFileLoader loader (clock, read.reader());

    loader.load (juce::File ("/tmp/fw.bin"), handed.callback());
    EXPECT_TRUE (loader.isLoading());
    ASSERT_TRUE (read.started());
    const auto reader = read.readingThread.get();
    EXPECT_NE (reader, std::this_thread::get_id());
    clock.runPending();
    EXPECT_EQ (handed.count, 0);

    read.release.set_value();
    loaderReadsEnded (loader);
    EXPECT_EQ (handed.count, 0) << "handed over only by the owning thread's clock";
    EXPECT_TRUE (loader.isLoading());
    clock.runPending();
    EXPECT_EQ (handed.count, 1);
    EXPECT_EQ (handed.thread, std::this_thread::get_id());
    EXPECT_EQ (handed.problem, FirmwareFileProblem::badChecksum);
    EXPECT_EQ (handed.major, 7);
    EXPECT_FALSE (loader.isLoading());
    clock.runPending();
    EXPECT_EQ (handed.count, 1);
}

TEST (FirmwareFileLoader, ALoadDroppedOrReplacedIsNeverHandedOver)
{
    const struct
    {
        const char* name;
        // Called with the read still held, then after it has ended.
        std::function<void (FirmwareFileLoader&)> whileReading, afterReading;
    } cases[] = {
        {"dropped mid-read", [] (FirmwareFileLoader& l) { l.drop(); }, [] (FirmwareFileLoader&) {}},
        {"dropped before its turn", [] (FirmwareFileLoader&) {}, [] (FirmwareFileLoader& l) { l.drop(); }},
        {"replaced before its turn", [] (FirmwareFileLoader&) {},
         [] (FirmwareFileLoader& l) { l.load (juce::File ("/tmp/other.bin"), nullptr); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ManualScheduler clock;
        HeldRead read;
        Handed handed;
        bool first = true;
        FirmwareFileLoader loader (clock,
                                   [&] (const juce::File& f)
                                   {
                                       if (!std::exchange (first, false))
                                           return tooShort();
                                       return read.reader() (f);
                                   });
        loader.load (juce::File ("/tmp/fw.bin"), handed.callback());
        ASSERT_TRUE (read.started());
        c.whileReading (loader);
        read.release.set_value();
        loaderReadsEnded (loader);
        c.afterReading (loader);
        loader.drop();
        loaderReadsEnded (loader);
        clock.runPending();
        EXPECT_EQ (handed.count, 0);
        EXPECT_FALSE (loader.isLoading());
    }
}

// The page or the program closed while the file is read from a stuck disk:
// the loader's end waits for no read. Its thread, let go, reaches neither
// the loader's clock nor the page once it is gone, and ends once its read
// returns, freeing what it held.
TEST (FirmwareFileLoader, ALoaderGoneLetsItsReadGoAndHandsNothingOver)
{
    ManualScheduler clock;
    Handed handed;
    HeldRead read;
    std::atomic<bool> readReturned{false};
    auto heldByTheRead = std::make_shared<int> (0);
    const std::weak_ptr<int> held = heldByTheRead;
    auto loader = std::make_unique<FirmwareFileLoader> (clock,
                                                        [&, holds = std::move (heldByTheRead)] (const juce::File& f)
                                                        {
                                                            auto result = read.reader() (f);
                                                            readReturned = true;
                                                            return result;
                                                        });
    loader->load (juce::File ("/tmp/fw.bin"), handed.callback());
    ASSERT_TRUE (read.started());

    // A loader that waited would hold this thread until the read gave up.
    loader = nullptr;
    EXPECT_FALSE (readReturned) << "the loader's end waited for its read";
    EXPECT_EQ (OffThreadWork::threadsLetGo(), 1);

    read.release.set_value();
    ASSERT_TRUE (testsupport::awaitLetGoThreads ("the firmware file's read"));
    EXPECT_TRUE (readReturned);
    EXPECT_TRUE (held.expired()) << "the thread let go kept what it held";
    EXPECT_EQ (clock.runPending(), 0) << "the thread let go posted to the loader's clock";
    EXPECT_EQ (handed.count, 0);
}

// An update cancelled while a large file is read and started again: the new
// load must not wait for the old read, or the screen freezes until it ends.
TEST (FirmwareFileLoader, ALoadReplacedMidReadReturnsAtOnce)
{
    ManualScheduler clock;
    HeldRead read;
    Handed handed;
    std::atomic<int> reads{0};
    FirmwareFileLoader loader (clock,
                               [&] (const juce::File& f)
                               {
                                   if (reads++ > 0)
                                       return tooShort();
                                   return read.reader() (f);
                               });
    loader.load (juce::File ("/tmp/old.bin"), [] (std::shared_ptr<const FirmwareRead>) { ADD_FAILURE(); });
    ASSERT_TRUE (read.started());

    // The replacing load runs beside the held read; were it to wait for that
    // read, it would wait for ever, so the read is let go after a while.
    testsupport::TestThread replacing (
        "the replacing load", [&] { loader.load (juce::File ("/tmp/new.bin"), handed.callback()); },
        testsupport::TestThread::Outlasting::endsTheRun);
    const bool returned = replacing.awaitEnd (10000);
    read.release.set_value();
    EXPECT_TRUE (returned) << "the new load waited for the old read";
    ASSERT_TRUE (replacing.awaitEnd());

    loaderReadsEnded (loader);
    clock.runPending();
    EXPECT_EQ (handed.count, 1);
    EXPECT_EQ (handed.problem, FirmwareFileProblem::tooShort);
}

namespace
{
// What may become of a load while its read is held: only the load left
// alone counts.
const struct LoadEnding
{
    const char* name;
    std::function<void (FirmwareFileLoader&)> end;
    bool counts;
} loadEndings[] = {
    {"left alone", [] (FirmwareFileLoader&) {}, true},
    {"dropped", [] (FirmwareFileLoader& l) { l.drop(); }, false},
    {"replaced", [] (FirmwareFileLoader& l) { l.load (juce::File ("/tmp/other.bin"), nullptr); }, false},
};
} // namespace

// The header is handed over as soon as it is read, before the rest, on the
// owning thread; a load dropped or replaced hands over neither its header
// nor its result, however far its read had come.
TEST (FirmwareFileLoader, TheHeaderComesFirstAndOnlyForTheLoadThatCounts)
{
    // Each ending comes once the header is told and its hand-over posted,
    // the read still held.
    for (const auto& c : loadEndings)
    {
        SCOPED_TRACE (c.name);
        ManualScheduler clock;
        std::promise<void> headerTold, release;
        std::shared_future<void> released = release.get_future().share();
        std::atomic<int> reads{0};
        FirmwareFileLoader loader (
            clock,
            [&] (const juce::File&, const FirmwareFile::HeaderRead& headerRead, const FirmwareFile::Stopped&)
            {
                if (reads++ > 0)
                    return tooShort();
                FirmwareFileHeader header;
                header.versionMajor = 3;
                headerRead (header);
                headerTold.set_value();
                testsupport::awaitFuture ("the held read was not let go", released);
                FirmwareRead read;
                read.problem = FirmwareFileProblem::badMagic;
                read.header = header;
                return read;
            });
        std::vector<juce::String> seen;
        std::thread::id headerThread;
        loader.load (
            juce::File ("/tmp/fw.bin"),
            [&] (std::shared_ptr<const FirmwareRead> read) { seen.push_back ("read " + read->version()); },
            [&] (const FirmwareFileHeader& header)
            {
                seen.push_back ("header " + header.versionText());
                headerThread = std::this_thread::get_id();
            });
        ASSERT_TRUE (testsupport::awaitFuture ("the header was not told", headerTold.get_future()));
        c.end (loader);
        clock.runPending();
        if (c.counts)
        {
            EXPECT_EQ (seen, std::vector<juce::String>{"header 3.0.0"}) << "the header before the read has ended";
            EXPECT_EQ (headerThread, std::this_thread::get_id());
            EXPECT_TRUE (loader.isLoading());
        }
        release.set_value();
        loaderReadsEnded (loader);
        clock.runPending();
        if (c.counts)
            EXPECT_EQ (seen, (std::vector<juce::String>{"header 3.0.0", "read 3.0.0"}));
        else
            EXPECT_TRUE (seen.empty());
        EXPECT_FALSE (loader.isLoading());
    }
}

// A load dropped or replaced stops its thread at the file's next piece: a
// cancelled update or another choice does not leave a large file read on
// to its end.
TEST (FirmwareFileLoader, ALoadDroppedOrReplacedStopsReadingAtItsNextPiece)
{
    firmwaretest::TempFolder temp;
    const auto file = temp.write ("large.bin", firmwaretest::severalPiecesLong());
    for (const auto& c : loadEndings)
    {
        if (c.counts)
            continue;
        SCOPED_TRACE (c.name);
        ManualScheduler clock;
        std::promise<void> atFirstPiece, release;
        std::shared_future<void> released = release.get_future().share();
        std::atomic<int> reads{0}, piecesRead{0};
        FirmwareFileLoader loader (
            clock,
            [&] (const juce::File& f, const FirmwareFile::HeaderRead& headerRead, const FirmwareFile::Stopped& stopped)
            {
                if (reads++ > 0)
                    return tooShort();
                return FirmwareFile::read (f, headerRead,
                                           [&]
                                           {
                                               if (piecesRead == 0)
                                               {
                                                   atFirstPiece.set_value();
                                                   testsupport::awaitFuture ("the held read was not let go", released);
                                               }
                                               if (stopped())
                                                   return true;
                                               ++piecesRead;
                                               return false;
                                           });
            });
        loader.load (file, [] (std::shared_ptr<const FirmwareRead>) { ADD_FAILURE() << "handed over"; });
        testsupport::awaitFuture ("the read has not asked whether it was still wanted", atFirstPiece.get_future());
        c.end (loader);
        release.set_value();
        loaderReadsEnded (loader);
        clock.runPending();
        EXPECT_EQ (piecesRead, 0) << "the dropped read went on";
    }

    // Left alone, every piece is read.
    ManualScheduler clock;
    std::atomic<int> pieces{0};
    FirmwareFileLoader loader (
        clock,
        [&] (const juce::File& f, const FirmwareFile::HeaderRead& headerRead, const FirmwareFile::Stopped& stopped)
        {
            return FirmwareFile::read (f, headerRead,
                                       [&]
                                       {
                                           ++pieces;
                                           return stopped();
                                       });
        });
    std::shared_ptr<const FirmwareRead> whole;
    loader.load (file, [&] (std::shared_ptr<const FirmwareRead> read) { whole = read; });
    loaderReadsEnded (loader);
    clock.runPending();
    ASSERT_NE (whole, nullptr);
    EXPECT_EQ (whole->problem, FirmwareFileProblem::none);
    EXPECT_GE (pieces, 6);
}

namespace
{
// The reads of one file as the kernel reports them (inotify), whoever reads
// it: what a read passes to its reader cannot hide them.
class FileReads
{
public:
    explicit FileReads (const juce::File& file) : fd (::inotify_init1 (IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd >= 0)
            watching = ::inotify_add_watch (fd, file.getFullPathName().toRawUTF8(), IN_ACCESS) >= 0;
    }
    ~FileReads()
    {
        if (fd >= 0)
            ::close (fd);
    }

    bool isWatching() const noexcept { return watching; }
    // Whether the file was read since the last call.
    bool readSince()
    {
        bool read = false;
        alignas (inotify_event) char events[4096];
        for (auto n = ::read (fd, events, sizeof (events)); n > 0; n = ::read (fd, events, sizeof (events)))
            read = true;
        return read;
    }

private:
    const int fd;
    bool watching = false;
};

// The owning thread's clock, which holds the reading thread in its first
// hand-over, the header's, until the test lets it go: the read is held
// between the header and its first piece.
class ClockHoldingTheHeader : public Scheduler
{
public:
    std::unique_ptr<SchedulerTimer> createTimer (std::function<void()> callback) override
    {
        return clock.createTimer (std::move (callback));
    }
    void post (std::function<void()> call) override
    {
        if (!held.exchange (true))
        {
            holding.set_value();
            testsupport::awaitFuture ("the header's hand-over was not let go", released);
        }
        clock.post (std::move (call));
    }

    // Until the header's hand-over is held, failing the test, named, past
    // the tests' patience.
    bool holds() { return testsupport::awaitFuture ("the header was not handed over", holding.get_future()); }
    void letGo() { release.set_value(); }

    ManualScheduler clock;

private:
    std::atomic<bool> held{false};
    std::promise<void> holding, release;
    std::shared_future<void> released = release.get_future().share();
};
} // namespace

// The program's own read (the loader as the program builds it) of a load
// dropped or replaced between the header and the rest reads nothing more of
// the file; left alone, it reads the rest and hands it over.
TEST (FirmwareFileLoader, TheProgramsReadOfALoadDroppedOrReplacedReadsTheFileNoFurther)
{
    firmwaretest::TempFolder temp;
    const auto file = temp.write ("large.bin", firmwaretest::severalPiecesLong());
    for (const auto& c : loadEndings)
    {
        SCOPED_TRACE (c.name);
        FileReads reads (file);
        ASSERT_TRUE (reads.isWatching());
        ClockHoldingTheHeader owner;
        FirmwareFileLoader loader (owner);
        std::shared_ptr<const FirmwareRead> handed;
        loader.load (
            file, [&] (std::shared_ptr<const FirmwareRead> read) { handed = read; }, [] (const FirmwareFileHeader&) {});
        owner.holds();
        EXPECT_TRUE (reads.readSince()) << "the header was read";

        c.end (loader);
        owner.letGo();
        EXPECT_EQ (loaderReadsEnded (loader), OffThreadWork::Waited::ended);
        owner.clock.runPending();
        if (c.counts)
        {
            EXPECT_TRUE (reads.readSince()) << "the rest was read";
            ASSERT_NE (handed, nullptr);
            EXPECT_EQ (handed->problem, FirmwareFileProblem::none);
        }
        else
        {
            EXPECT_FALSE (reads.readSince()) << "the dropped read read the file on";
            EXPECT_EQ (handed, nullptr);
        }
    }
}
