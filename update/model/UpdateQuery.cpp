#include "update/model/UpdateQuery.h"

#include "update/model/VersionsManager.h"

#include <curl/curl.h>

#include <algorithm>

UpdateService UpdateService::program()
{
    // The address text travels as written: the query is not split into
    // parameters and its slashes are not encoded.
    const auto url = juce::URL::createWithoutParsing (
        "https://updates.lumora-deck.example/software_info/tp5/public/index.php?s=/getAppInfo/" +
        juce::String (UpdateIds::deviceProductId) + "/" + UpdateIds::appVersion);
    return {url.toString (true), false};
}

UpdateService UpdateService::at (const juce::String& address) { return {address, true}; }

bool UpdateService::allows (const juce::String& address) const
{
    if (address.startsWithIgnoreCase ("https://"))
        return address.length() > 8;
    if (!loopbackHttpAllowed || !address.startsWithIgnoreCase ("http://"))
        return false;
    const auto authority =
        address.substring (7).upToFirstOccurrenceOf ("/", false, false).upToFirstOccurrenceOf ("?", false, false);
    const auto host = authority.upToFirstOccurrenceOf (":", false, false);
    return host == "127.0.0.1" && !authority.containsChar ('@');
}

namespace
{
struct Transfer
{
    juce::MemoryBlock body;
    bool tooLong = false;
    const std::atomic<bool>* stop = nullptr;
};

size_t collect (char* data, size_t size, size_t count, void* user)
{
    auto& t = *static_cast<Transfer*> (user);
    const size_t n = size * count;
    if (t.body.getSize() + n > UpdateQuery::maxBodyBytes)
    {
        t.tooLong = true;
        return 0;
    }
    t.body.append (data, n);
    return n;
}

// Called by curl at least once a second, data or not.
int progress (void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Transfer*> (user)->stop->load() ? 1 : 0;
}

struct EasyDeleter
{
    void operator() (CURL* c) const { curl_easy_cleanup (c); }
};
} // namespace

UpdateQuery::Outcome UpdateQuery::fetch (const std::atomic<bool>& stop) const
{
    Outcome outcome;
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + totalLimitMs;
    auto address = service.address;

    for (int hop = 0; hop <= maxRedirects; ++hop)
    {
        if (!service.allows (address))
        {
            outcome.failure = "address refused: " + address;
            return outcome;
        }
        const auto remaining = (long)(deadline - juce::Time::getMillisecondCounterHiRes());
        if (remaining <= 0 || stop.load())
        {
            outcome.failure = "time is up";
            return outcome;
        }

        std::unique_ptr<CURL, EasyDeleter> curl (curl_easy_init());
        if (curl == nullptr)
        {
            outcome.failure = "no transfer";
            return outcome;
        }
        Transfer transfer;
        transfer.stop = &stop;
        auto* c = curl.get();
        curl_easy_setopt (c, CURLOPT_URL, address.toRawUTF8());
        curl_easy_setopt (c, CURLOPT_PROTOCOLS_STR, service.loopbackHttpAllowed ? "http,https" : "https");
        curl_easy_setopt (c, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt (c, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt (c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt (c, CURLOPT_CONNECTTIMEOUT_MS, std::min<long> (connectTimeoutMs, remaining));
        curl_easy_setopt (c, CURLOPT_TIMEOUT_MS, remaining);
        curl_easy_setopt (c, CURLOPT_MAXFILESIZE_LARGE, (curl_off_t)maxBodyBytes);
        curl_easy_setopt (c, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt (c, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt (c, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt (c, CURLOPT_XFERINFOFUNCTION, progress);
        curl_easy_setopt (c, CURLOPT_XFERINFODATA, &transfer);

        const auto result = curl_easy_perform (c);
        if (result != CURLE_OK)
        {
            outcome.failure =
                transfer.tooLong ? juce::String ("answer too long") : juce::String (curl_easy_strerror (result));
            return outcome;
        }

        long status = 0;
        curl_easy_getinfo (c, CURLINFO_RESPONSE_CODE, &status);
        if (status == 200)
        {
            outcome.answered = true;
            outcome.body = std::move (transfer.body);
            return outcome;
        }
        const char* location = nullptr;
        const bool redirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
        if (!redirect || curl_easy_getinfo (c, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || location == nullptr)
        {
            outcome.failure = "status " + juce::String (status);
            return outcome;
        }
        address = juce::String::fromUTF8 (location);
    }
    outcome.failure = "too many redirects";
    return outcome;
}
