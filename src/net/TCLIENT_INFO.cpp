/*
 * Keeps the joined-game fields of the client record in step with its flag and checks the texts
 * given for a handle name and a port.
 */
#include "net/TCLIENT_INFO.h"

#include "net/ChatProtocol.h"
#include "platform/CodePage.h"

namespace vasq::net {

void TCLIENT_INFO::JoinGameFlag(bool Flag) {
    if (!Flag) {
        JoinGameIndex = 0;
        JoinGameTeam = 0;
    }
    joinGameFlag_ = Flag;
}

void TCLIENT_INFO::Create(std::int32_t Index) {
    FWIndex = Index;
    HandleName.clear();
    JoinGameFlag(false);
}

std::optional<std::string> HandleNameFault(std::string_view name) {
    if (name.empty()) return std::string("ハンドルネームを入力して下さい。");
    // The length 6 keeps the closing NUL in the searched set; read as a plain C string it would
    // end before it.
    if (name.find_first_of(std::string_view(" \t\r\n,\0", 6)) != std::string_view::npos) {
        return std::string("ハンドルネームに空白、タブ、改行、コンマは使えません。");
    }
    // A character the code page cannot hold would reach the others as "?".
    if (platform::AnsiToUtf8(platform::Utf8ToAnsi(name)) != name) {
        return std::string("ハンドルネームに使えない文字が含まれています。");
    }
    return std::nullopt;
}

std::optional<std::int32_t> ReadPortText(std::string_view text) {
    // Digits only, so a sign or blank is refused before the number is read; "0" and "65536" then
    // fail the range.
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    const std::optional<std::int32_t> port = ReadWholeNumber(text);
    if (!port || *port < 1 || *port > 65535) return std::nullopt;
    return port;
}

}  // namespace vasq::net
