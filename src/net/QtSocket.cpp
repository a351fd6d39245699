#include "net/QtSocket.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QHostInfo>
#include <QTcpSocket>

#include <vector>

namespace vasq::net {

// Shared with the socket's handlers, so that a handler whose event led to this adapter being
// destroyed finds out and leaves the socket alone; the socket itself is deleted only once no
// handler of it is running.
struct QtSocket::State {
    Events events;
    QTcpSocket* socket = nullptr;
    QList<QHostAddress> addresses;
    int nextAddress = 0;
    quint16 port = 0;
    std::string host;
    int lookupId = -1;
    std::int32_t state = sckClosed;
    // Why the last address failed; a name that resolves to nothing was not found.
    SocketError lastError = SocketError::HostNotFound;
    int handlerDepth = 0;
    // Sockets dropped while a handler ran: deleted once no handler is on the stack, so that a
    // socket never goes while its own signal is being emitted.
    std::vector<QTcpSocket*> retired;

    void Drop(QTcpSocket* old) {
        if (old == nullptr) return;
        QObject::disconnect(old, nullptr, nullptr, nullptr);
        old->abort();
        if (handlerDepth > 0) {
            retired.push_back(old);
        } else {
            old->deleteLater();
        }
    }
};

namespace {

// Runs one event of the socket, keeping the shared state alive and deleting the socket late when
// the adapter went away meanwhile.
template <typename Body>
void Handle(const std::shared_ptr<QtSocket::State>& state, Body body) {
    std::shared_ptr<QtSocket::State> keep = state;
    ++keep->handlerDepth;
    body(*keep);
    if (--keep->handlerDepth == 0) {
        for (QTcpSocket* old : keep->retired) old->deleteLater();
        keep->retired.clear();
    }
}

}  // namespace

QtSocket::QtSocket() : state_(std::make_shared<State>()) {}

QtSocket::~QtSocket() {
    state_->events = {};
    if (state_->lookupId >= 0) QHostInfo::abortHostLookup(state_->lookupId);
    // Deleted later in any case: a handler of it may be on the stack.
    state_->Drop(state_->socket);
    state_->socket = nullptr;
}

void QtSocket::SetEvents(Events events) { state_->events = std::move(events); }

namespace {

void TryNextAddress(const std::shared_ptr<QtSocket::State>& state);

SocketError ReasonOf(QAbstractSocket::SocketError error) {
    switch (error) {
        case QAbstractSocket::ConnectionRefusedError: return SocketError::Refused;
        case QAbstractSocket::HostNotFoundError: return SocketError::HostNotFound;
        case QAbstractSocket::SocketTimeoutError: return SocketError::TimedOut;
        default: return SocketError::Other;
    }
}

void RaiseError(QtSocket::State& s, SocketError reason) {
    s.state = sckError;
    // A copy: the handler may destroy the adapter and with it the events.
    if (auto raise = s.events.Error) raise(reason);
}

void TryNextAddress(const std::shared_ptr<QtSocket::State>& state) {
    QtSocket::State& s = *state;
    if (s.socket != nullptr) {
        s.Drop(s.socket);
        s.socket = nullptr;
    }
    if (s.nextAddress >= s.addresses.size()) {
        RaiseError(s, s.lastError);
        return;
    }
    const QHostAddress address = s.addresses[s.nextAddress++];
    s.state = sckConnecting;
    auto* socket = new QTcpSocket;
    s.socket = socket;
    std::weak_ptr<QtSocket::State> weak = state;
    QObject::connect(socket, &QTcpSocket::connected, socket, [weak, socket] {
        // Short protocol lines go out at once rather than waiting for the previous one's ack.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        if (auto st = weak.lock()) {
            Handle(st, [](QtSocket::State& s) {
                s.state = sckConnected;
                if (auto raise = s.events.Connect) raise();
            });
        }
    });
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [weak] {
        if (auto st = weak.lock()) {
            Handle(st, [](QtSocket::State& s) {
                if (auto raise = s.events.DataArrival) raise();
            });
        }
    });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, [weak] {
        if (auto st = weak.lock()) {
            Handle(st, [](QtSocket::State& s) {
                if (s.state != sckConnected) return;
                s.state = sckClosing;
                if (auto raise = s.events.CloseA) raise();
            });
        }
    });
    QObject::connect(socket, &QTcpSocket::errorOccurred, socket,
                     [weak](QAbstractSocket::SocketError error) {
        auto st = weak.lock();
        if (!st) return;
        if (st->state == sckConnecting) {
            st->lastError = ReasonOf(error);
            // Queued: the failed socket is dropped outside its own signal.
            QMetaObject::invokeMethod(st->socket, [weak] {
                if (auto again = weak.lock(); again && again->state == sckConnecting) {
                    Handle(again, [&again](QtSocket::State&) { TryNextAddress(again); });
                }
            }, Qt::QueuedConnection);
            return;
        }
        // A peer's orderly close also reports disconnected, handled there.
        if (error == QAbstractSocket::RemoteHostClosedError) return;
        if (st->state != sckConnected) return;
        Handle(st, [error](QtSocket::State& s) { RaiseError(s, ReasonOf(error)); });
    });
    socket->connectToHost(address, s.port);
}

}  // namespace

namespace {

void Reset(QtSocket::State& s, const std::string& host, std::int32_t port) {
    if (s.lookupId >= 0) {
        QHostInfo::abortHostLookup(s.lookupId);
        s.lookupId = -1;
    }
    if (s.socket != nullptr) {
        s.Drop(s.socket);
        s.socket = nullptr;
    }
    s.host = host;
    s.port = static_cast<quint16>(port);
    s.addresses.clear();
    s.nextAddress = 0;
    s.lastError = SocketError::HostNotFound;
}

}  // namespace

bool QtSocket::Connect(const std::string& host, std::int32_t port) {
    if (port < 1 || port > 65535 || host.empty()) return false;
    Reset(*state_, host, port);
    state_->state = sckResolvingHost;
    std::weak_ptr<State> weak = state_;
    state_->lookupId = QHostInfo::lookupHost(
        QString::fromStdString(host), [weak](const QHostInfo& info) {
            auto st = weak.lock();
            if (!st || st->state != sckResolvingHost) return;
            st->lookupId = -1;
            st->addresses = info.error() == QHostInfo::NoError ? info.addresses()
                                                               : QList<QHostAddress>{};
            Handle(st, [&st](State&) { TryNextAddress(st); });
        });
    return true;
}

void QtSocket::ConnectAddresses(const std::string& host, const std::vector<std::string>& addresses,
                                std::int32_t port) {
    Reset(*state_, host, port);
    for (const std::string& address : addresses) {
        state_->addresses.push_back(QHostAddress(QString::fromStdString(address)));
    }
    TryNextAddress(state_);
}

void QtSocket::Close() {
    if (state_->lookupId >= 0) {
        QHostInfo::abortHostLookup(state_->lookupId);
        state_->lookupId = -1;
    }
    if (state_->socket != nullptr) {
        QTcpSocket* old = state_->socket;
        state_->socket = nullptr;
        QObject::disconnect(old, nullptr, nullptr, nullptr);
        // What was sent still goes out (a leave message), then the socket goes.
        if (old->state() == QAbstractSocket::ConnectedState && old->bytesToWrite() > 0) {
            QObject::connect(old, &QTcpSocket::disconnected, old, &QObject::deleteLater);
            QObject::connect(old, &QTcpSocket::errorOccurred, old, &QObject::deleteLater);
            // A peer that never takes the bytes keeps it until the program ends, no longer.
            old->setParent(QCoreApplication::instance());
            old->disconnectFromHost();
        } else {
            state_->Drop(old);
        }
    }
    state_->state = sckClosed;
}

void QtSocket::Send(const std::string& bytes) {
    if (state_->socket == nullptr || state_->state != sckConnected) return;
    state_->socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::string QtSocket::ReadAll() {
    // Still readable after the peer closed, until the socket is dropped.
    if (state_->socket == nullptr) return {};
    return state_->socket->readAll().toStdString();
}

std::int32_t QtSocket::SocketState() const { return state_->state; }

std::string QtSocket::RemoteHost() const {
    return state_->host;
}

std::int32_t QtSocket::RemotePort() const { return state_->port; }

}  // namespace vasq::net
