/*
 * Routes the ALSA library's errors into a handler that formats each one, counts it in one shared
 * atomic counter and writes only the first to the JUCE log. The count can be read back and reset.
 */
#include "app/AlsaErrorLog.h"

#include <alsa/asoundlib.h>
#include <atomic>
#include <cstdarg>

namespace
{
std::atomic<int> seen{0};

void handler (const char* file, int line, const char* function, int err, const char* fmt, ...)
{
    // A message longer than 511 characters is cut there, and vsnprintf still ends it with a
    // terminator.
    char text[512] = {};
    va_list args;
    va_start (args, fmt);
    std::vsnprintf (text, sizeof (text), fmt, args);
    va_end (args);
    juce::String message (text);
    if (function != nullptr)
        message = juce::String (function) + ": " + message;
    if (err != 0)
        message << " (" << snd_strerror (err) << ")";
    AlsaErrorLog::report (message);
}
} // namespace

void AlsaErrorLog::install() { snd_lib_error_set_handler (&handler); }

void AlsaErrorLog::report (const juce::String& text)
{
    // fetch_add returns the count before this error, so only the first error since install or the
    // last reset is logged.
    if (seen.fetch_add (1) == 0)
        juce::Logger::writeToLog ("MIDI: ALSA reported \"" + text +
                                  "\"; later ALSA errors are not shown (no MIDI ports can be used)");
}

int AlsaErrorLog::errorsSeen() { return seen.load(); }

void AlsaErrorLog::resetForTests() { seen = 0; }
