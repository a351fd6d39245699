#pragma once
// The lobby servers that the network tests play against: the test server with each of the
// choices a server may make either way, and with each delivery of its bytes.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/lobby/LobbyServer.h"

namespace vasq::net::test {

using testsupport::LobbyServer;

struct ServerVariant {
    std::string name;
    LobbyServer::Delivery delivery = LobbyServer::Delivery::Whole;
    LobbyServer::Options options;

    // A chat line as this server relays it, without the channel.
    std::string Chat(const std::string& handle, const std::string& text) const {
        return (options.chatHandleInBrackets ? "<" + handle + ">" : handle) + " " + text;
    }
};

inline std::vector<ServerVariant> ServerVariants() {
    using Delivery = LobbyServer::Delivery;
    LobbyServer::Options beforeStart;
    beforeStart.saveConfirmBeforeStart = true;
    LobbyServer::Options systemLine;
    systemLine.statusAsSystemLine = true;
    LobbyServer::Options roomAgain;
    roomAgain.roomAgainAfterAbort = true;
    LobbyServer::Options ownerOnly;
    ownerOnly.ownerOnly = true;
    LobbyServer::Options bare;
    bare.chatHandleInBrackets = false;
    // Every choice the other way but the order of the save confirmation.
    LobbyServer::Options others = systemLine;
    others.roomAgainAfterAbort = true;
    others.ownerOnly = true;
    others.chatHandleInBrackets = false;
    return {
        {"Whole", Delivery::Whole, {}},
        {"OneByte", Delivery::OneByte, {}},
        {"Coalesced", Delivery::Coalesced, {}},
        {"SaveConfirmBeforeStart", Delivery::Whole, beforeStart},
        {"SaveConfirmBeforeStartOneByte", Delivery::OneByte, beforeStart},
        {"StatusAsSystemLine", Delivery::Whole, systemLine},
        {"RoomAgainAfterAbort", Delivery::Whole, roomAgain},
        {"OwnerOnly", Delivery::Whole, ownerOnly},
        {"ChatWithoutBrackets", Delivery::Whole, bare},
        {"EveryOtherChoiceOneByte", Delivery::OneByte, others},
        {"EveryOtherChoiceCoalesced", Delivery::Coalesced, others},
    };
}

// gtest prints a case by its name.
inline void PrintTo(const ServerVariant& variant, std::ostream* out) { *out << variant.name; }

inline std::string VariantName(const ::testing::TestParamInfo<ServerVariant>& info) {
    return info.param.name;
}

}  // namespace vasq::net::test
