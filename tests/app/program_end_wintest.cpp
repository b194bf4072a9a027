// The program's end while its export writes to a disk that never answers:
// the program itself (LumoraDeckEndingMidExport, on the simulated unit) is
// ended by Ctrl+C with a write stuck, and must end at once, normally, with
// no JUCE assertion or leak report, the file written before whole and no
// target half written.
#include "patches/model/PresetFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
// The program run with its output read through a pipe and its errors in a
// file; killed at the end if it is still running.
class RunningProgram
{
public:
    RunningProgram (const juce::File& program, const juce::StringArray& args, const juce::File& errors)
    {
        int fds[2];
        if (::pipe (fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_adddup2 (&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose (&actions, fds[0]);
        posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, errors.getFullPathName().toRawUTF8(),
                                          O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<std::string> strings{program.getFullPathName().toStdString()};
        for (const auto& a : args)
            strings.push_back (a.toStdString());
        std::vector<char*> argv;
        for (auto& s : strings)
            argv.push_back (s.data());
        argv.push_back (nullptr);
        if (posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy (&actions);
        ::close (fds[1]);
        output = fds[0];
        ::fcntl (output, F_SETFL, O_NONBLOCK);
    }

    ~RunningProgram()
    {
        if (pid > 0 && !ended)
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, nullptr, 0);
        }
        if (output >= 0)
            ::close (output);
    }

    // Until the program has printed `line`, at most `timeoutMs`.
    bool printed (const std::string& line, int timeoutMs)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
        do
        {
            char buffer[256];
            for (auto n = ::read (output, buffer, sizeof (buffer)); n > 0; n = ::read (output, buffer, sizeof (buffer)))
                text.append (buffer, (size_t)n);
            if (text.find (line) != std::string::npos)
                return true;
            juce::Thread::sleep (5);
        } while (juce::Time::getMillisecondCounter() < deadline);
        return false;
    }

    // Until the program has ended, at most `timeoutMs`: its wait status.
    std::optional<int> end (int timeoutMs)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
        do
        {
            int status = 0;
            if (::waitpid (pid, &status, WNOHANG) == pid)
            {
                ended = true;
                return status;
            }
            juce::Thread::sleep (2);
        } while (juce::Time::getMillisecondCounter() < deadline);
        return std::nullopt;
    }

    pid_t pid = -1;

private:
    int output = -1;
    std::string text;
    bool ended = false;
};
} // namespace

TEST (ProgramEnd, CtrlCWhileAnExportWriteIsStuckEndsTheProgramAtOnceAndNormally)
{
    testsupport::TempFolder temp;
    const auto out = temp.folder.getChildFile ("out");
    ASSERT_TRUE (out.createDirectory());
    const auto errors = temp.folder.getChildFile ("errors.txt");
    const auto program = testsupport::binaryDir().getChildFile ("LumoraDeckEndingMidExport");
    ASSERT_TRUE (program.existsAsFile());

    RunningProgram run (program, {temp.folder.getFullPathName()}, errors);
    ASSERT_GT (run.pid, 0);
    ASSERT_TRUE (run.printed ("stuck", testsupport::patientMs)) << errors.loadFileAsString();

    const auto asked = juce::Time::getMillisecondCounterHiRes();
    ::kill (run.pid, SIGINT);
    const auto status = run.end (testsupport::patientMs);
    ASSERT_TRUE (status.has_value()) << "the program has not ended with a write stuck";
    RecordProperty ("endMs", (int)(juce::Time::getMillisecondCounterHiRes() - asked));
    const auto said = errors.loadFileAsString();
    EXPECT_TRUE (WIFEXITED (*status)) << "ended by signal " << WTERMSIG (*status) << "\n" << said;
    EXPECT_EQ (WIFEXITED (*status) ? WEXITSTATUS (*status) : -1, 0) << said;
    EXPECT_FALSE (said.contains ("JUCE Assertion")) << said;
    EXPECT_FALSE (said.contains ("Leaked objects")) << said;

    const auto written = out.findChildFiles (juce::File::findFilesAndDirectories, false, "*");
    ASSERT_EQ (written.size(), 1) << "a target half written, or a file started after the end";
    PresetFile loaded;
    EXPECT_EQ (PresetFile::load (written.getFirst(), loaded), PresetFile::Problem::none);
}
