#pragma once
// The TCP client socket as the chat client needs it: connect with the outcome reported later,
// close, send bytes, the state, the remote end, and its events. QtSocket is the program's
// adapter; tests use a scripted fake.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vasq::net {

// Socket states as the chat client reads them.
enum SocketStateValue : std::int32_t {
    sckClosed = 0,
    sckResolvingHost = 4,
    sckConnecting = 6,
    sckConnected = 7,
    sckClosing = 8,
    sckError = 9,
};

// Why a connection failed or broke.
enum class SocketError {
    Refused,       // nothing listens at the port
    HostNotFound,  // the host name does not resolve
    TimedOut,      // the host did not answer in time
    TooLong,       // the peer sent a message that never ends
    Other,
};

class SocketPort {
public:
    struct Events {
        std::function<void()> Connect;  // the connection is established
        // The peer closed it; what it sent before is still there for ReadAll.
        std::function<void()> CloseA;
        // Bytes arrived. Bytes that arrive while this notice is being handled raise no second
        // one: the handler takes everything with ReadAll until nothing is left.
        std::function<void()> DataArrival;
        std::function<void(SocketError reason)> Error;  // connecting failed, or the connection broke
    };

    virtual ~SocketPort() = default;

    virtual void SetEvents(Events events) = 0;
    // Starts connecting and returns at once; false when the start itself failed (no event then).
    virtual bool Connect(const std::string& host, std::int32_t port) = 0;
    // Closes at once; raises no event. Bytes already sent still go out.
    virtual void Close() = 0;
    // Queues the bytes; they go out in order while the connection lasts.
    virtual void Send(const std::string& bytes) = 0;
    // Takes every byte received and not yet taken, in order; empty when there is none.
    virtual std::string ReadAll() = 0;
    virtual std::int32_t SocketState() const = 0;
    virtual std::string RemoteHost() const = 0;
    virtual std::int32_t RemotePort() const = 0;
};

using SocketFactory = std::function<std::unique_ptr<SocketPort>()>;

}  // namespace vasq::net
