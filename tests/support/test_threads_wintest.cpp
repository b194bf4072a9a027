// The tests' own threads (the loopback server's worker, another client of
// the display) are waited for with a limit when they go: one held past it
// fails the test, named, at once, instead of hanging it until ctest's limit.
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"
#include "support/WindowStacking.h"
#include "support/WindowSupport.h"

#include <gtest/gtest-spi.h>

namespace
{
// How long a thread is held: far past the limit its end is given here.
constexpr int threadHeldMs = 5000;
constexpr int endPatienceMs = 300;

// Ends what `make` made while its thread is held: the end fails once,
// naming the thread, and returns long before the thread is let go.
template <typename Held>
void expectEndNamesTheHeldThread (const std::function<std::unique_ptr<Held>()>& make, const std::string& named)
{
    auto held = make();
    ASSERT_NE (held, nullptr);
    held->setEndPatience (endPatienceMs);
    const auto started = juce::Time::getMillisecondCounter();
    EXPECT_NONFATAL_FAILURE (held = nullptr, named);
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, (juce::uint32)threadHeldMs / 2);
}
} // namespace

TEST (TestThreads, AServerWhoseWorkerIsHeldFailsNamingItAtItsEnd)
{
    using Server = testsupport::LoopbackHttpServer;
    // The reply waits; what it waits on outlives the server with the worker.
    struct Gate
    {
        std::atomic<bool> asked{false};
        juce::WaitableEvent open{true};
    };
    auto gate = std::make_shared<Gate>();
    int client = -1;
    expectEndNamesTheHeldThread<Server> (
        [&]
        {
            auto server = std::make_unique<Server> (
                [gate] (const juce::String&)
                {
                    gate->asked = true;
                    gate->open.wait (threadHeldMs);
                    return Server::Reply{200, "late"};
                });
            client = ::socket (AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
            a.sin_port = htons ((std::uint16_t)server->port);
            const char request[] = "GET /held HTTP/1.1\r\n\r\n";
            if (::connect (client, reinterpret_cast<sockaddr*> (&a), sizeof (a)) != 0 ||
                ::send (client, request, sizeof (request) - 1, MSG_NOSIGNAL) != (ssize_t)sizeof (request) - 1 ||
                !testsupport::pumpUntil ([&] { return gate->asked.load(); }))
                server = nullptr;
            return server;
        },
        "the loopback server's worker has not ended in 300 ms");
    // Let go, the worker ends on its own and lets go of what it held (JUCE
    // counts what it still holds at the exit as leaked).
    gate->open.signal();
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return gate.use_count() == 1; }));
    if (client >= 0)
        ::close (client);
}

TEST (TestThreads, AnotherClientInALongPauseFailsNamingItAtItsEnd)
{
    testsupport::StandaloneForX standalone;
    juce::Component content;
    content.setSize (300, 200);
    testsupport::HostWindow window (&content);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return !testsupport::serverBounds (window).isEmpty(); }));
    const juce::Rectangle<int> late (60, 60, 320, 220);
    expectEndNamesTheHeldThread<testsupport::OtherClientsResizes> (
        [&]
        {
            return std::make_unique<testsupport::OtherClientsResizes> (
                window, std::vector<testsupport::OtherClientsResizes::Step>{{threadHeldMs, late}});
        },
        "the other client's resizes has not ended in 300 ms");
    // Its step still comes, after the pause, to the window it was meant for.
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return testsupport::serverBounds (window) == late; }));
}
