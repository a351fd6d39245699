// "MultiPlay" hands over to the network play starter with the new-game and open items disabled;
// the network client's events write the status panel and end network play.

#include <gtest/gtest.h>

#include <QAction>

#include "ui/MainWindowFixture.h"

namespace vasq::test {
namespace {

TEST_F(MainWindowTest, MultiPlayStartsNetworkPlayUntilTheLobbyWindowCloses) {
    ui::frmMain& window = Load();
    int started = 0;
    window.SetNetworkPlayStarter([&] {
        ++started;
        // The items are disabled before the client exists.
        EXPECT_FALSE(window.ItemEnabled("mnuFileNew"));
        EXPECT_FALSE(window.ItemEnabled("mnuFileOpen"));
    });
    window.MenuItem("mnuFileNewMulti")->trigger();
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(window.Reachable(window.MenuItem("mnuFileNewMulti")));

    window.CCC_Connect();
    EXPECT_EQ(window.PanelText("status"), "Connect");
    window.CCC_ConnectClose();
    EXPECT_EQ(window.PanelText("status"), "Close");
    window.CCC_Unloaded();
    EXPECT_TRUE(window.ItemEnabled("mnuFileNew"));
    EXPECT_TRUE(window.ItemEnabled("mnuFileOpen"));
}

}  // namespace
}  // namespace vasq::test
