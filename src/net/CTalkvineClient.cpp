#include "net/CTalkvineClient.h"

namespace vasq::net {

CTalkvineClient::CTalkvineClient(std::unique_ptr<SocketPort> socket)
    : socket_(std::move(socket)), alive_(std::make_shared<bool>(true)) {
    SocketPort::Events events;
    events.Connect = [this] { FW_Connect(); };
    events.CloseA = [this] { FW_CloseA(); };
    events.DataArrival = [this] { FW_DataArrival(); };
    events.Error = [this](SocketError reason) { FW_Error(reason); };
    socket_->SetEvents(std::move(events));
    framer_.OnMessage = [this](const std::string& message) {
        if (auto raise = events_.GetString) raise(message);
    };
    // A peer that never ends its message is treated as a broken connection.
    framer_.OnOverflow = [this] { FW_Error(SocketError::TooLong); };
    framer_.OnEnd = [this] {
        if (auto raise = events_.ConnectClose) raise();
    };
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
    // The messages sent before the close come first, also when a delivery is running (a box
    // open in a handler); the framer then reports the end.
    if (!ReadHeld()) return;
    framer_.ReceiveEnd();
}

void CTalkvineClient::FW_Connect() {
    if (auto raise = events_.Connect) raise();
}

void CTalkvineClient::FW_DataArrival() { ReadHeld(); }

bool CTalkvineClient::ReadHeld() {
    const std::shared_ptr<bool> alive = alive_;
    // A delivery may run a box, during which more bytes come in without a second notice.
    for (std::string bytes = socket_->ReadAll(); !bytes.empty(); bytes = socket_->ReadAll()) {
        framer_.Receive(bytes);
        if (!*alive) return false;
    }
    return true;
}

void CTalkvineClient::FW_Error(SocketError reason) {
    const std::shared_ptr<bool> alive = alive_;
    ConnectClose();
    if (!*alive) return;
    if (auto raise = events_.ConnectError) raise(reason);
}

}  // namespace vasq::net
