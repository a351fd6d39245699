#pragma once
// The socket port on QTcpSocket. Every address the host name resolves to is tried in turn, so
// "localhost" reaches a server that listens on IPv4 only even when IPv6 comes first.

#include <memory>

#include "net/SocketPort.h"

namespace vasq::net {

class QtSocket : public SocketPort {
public:
    QtSocket();
    ~QtSocket() override;

    void SetEvents(Events events) override;
    bool Connect(const std::string& host, std::int32_t port) override;
    void Close() override;
    void Send(const std::string& bytes) override;
    std::int32_t SocketState() const override;
    std::string RemoteHost() const override;
    std::int32_t RemotePort() const override;

    // Shared with the socket's handlers (defined in the source file).
    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace vasq::net
