#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

// Where the update check asks. The program's own address is https; a test
// or the development build may give a plain http address on 127.0.0.1, or
// none at all (no query).
struct UpdateService
{
    juce::String address;
    bool loopbackHttpAllowed = false;

    // The maker's service, asked for this program's version.
    static UpdateService program();
    // Another address; plain http is then allowed to 127.0.0.1 only.
    static UpdateService at (const juce::String& address);
    static UpdateService none() { return {}; }

    bool isNone() const { return address.isEmpty(); }
    // An https address, or http to 127.0.0.1 where allowed.
    bool allows (const juce::String& address) const;
};

// One GET of the service's answer, bounded: only status 200 counts, at most
// five redirects are followed and each only where `allows` says, the body
// is cut off above 1 MB (no answer), and the whole query ends within 5 s.
// Setting `stop` ends it within about a second.
class UpdateQuery
{
public:
    static constexpr int connectTimeoutMs = 1000;
    static constexpr int totalLimitMs = 5000;
    static constexpr int maxRedirects = 5;
    static constexpr size_t maxBodyBytes = 1 << 20;

    explicit UpdateQuery (UpdateService service) : service (std::move (service)) {}

    struct Outcome
    {
        bool answered = false;
        juce::MemoryBlock body;
        // Why there is no answer, for the log.
        juce::String failure;
    };
    Outcome fetch (const std::atomic<bool>& stop) const;

private:
    UpdateService service;
};
