#pragma once

#include <juce_core/juce_core.h>

// ALSA prints its library errors to stderr. On a machine without the
// sequencer, the port scan every 200 ms would print two lines each time;
// this routes them through our handler, which logs the first one and keeps
// quiet after it.
namespace AlsaErrorLog
{
void install();
// The handler's work, for one formatted error.
void report (const juce::String& text);
// How many errors arrived since install (or the last reset), logged or not.
int errorsSeen();
void resetForTests();
} // namespace AlsaErrorLog
