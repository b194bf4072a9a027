#pragma once

#include <juce_core/juce_core.h>

// Opens web pages in the user's browser. Only http and https addresses are
// opened, and the browser starter gets the address as one argument, never
// inside a shell command (JUCE's own launcher goes through /bin/sh on Linux).
class LinkLauncher
{
public:
    virtual ~LinkLauncher() = default;
    // False when the address is refused or the browser could not be started.
    virtual bool open (const juce::String& address) = 0;

    // An absolute http or https address with a host and nothing a browser
    // starter could read as an option or a second argument.
    static bool isOpenable (const juce::String& address);
};

// The program's: xdg-open with the address as its only argument.
class SystemLinkLauncher : public LinkLauncher
{
public:
    bool open (const juce::String& address) override;
    // The starter and its arguments for an address (empty when refused).
    static juce::StringArray commandFor (const juce::String& address);
};

// The maker's support page, behind both connection-help links.
namespace SupportLinks
{
inline const juce::String supportPage{"https://support.lumora-deck.example/connection"};
}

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
    bool open (const juce::String& address) override;

private:
    LinkLauncher& inner;
    DialogService& dialogs;
    juce::LookAndFeel& look;
};
