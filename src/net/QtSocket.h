#pragma once
// The socket port on QTcpSocket. Every address the host name resolves to is tried in turn, so
// "localhost" reaches a server that listens on IPv4 only even when IPv6 comes first.

#include <memory>
#include <string>
#include <vector>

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
    std::string ReadAll() override;
    std::int32_t SocketState() const override;
    std::string RemoteHost() const override;
    std::int32_t RemotePort() const override;

    // What Connect does once the name is resolved: tries each address in turn, reporting Error
    // only when the last one failed. host is what RemoteHost reports.
    void ConnectAddresses(const std::string& host, const std::vector<std::string>& addresses,
                          std::int32_t port);

    // Shared with the socket's handlers (defined in the source file).
    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace vasq::net
