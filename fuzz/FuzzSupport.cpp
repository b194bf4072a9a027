// Shared by every fuzz target: undefined behaviour and JUCE assertions stop
// the run like a crash, so libFuzzer keeps the input that caused them.
#include <juce_core/juce_core.h>

#include <cstdio>
#include <cstdlib>

extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

namespace
{
class AbortOnAssertion : public juce::Logger
{
    void logMessage (const juce::String& message) override
    {
        std::fprintf (stderr, "%s\n", message.toRawUTF8());
        if (message.contains ("JUCE Assertion failure"))
            std::abort();
    }
};
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // Never deleted: it must outlive every input.
    juce::Logger::setCurrentLogger (new AbortOnAssertion());
    return 0;
}
