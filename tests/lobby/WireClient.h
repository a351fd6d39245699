#pragma once
// A bare protocol client for the lobby server tests: a QTcpSocket that writes CP932 + NUL
// messages and cuts what arrives at every NUL, counting how the bytes came in.

#include <QHostAddress>
#include <QTcpSocket>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "support/lobby/LobbyServer.h"

namespace vasq::testsupport {

class WireClient {
public:
    explicit WireClient(quint16 port) {
        QObject::connect(&socket_, &QTcpSocket::readyRead, [this] { Read(); });
        QObject::connect(&socket_, &QTcpSocket::disconnected, [this] { closed_ = true; });
        socket_.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    }

    bool WaitConnected() {
        const bool connected = LobbyServer::PumpUntil(
            [this] { return socket_.state() == QAbstractSocket::ConnectedState; });
        // Small lines one after another would otherwise wait for the peer's delayed ACK.
        socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        return connected;
    }

    void Send(const std::string& text) {
        const std::string ansi = platform::Utf8ToAnsi(text);
        QByteArray bytes(ansi.data(), static_cast<qsizetype>(ansi.size()));
        bytes.append('\0');
        SendRaw(bytes);
    }
    void SendRaw(const QByteArray& bytes) {
        socket_.write(bytes);
        socket_.flush();
    }

    // Waits until a line equal to text has arrived at or after the read cursor and moves the
    // cursor behind it.
    bool WaitFor(const std::string& text) {
        std::size_t found = 0;
        const bool ok = LobbyServer::PumpUntil([&] {
            for (std::size_t i = cursor_; i < lines_.size(); ++i) {
                if (lines_[i] == text) {
                    found = i;
                    return true;
                }
            }
            return false;
        });
        if (ok) cursor_ = found + 1;
        return ok;
    }
    // Waits until the client has count lines in all.
    bool WaitForCount(std::size_t count) {
        return LobbyServer::PumpUntil([&] { return lines_.size() >= count; });
    }
    bool WaitClosed() {
        return LobbyServer::PumpUntil([this] { return closed_; });
    }
    // A round trip through the server: sends an unknown word and waits for its refusal (the
    // "nak" and its "system" line). Returns the lines that came before it; the cursor then
    // stands behind the refusal. Whatever the server sent this client before is in by then.
    std::vector<std::string> Drain() {
        Send("/sync");
        const std::size_t start = cursor_;
        std::size_t found = 0;
        const bool ok = LobbyServer::PumpUntil([&] {
            for (std::size_t i = start; i + 1 < lines_.size(); ++i) {
                if (lines_[i] == "/nak sync") {
                    found = i;
                    return true;
                }
            }
            return false;
        });
        if (!ok) return {"(no answer from the server)"};
        std::vector<std::string> before(lines_.begin() + static_cast<std::ptrdiff_t>(start),
                                        lines_.begin() + static_cast<std::ptrdiff_t>(found));
        cursor_ = found + 2;
        return before;
    }
    // Lines from the read cursor on; moves the cursor to the end.
    std::vector<std::string> Take() {
        std::vector<std::string> taken(lines_.begin() + static_cast<std::ptrdiff_t>(cursor_),
                                       lines_.end());
        cursor_ = lines_.size();
        return taken;
    }

    const std::vector<std::string>& Lines() const { return lines_; }
    int Reads() const { return reads_; }
    int ReadsWithSeveralMessages() const { return readsWithSeveral_; }
    bool Closed() const { return closed_; }
    QTcpSocket& Socket() { return socket_; }

private:
    void Read() {
        const QByteArray bytes = socket_.readAll();
        if (bytes.isEmpty()) return;
        ++reads_;
        if (bytes.count('\0') >= 2) ++readsWithSeveral_;
        pending_.append(bytes);
        for (qsizetype nul; (nul = pending_.indexOf('\0')) >= 0;) {
            lines_.push_back(platform::AnsiToUtf8(
                std::string(pending_.constData(), static_cast<std::size_t>(nul))));
            pending_.remove(0, nul + 1);
        }
    }

    QTcpSocket socket_;
    QByteArray pending_;
    std::vector<std::string> lines_;
    std::size_t cursor_ = 0;
    int reads_ = 0;
    int readsWithSeveral_ = 0;
    bool closed_ = false;
};

}  // namespace vasq::testsupport
