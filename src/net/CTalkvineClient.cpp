#include "net/CTalkvineClient.h"

namespace vasq::net {

CTalkvineClient::CTalkvineClient(std::unique_ptr<SocketPort> socket)
    : socket_(std::move(socket)), alive_(std::make_shared<bool>(true)) {
    SocketPort::Events events;
    events.Connect = [this] { FW_Connect(); };
    events.CloseA = [this] { FW_CloseA(); };
    events.DataArrival = [this](const std::string& bytes) { FW_DataArrival(bytes); };
    events.Error = [this] { FW_Error(); };
    socket_->SetEvents(std::move(events));
    framer_.OnMessage = [this](const std::string& message) {
        if (auto raise = events_.GetString) raise(message);
    };
    // A peer that never ends its message is treated as a broken connection.
    framer_.OnOverflow = [this] { FW_Error(); };
}

CTalkvineClient::~CTalkvineClient() {
    *alive_ = false;
    socket_->SetEvents({});
    socket_->Close();
}

void CTalkvineClient::SendString(const std::string& s) {
    if (s.empty()) return;
    if (socket_->SocketState() != sckConnected) return;
    socket_->Send(MessageFramer::Frame(s));
}

bool CTalkvineClient::ClientOpen(const std::string& IP, std::int32_t Port) {
    framer_.Reset();
    return socket_->Connect(IP, Port);
}

void CTalkvineClient::ConnectClose() {
    socket_->Close();
    framer_.Reset();
    if (auto raise = events_.ConnectClose) raise();
}

void CTalkvineClient::FW_CloseA() {
    // Whatever arrived before the close has been delivered; nothing more will come.
    framer_.Reset();
    if (auto raise = events_.ConnectClose) raise();
}

void CTalkvineClient::FW_Connect() {
    if (auto raise = events_.Connect) raise();
}

void CTalkvineClient::FW_DataArrival(const std::string& bytes) { framer_.Receive(bytes); }

void CTalkvineClient::FW_Error() {
    const std::shared_ptr<bool> alive = alive_;
    ConnectClose();
    if (!*alive) return;
    if (auto raise = events_.ConnectError) raise();
}

}  // namespace vasq::net
