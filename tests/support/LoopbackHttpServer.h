#pragma once

#include "support/TestSupport.h"

#include <juce_core/juce_core.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace testsupport
{
// A tiny HTTP server on 127.0.0.1 in the test process, on a port of its
// own: one connection at a time, each answered as the test's reply function
// says, then closed. The only network the tests reach. Its worker is waited
// for with a limit when it goes (see TestThread).
class LoopbackHttpServer
{
public:
    enum class Manner
    {
        answer,  // status, headers and body, then close
        silent,  // accept, read the request, never answer
        trickle, // promise a long body and send one byte every 100 ms
    };
    struct Reply
    {
        Reply (int s = 200, juce::String b = {}) : status (s), body (std::move (b)) {}
        int status;
        juce::String body;
        juce::StringPairArray headers;
        Manner manner = Manner::answer;
        // Raw bytes instead of `body` (a body over a megabyte, say).
        juce::MemoryBlock bytes;
    };
    using ReplyFor = std::function<Reply (const juce::String& target)>;

    explicit LoopbackHttpServer (ReplyFor replies)
        : state (std::make_shared<State> (std::move (replies))), port (state->port),
          worker ("the loopback server's worker", [s = state] { s->serve(); })
    {
    }

    ~LoopbackHttpServer() { state->wakeToQuit(); }

    // "http://127.0.0.1:<port>" followed by the path and query.
    juce::String address (const juce::String& pathAndQuery) const
    {
        return "http://127.0.0.1:" + juce::String (port) + pathAndQuery;
    }

    // The request lines received so far ("GET /path?query HTTP/1.1").
    juce::StringArray requests() const
    {
        const std::lock_guard<std::mutex> lock (state->requestLock);
        return state->received;
    }

    // How long the server's end waits for its worker.
    void setEndPatience (int ms) { worker.endPatienceMs = ms; }

private:
    // What the worker uses: its own, so that a worker that outlasts the
    // server's end touches nothing freed.
    struct State
    {
        explicit State (ReplyFor replies) : replyFor (std::move (replies))
        {
            listener = ::socket (AF_INET, SOCK_STREAM, 0);
            const int yes = 1;
            ::setsockopt (listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof (yes));
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
            a.sin_port = 0;
            if (::bind (listener, reinterpret_cast<sockaddr*> (&a), sizeof (a)) == 0 && ::listen (listener, 8) == 0)
            {
                socklen_t len = sizeof (a);
                ::getsockname (listener, reinterpret_cast<sockaddr*> (&a), &len);
                port = ntohs (a.sin_port);
            }
            if (::pipe (wake) != 0)
                wake[0] = wake[1] = -1;
        }

        ~State()
        {
            ::close (listener);
            for (int fd : wake)
                if (fd >= 0)
                    ::close (fd);
        }

        void wakeToQuit()
        {
            quit = true;
            // One byte wakes the worker wherever it waits.
            if (wake[1] >= 0 && ::write (wake[1], "q", 1) != 1)
                juce::Logger::writeToLog ("loopback server: its worker could not be woken");
        }

        // Waits for the socket to be readable (or writable); the server's
        // end wakes it. An idle server sleeps: a program that keeps one for
        // its whole life pays nothing while nobody asks.
        bool ready (int fd, int timeoutMs, short events = POLLIN)
        {
            const auto end = juce::Time::currentTimeMillis() + timeoutMs;
            while (!quit)
            {
                const auto now = juce::Time::currentTimeMillis();
                if (now >= end)
                    return false;
                pollfd p[2]{{fd, events, 0}, {wake[0], POLLIN, 0}};
                // Without its pipe the server looks at `quit` every 20 ms.
                const int wait = wake[0] >= 0 ? (int)juce::jmin<juce::int64> (end - now, 1 << 30) : 20;
                const int n = ::poll (p, wake[0] >= 0 ? 2 : 1, wait);
                if (n > 0 && (p[0].revents & (events | POLLHUP | POLLERR)) != 0)
                    return !quit;
            }
            return false;
        }

        void serve()
        {
            while (!quit)
            {
                if (!ready (listener, 1 << 30))
                    return;
                const int client = ::accept (listener, nullptr, nullptr);
                if (client < 0)
                    continue;
                handle (client);
                ::close (client);
            }
        }

        // A client that reads nothing does not hold the server's end.
        bool sendAll (int fd, const void* data, size_t size)
        {
            auto* p = static_cast<const char*> (data);
            while (size > 0 && ready (fd, 1 << 30, POLLOUT))
            {
                const auto n = ::send (fd, p, size, MSG_NOSIGNAL | MSG_DONTWAIT);
                if (n < 0 && errno == EAGAIN)
                    continue;
                if (n <= 0)
                    return false;
                p += n;
                size -= (size_t)n;
            }
            return size == 0;
        }

        void handle (int client)
        {
            juce::MemoryOutputStream request;
            char buffer[4096];
            while (!request.toString().contains ("\r\n\r\n"))
            {
                if (!ready (client, 5000))
                    return;
                const auto n = ::recv (client, buffer, sizeof (buffer), 0);
                if (n <= 0)
                    return;
                request.write (buffer, (size_t)n);
            }
            const auto line = request.toString().upToFirstOccurrenceOf ("\r\n", false, false);
            {
                const std::lock_guard<std::mutex> lock (requestLock);
                received.add (line);
            }
            auto reply =
                replyFor (line.fromFirstOccurrenceOf (" ", false, false).upToLastOccurrenceOf (" ", false, false));
            if (reply.bytes.isEmpty())
                reply.bytes.append (reply.body.toRawUTF8(), reply.body.getNumBytesAsUTF8());

            if (reply.manner == Manner::silent)
            {
                // Until the client gives up or the server goes.
                while (ready (client, 1 << 30) && ::recv (client, buffer, sizeof (buffer), 0) > 0)
                {
                }
                return;
            }

            juce::String head = "HTTP/1.1 " + juce::String (reply.status) + " Status\r\nConnection: close\r\n";
            const auto length = reply.manner == Manner::trickle ? (size_t)100000 : reply.bytes.getSize();
            head << "Content-Length: " << juce::String ((juce::int64)length) << "\r\n";
            for (const auto& key : reply.headers.getAllKeys())
                head << key << ": " << reply.headers[key] << "\r\n";
            head << "\r\n";
            if (!sendAll (client, head.toRawUTF8(), head.getNumBytesAsUTF8()))
                return;

            if (reply.manner == Manner::trickle)
            {
                for (int i = 0; i < 100000 && !quit; ++i)
                {
                    if (!sendAll (client, "x", 1))
                        return;
                    std::this_thread::sleep_for (std::chrono::milliseconds (100));
                }
                return;
            }
            sendAll (client, reply.bytes.getData(), reply.bytes.getSize());
        }

        ReplyFor replyFor;
        int listener = -1;
        int wake[2]{-1, -1};
        int port = 0;
        std::atomic<bool> quit{false};
        std::mutex requestLock;
        juce::StringArray received;
    };

    std::shared_ptr<State> state;

public:
    const int port;

private:
    // Last: it waits for the worker when the server goes.
    TestThread worker;
};
} // namespace testsupport
