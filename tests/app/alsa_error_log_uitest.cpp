#include "app/AlsaErrorLog.h"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

namespace
{
struct CapturingLogger : juce::Logger
{
    void logMessage (const juce::String& message) override { lines.add (message); }
    juce::StringArray lines;
};

struct ScopedLogger
{
    ScopedLogger() { juce::Logger::setCurrentLogger (&logger); }
    ~ScopedLogger() { juce::Logger::setCurrentLogger (nullptr); }
    CapturingLogger logger;
};
} // namespace

TEST (AlsaErrorLog, LogsTheFirstFailureOnceAndStaysQuiet)
{
    ScopedLogger log;
    AlsaErrorLog::resetForTests();
    AlsaErrorLog::report ("cannot open /dev/snd/seq");
    AlsaErrorLog::report ("cannot open /dev/snd/seq");
    AlsaErrorLog::report ("something else");
    EXPECT_EQ (AlsaErrorLog::errorsSeen(), 3);
    ASSERT_EQ (log.logger.lines.size(), 1);
    EXPECT_TRUE (log.logger.lines[0].contains ("cannot open /dev/snd/seq"));
}

TEST (AlsaErrorLog, ALSAsOwnErrorsReachTheHandler)
{
    // Without a sequencer (as on the build machines) opening one fails and
    // ALSA reports it; with one, there is nothing to see.
    ScopedLogger log;
    AlsaErrorLog::resetForTests();
    AlsaErrorLog::install();
    for (int i = 0; i < 2; ++i)
    {
        snd_seq_t* seq = nullptr;
        if (snd_seq_open (&seq, "default", SND_SEQ_OPEN_DUPLEX, 0) == 0)
        {
            snd_seq_close (seq);
            GTEST_SKIP() << "this machine has an ALSA sequencer";
        }
    }
    // Both failed opens reached the handler; the log has the first alone.
    EXPECT_GE (AlsaErrorLog::errorsSeen(), 2);
    EXPECT_EQ (log.logger.lines.size(), 1);
    snd_lib_error_set_handler (nullptr);
}
