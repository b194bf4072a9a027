#pragma once

#include <juce_core/juce_core.h>

// Opens web pages in the user's browser and the program's documents in the
// desktop's viewer. Only http and https addresses are opened, and only
// documents that are plain files of the resource folder's "File/" folder;
// the starter gets the address or the file as one argument, never inside a
// shell command (JUCE's own launcher goes through /bin/sh on Linux, and
// runs a file that is executable).
class LinkLauncher
{
public:
    virtual ~LinkLauncher() = default;
    // False when the address is refused or the browser could not be started.
    virtual bool open (const juce::String& address) = 0;

    // A starter that was started but ended with an error (xdg-open with no
    // browser behind it) is told here later, on the message thread, with the
    // address or the document's file name.
    std::function<void (const juce::String& address)> pageFailed;
    std::function<void (const juce::String& fileName)> documentFailed;
    // A document of the resource folder by its bare file name; false when
    // the name is refused or the viewer could not be started.
    virtual bool openDocument (const juce::String& fileName)
    {
        juce::ignoreUnused (fileName);
        return false;
    }

    // An absolute http or https address with a host and nothing a browser
    // starter could read as an option or a second argument.
    static bool isOpenable (const juce::String& address);
    // The document `fileName` names in `folder`: a bare file name (no
    // folder, no "..", no leading "-" or ".", no control characters) of a
    // regular file, not a link, that nobody may execute and that is no
    // desktop launcher. An invalid File when refused.
    static juce::File documentIn (const juce::File& folder, const juce::String& fileName);
};

// The program's: xdg-open with the address, or the document's full path, as
// its only argument.
class SystemLinkLauncher : public LinkLauncher
{
public:
    bool open (const juce::String& address) override;
    bool openDocument (const juce::String& fileName) override;
    // The starter and its arguments for an address (empty when refused).
    static juce::StringArray commandFor (const juce::String& address);
    // The same for a document of a folder.
    static juce::StringArray commandForDocument (const juce::File& folder, const juce::String& fileName);
    // Where the program's documents are: the resource folder's "File/".
    static juce::File documentFolder();

private:
    // Starts the command; its exit status is waited for in the background,
    // and a non-zero one goes to `failed` with `what`.
    bool start (const juce::StringArray& command, const juce::String& what,
                std::function<void (const juce::String&)> SystemLinkLauncher::*failed);

    JUCE_DECLARE_WEAK_REFERENCEABLE (SystemLinkLauncher)
};

class DialogService;
namespace juce
{
class LookAndFeel;
}

// Opens through another launcher and tells the user when a page could not be
// opened (no desktop opener installed, an address refused), naming the
// address so it can be typed by hand.
class ReportingLinkLauncher : public LinkLauncher
{
public:
    ReportingLinkLauncher (LinkLauncher& inner, DialogService& dialogs, juce::LookAndFeel& look);
    ~ReportingLinkLauncher() override;
    bool open (const juce::String& address) override;
    bool openDocument (const juce::String& fileName) override;

private:
    void reportPage (const juce::String& address);
    void reportDocument (const juce::String& fileName);

    LinkLauncher& inner;
    DialogService& dialogs;
    juce::LookAndFeel& look;
};
