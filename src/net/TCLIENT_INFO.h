#pragma once
// The client record: the server's address and port, the handle name, the joined flag and the
// leave message of the last disconnect. Read from and written to section "Client" of the
// settings file by the network client.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vasq::net {

class TCLIENT_INFO {
public:
    std::int32_t FWIndex = 0;
    std::string RemoteIP;
    std::int32_t RemotePort = 0;
    std::string HandleName;
    std::string LeftMessage;
    std::int32_t JoinGameIndex = 0;
    std::int32_t JoinGameTeam = 0;

    // Setting false also clears JoinGameIndex and JoinGameTeam.
    void JoinGameFlag(bool Flag);
    bool JoinGameFlag() const { return joinGameFlag_; }

    void Create(std::int32_t Index);

private:
    bool joinGameFlag_ = false;
};

// Why a handle name cannot be used, or nullopt when it can. A name travels as one field of the
// logon line and follows a comma in the save text, so it must be non-empty, hold no blank, tab,
// CR, LF, NUL or comma, and be writable in the wire's code page.
std::optional<std::string> HandleNameFault(std::string_view name);

// A port text: a whole number from 1 to 65535, else nullopt.
std::optional<std::int32_t> ReadPortText(std::string_view text);

}  // namespace vasq::net
