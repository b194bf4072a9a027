/*
 * Checks web addresses and document names, turns them into an xdg-open command with one argument,
 * and spawns it with no shell in between. A detached thread reaps the child, and a non-zero exit
 * is reported later on the message thread through pageFailed or documentFailed.
 * ReportingLinkLauncher points those callbacks of an inner launcher at warnings, and it also warns
 * at once when the inner one refuses or cannot start.
 */
#include "shell/LinkLauncher.h"

#include "constants/ResourceFolder.h"
#include "shell/DialogService.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

// Passed to posix_spawnp so the child inherits this process's environment.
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

juce::File LinkLauncher::documentIn (const juce::File& folder, const juce::String& fileName)
{
    // These checks are on the name alone, before anything on disk is looked at.
    if (fileName.isEmpty() || fileName.startsWithChar ('.') || fileName.startsWithChar ('-') ||
        fileName.containsAnyOf ("/\\") || fileName.endsWithIgnoreCase (".desktop"))
        return {};
    for (auto c : fileName)
        if (c < 0x20 || c == 0x7f)
            return {};
    if (!folder.isDirectory())
        return {};
    const auto file = folder.getChildFile (fileName);
    // Only a direct child of the folder is accepted.
    if (file.getParentDirectory() != folder)
        return {};
    // lstat: a link is refused, whatever it points to.
    struct stat info
    {
    };
    // A failed lstat, anything other than a regular file, or any execute bit set refuses the file.
    if (lstat (file.getFullPathName().toRawUTF8(), &info) != 0 || !S_ISREG (info.st_mode) ||
        (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0)
        return {};
    return file;
}

juce::StringArray SystemLinkLauncher::commandForDocument (const juce::File& folder, const juce::String& fileName)
{
    const auto file = documentIn (folder, fileName);
    // A default File is how documentIn says it refused.
    if (file == juce::File())
        return {};
    return {"xdg-open", file.getFullPathName()};
}

juce::File SystemLinkLauncher::documentFolder() { return juce::File (getResourceFolder() + "File/"); }

bool SystemLinkLauncher::open (const juce::String& address)
{
    return start (commandFor (address), address, &LinkLauncher::pageFailed);
}

bool SystemLinkLauncher::openDocument (const juce::String& fileName)
{
    return start (commandForDocument (documentFolder(), fileName), fileName, &LinkLauncher::documentFailed);
}

bool SystemLinkLauncher::start (const juce::StringArray& command, const juce::String& what,
                                std::function<void (const juce::String&)> SystemLinkLauncher::*failed)
{
    if (command.isEmpty())
        return false;

    // The strings must outlive the spawn call, since argv points into them; argv ends with a null
    // pointer.
    std::vector<std::string> strings;
    for (const auto& part : command)
        strings.push_back (part.toStdString());
    std::vector<char*> argv;
    for (auto& s : strings)
        argv.push_back (s.data());
    argv.push_back (nullptr);

    pid_t pid = 0;
    // A non-zero return means nothing was started: false, and no callback.
    if (posix_spawnp (&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    // Reaped in the background so no zombie is left behind; xdg-open ends
    // once the browser has the page, with an error when none could take it.
    std::thread (
        [pid, what, failed, self = juce::WeakReference<SystemLinkLauncher> (this)]
        {
            int status = 0;
            // A failed waitpid and an exit status of 0 report nothing; a child ended by a signal
            // is not WIFEXITED and is reported.
            if (waitpid (pid, &status, 0) != pid || (WIFEXITED (status) && WEXITSTATUS (status) == 0))
                return;
            juce::MessageManager::callAsync (
                [what, failed, self]
                {
                    // The callback is read through the member pointer when the report runs.
                    // Nothing happens if the launcher is gone or the callback is empty.
                    if (auto* launcher = self.get(); launcher != nullptr && launcher->*failed)
                        (launcher->*failed) (what);
                });
        })
        .detach();
    return true;
}

ReportingLinkLauncher::ReportingLinkLauncher (LinkLauncher& i, DialogService& d, juce::LookAndFeel& l)
    : inner (i), dialogs (d), look (l)
{
    // The inner launcher's later failures end up in the same warnings as immediate ones.
    inner.pageFailed = [this] (const juce::String& address) { reportPage (address); };
    inner.documentFailed = [this] (const juce::String& fileName) { reportDocument (fileName); };
}

ReportingLinkLauncher::~ReportingLinkLauncher()
{
    // Cleared so a report arriving after this object is gone calls nothing.
    inner.pageFailed = nullptr;
    inner.documentFailed = nullptr;
}

void ReportingLinkLauncher::reportPage (const juce::String& address)
{
    dialogs.showWarning ("WARNING", juce::translate ("The page could not be opened:") + "\n" + address, look);
}

void ReportingLinkLauncher::reportDocument (const juce::String& fileName)
{
    dialogs.showWarning ("WARNING", juce::translate ("The document could not be opened:") + "\n" + fileName, look);
}

bool ReportingLinkLauncher::open (const juce::String& address)
{
    // False here means refused or not started. A start that fails afterwards is reported through
    // pageFailed instead.
    if (inner.open (address))
        return true;
    reportPage (address);
    return false;
}

bool ReportingLinkLauncher::openDocument (const juce::String& fileName)
{
    if (inner.openDocument (fileName))
        return true;
    reportDocument (fileName);
    return false;
}
