#pragma once
// The chat connection: one socket to the chat and lobby server, one message per line sent, the
// received bytes cut into messages. Its owner (CClientCommand) makes a new one per connection.
//
// Lines go out in the order sent, queued by the socket; none is dropped while connected, and
// with no connection every line is dropped. Received messages reach GetString once each, whole
// and in stream order, and never from inside another GetString (see MessageFramer); after every
// delivery whatever the socket holds is read, so a message that came in while a box was open is
// handed on when the box closes. A peer's close is reported after the messages sent before it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "net/MessageFramer.h"
#include "net/SocketPort.h"

namespace vasq::net {

class CTalkvineClient {
public:
    struct Events {
        std::function<void()> Connect;
        // The peer closed, ConnectClose() was called, or a socket error occurred.
        std::function<void()> ConnectClose;
        // After ConnectClose, on a socket error (a message without end counts as one).
        std::function<void(SocketError reason)> ConnectError;
        std::function<void(const std::string& s)> GetString;
    };

    explicit CTalkvineClient(std::unique_ptr<SocketPort> socket);
    ~CTalkvineClient();
    CTalkvineClient(const CTalkvineClient&) = delete;
    CTalkvineClient& operator=(const CTalkvineClient&) = delete;

    void SetEvents(Events events) { events_ = std::move(events); }

    // Sends s as one message when connected; an empty text or no connection sends nothing.
    void SendString(const std::string& s);
    // Starts connecting; false when the start failed (no event follows then).
    bool ClientOpen(const std::string& IP, std::int32_t Port);
    // Closes the socket and raises ConnectClose, also when it was not open.
    void ConnectClose();

    // The socket, for its state and its remote end.
    const SocketPort& FW() const { return *socket_; }

private:
    void FW_CloseA();
    void FW_Connect();
    void FW_DataArrival();
    void FW_Error(SocketError reason);
    // Frames what the socket holds until it holds nothing; false when this client went away.
    bool ReadHeld();

    std::unique_ptr<SocketPort> socket_;
    MessageFramer framer_;
    Events events_;
    std::shared_ptr<bool> alive_;
};

}  // namespace vasq::net
