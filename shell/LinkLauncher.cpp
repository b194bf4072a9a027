#include "shell/LinkLauncher.h"

#include "shell/DialogService.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

bool LinkLauncher::isOpenable (const juce::String& address)
{
    const auto lower = address.toLowerCase();
    const bool web = lower.startsWith ("https://") || lower.startsWith ("http://");
    if (!web)
        return false;
    // No blanks, control characters or quotes: one plain address.
    for (auto c : address)
        if (c <= 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`')
            return false;
    const auto host = address.fromFirstOccurrenceOf ("://", false, false).upToFirstOccurrenceOf ("/", false, false);
    return host.isNotEmpty() && !host.startsWithChar ('-');
}

juce::StringArray SystemLinkLauncher::commandFor (const juce::String& address)
{
    if (!isOpenable (address))
        return {};
    return {"xdg-open", address};
}

bool SystemLinkLauncher::open (const juce::String& address)
{
    const auto command = commandFor (address);
    if (command.isEmpty())
        return false;

    std::vector<std::string> strings;
    for (const auto& part : command)
        strings.push_back (part.toStdString());
    std::vector<char*> argv;
    for (auto& s : strings)
        argv.push_back (s.data());
    argv.push_back (nullptr);

    pid_t pid = 0;
    if (posix_spawnp (&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    // Reaped in the background so no zombie is left behind.
    std::thread (
        [pid]
        {
            int status = 0;
            waitpid (pid, &status, 0);
        })
        .detach();
    return true;
}

ReportingLinkLauncher::ReportingLinkLauncher (LinkLauncher& i, DialogService& d, juce::LookAndFeel& l)
    : inner (i), dialogs (d), look (l)
{
}

bool ReportingLinkLauncher::open (const juce::String& address)
{
    if (inner.open (address))
        return true;
    dialogs.showWarning ("WARNING", juce::translate ("The page could not be opened:") + "\n" + address, look);
    return false;
}
