// The painted tests need no display: the binary names none, whoever starts
// it (ctest gives each test the same), so one that comes to need a display
// fails everywhere, and a run by hand with DISPLAY unset opens nobody's :0,
// as JUCE would (someone else's display on a shared machine). Set before
// main, so before JUCE starts.
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdlib>

namespace
{
const bool paintedTestsNameNoDisplay = setenv ("DISPLAY", ":none", 1) == 0;
} // namespace

// ctest runs it once more with DISPLAY unset, as by hand
// (ui_tests_without_display).
TEST (PaintedTests, NameNoDisplayWhateverTheCallersIs)
{
    EXPECT_TRUE (paintedTestsNameNoDisplay);
    EXPECT_EQ (juce::SystemStats::getEnvironmentVariable ("DISPLAY", "unset").toStdString(), ":none");
}
