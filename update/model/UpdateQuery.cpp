/*
 * Runs the update query's GET through libcurl, loaded at run time, and decides where each request
 * may go. fetch walks a chain of one first request plus up to five redirects, with a fresh curl
 * handle for each hop and the service's allows check run on each address first. collect gathers
 * the body into a Transfer and progress polls the stop flag; curl hands both the same Transfer
 * through its data pointers. One deadline, set at the start, bounds all hops together.
 */
#include "update/model/UpdateQuery.h"

#include "update/model/VersionsManager.h"

#include <curl/curl.h>

#include <algorithm>
#include <type_traits>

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
// libcurl and the TLS stack behind it are opened by the first query, on the
// update thread, not loaded with the program: nothing else needs them, and
// their pages would weigh on every start.
struct Curl
{
    decltype (&curl_easy_init) easyInit = nullptr;
    decltype (&curl_easy_setopt) easySetopt = nullptr;
    decltype (&curl_easy_perform) easyPerform = nullptr;
    decltype (&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype (&curl_easy_cleanup) easyCleanup = nullptr;
    decltype (&curl_easy_strerror) easyStrerror = nullptr;

    bool loaded() const
    {
        return easyInit != nullptr && easySetopt != nullptr && easyPerform != nullptr && easyGetinfo != nullptr &&
               easyCleanup != nullptr && easyStrerror != nullptr;
    }

    // Null when the library or one of its calls is missing.
    static const Curl* get()
    {
        // A function-local static is built once, by the first caller. A missing library is
        // therefore looked for only once per run, and every later call returns null at once.
        static const Curl curl = open();
        return curl.loaded() ? &curl : nullptr;
    }

private:
    static Curl open()
    {
        // Kept open for the rest of the run: curl's global state lives in it.
        static juce::DynamicLibrary library;
        Curl c;
        // The versioned name is tried first, then the unversioned one.
        if (!library.open ("libcurl.so.4") && !library.open ("libcurl.so"))
            return c;
        const auto load = [] (auto& function, const char* name)
        { function = reinterpret_cast<std::remove_reference_t<decltype (function)>> (library.getFunction (name)); };
        load (c.easyInit, "curl_easy_init");
        load (c.easySetopt, "curl_easy_setopt");
        load (c.easyPerform, "curl_easy_perform");
        load (c.easyGetinfo, "curl_easy_getinfo");
        load (c.easyCleanup, "curl_easy_cleanup");
        load (c.easyStrerror, "curl_easy_strerror");
        return c;
    }
};

struct Transfer
{
    juce::MemoryBlock body;
    bool tooLong = false;
    const std::atomic<bool>* stop = nullptr;
};

// Returning fewer bytes than curl passed makes it abort with an error, and tooLong tells fetch
// that the cap caused it. Example: 1 MB is held and one more byte arrives, so 0 is returned.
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
    // A nonzero return aborts the transfer, which is how setting stop ends a query within about a
    // second.
    return static_cast<Transfer*> (user)->stop->load() ? 1 : 0;
}

struct EasyDeleter
{
    const Curl* api;
    // The unique_ptr calls this only for a non-null handle, and frees each hop's handle at the end
    // of that pass.
    void operator() (CURL* c) const { api->easyCleanup (c); }
};
} // namespace

UpdateQuery::Outcome UpdateQuery::fetch (const std::atomic<bool>& stop) const
{
    Outcome outcome;
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + totalLimitMs;
    auto address = service.address;

    // hop runs from 0 to maxRedirects, so there are at most six requests: the first and five
    // redirects.
    for (int hop = 0; hop <= maxRedirects; ++hop)
    {
        if (!service.allows (address))
        {
            outcome.failure = "address refused: " + address;
            return outcome;
        }
        // The deadline is shared across hops: if the first hop takes 3 s, a redirect gets the
        // remaining 2 s as its whole timeout.
        const auto remaining = (long)(deadline - juce::Time::getMillisecondCounterHiRes());
        if (remaining <= 0 || stop.load())
        {
            outcome.failure = "time is up";
            return outcome;
        }

        // Only the first call does the loading, and it does it on this thread.
        const auto* api = Curl::get();
        if (api == nullptr)
        {
            outcome.failure = "no libcurl";
            return outcome;
        }
        std::unique_ptr<CURL, EasyDeleter> curl (api->easyInit(), EasyDeleter{api});
        if (curl == nullptr)
        {
            outcome.failure = "no transfer";
            return outcome;
        }
        Transfer transfer;
        transfer.stop = &stop;
        auto* c = curl.get();
        api->easySetopt (c, CURLOPT_URL, address.toRawUTF8());
        // curl itself is held to the same protocols that allows accepts.
        api->easySetopt (c, CURLOPT_PROTOCOLS_STR, service.loopbackHttpAllowed ? "http,https" : "https");
        api->easySetopt (c, CURLOPT_HTTPGET, 1L);
        // This loop follows redirects instead of curl, so allows sees every address.
        api->easySetopt (c, CURLOPT_FOLLOWLOCATION, 0L);
        // Stops curl from using signals for its timeouts, which is needed when it runs off the
        // main thread.
        api->easySetopt (c, CURLOPT_NOSIGNAL, 1L);
        api->easySetopt (c, CURLOPT_CONNECTTIMEOUT_MS, std::min<long> (connectTimeoutMs, remaining));
        api->easySetopt (c, CURLOPT_TIMEOUT_MS, remaining);
        // Lets curl refuse a body whose announced length is over the cap before reading it.
        // collect still enforces the cap when no length is announced.
        api->easySetopt (c, CURLOPT_MAXFILESIZE_LARGE, (curl_off_t)maxBodyBytes);
        api->easySetopt (c, CURLOPT_WRITEFUNCTION, collect);
        api->easySetopt (c, CURLOPT_WRITEDATA, &transfer);
        api->easySetopt (c, CURLOPT_NOPROGRESS, 0L);
        api->easySetopt (c, CURLOPT_XFERINFOFUNCTION, progress);
        api->easySetopt (c, CURLOPT_XFERINFODATA, &transfer);

        const auto result = api->easyPerform (c);
        if (result != CURLE_OK)
        {
            // A cap hit in collect shows up as a curl write error, so tooLong picks the clearer
            // message.
            outcome.failure =
                transfer.tooLong ? juce::String ("answer too long") : juce::String (api->easyStrerror (result));
            return outcome;
        }

        long status = 0;
        api->easyGetinfo (c, CURLINFO_RESPONSE_CODE, &status);
        if (status == 200)
        {
            outcome.answered = true;
            outcome.body = std::move (transfer.body);
            return outcome;
        }
        const char* location = nullptr;
        // Only these redirect codes are followed. Any other status that is not 200, 304 included,
        // ends the query.
        const bool redirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
        if (!redirect || api->easyGetinfo (c, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || location == nullptr)
        {
            outcome.failure = "status " + juce::String (status);
            return outcome;
        }
        // The location text belongs to the handle, which is freed at the end of this pass, so it
        // is copied first.
        address = juce::String::fromUTF8 (location);
    }
    outcome.failure = "too many redirects";
    return outcome;
}
