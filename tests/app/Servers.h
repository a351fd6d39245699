#pragma once
// The lobby servers the whole-game tests play against: the test server with each delivery of
// its bytes and each choice it can make either way.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/lobby/LobbyServer.h"

namespace vasq::app::test {

using testsupport::LobbyServer;

struct ServerVariant {
    std::string name;
    std::function<void(LobbyServer&)> apply;
};

inline std::vector<ServerVariant> ServerVariants() {
    using Delivery = LobbyServer::Delivery;
    const auto delivery = [](Delivery mode, bool saveConfirmBeforeStart) {
        return [mode, saveConfirmBeforeStart](LobbyServer& server) {
            server.SetDelivery(mode);
            server.SetSaveConfirmBeforeStart(saveConfirmBeforeStart);
        };
    };
    return {
        {"Whole", delivery(Delivery::Whole, false)},
        {"OneByte", delivery(Delivery::OneByte, false)},
        {"Coalesced", delivery(Delivery::Coalesced, false)},
        {"SaveConfirmBeforeStart", delivery(Delivery::Whole, true)},
    };
}

inline void PrintTo(const ServerVariant& variant, std::ostream* out) { *out << variant.name; }

inline std::string VariantName(const ::testing::TestParamInfo<ServerVariant>& info) {
    return info.param.name;
}

}  // namespace vasq::app::test
