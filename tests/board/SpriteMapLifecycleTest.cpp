/*
 * Checks what a board leaves behind when it is destroyed and how the file dialog helpers fill in
 * their request. Destroying the board stores the geometry of its map and army windows in the
 * settings, but skips a window that is minimised, so its earlier values stay. The dialog helpers
 * turn an empty start folder into the program folder before they ask the host.
 */
#include <gtest/gtest.h>

#include "board/FileDialogHost.h"
#include "model/PrivateProfile.h"
#include "platform/ProgramFolder.h"
#include "support/BoardRig.h"

namespace vasq::test {
namespace {

TEST(BoardLifecycleTest, DestructorKeepsTheGeometryOfWindowsThatAreNotMinimised) {
    struct Case {
        bool mapMinimised, allArmiesMinimised;
    } cases[] = {{false, false}, {true, false}, {false, true}};
    for (const Case& c : cases) {
        // Needs a new rig per case because the settings must start over: the first case stores
        // 1234 for MapLeft, yet the second expects 1000.
        BoardRig rig{BoardRig::Assets::StripsOnly};
        MapLayout layout;
        layout.teamMP = {500};
        layout.starts = {{0, 0, 0, 0}};
        rig.WriteMap("One.ini", layout);
        rig.StartLocalGame("TestMap", {1});
        FakeMapView& map = *rig.ports.windows.mapView;
        map.left = 1234;
        map.width = 4321;
        map.height = 2222;
        map.minimized = c.mapMinimised;
        rig.ports.windows.allArmies->width = 4800;
        rig.ports.windows.allArmies->height = 6000;
        rig.ports.windows.allArmies->minimized = c.allArmiesMinimised;
        // The destructor writes the settings, so they are read only after this.
        rig.board.reset();

        using model::Settings::Read;
        EXPECT_EQ(Read(model::Settings::MapLeft), c.mapMinimised ? 1000 : 1234);
        EXPECT_EQ(Read(model::Settings::MapWidth), c.mapMinimised ? 3600 : 4321);
        EXPECT_EQ(Read(model::Settings::MapHeight), c.mapMinimised ? 3600 : 2222);
        EXPECT_EQ(Read(model::Settings::StatusHeight), c.allArmiesMinimised ? 5000 : 6000);
        EXPECT_EQ(rig.ports.windows.mapView, nullptr);
        EXPECT_EQ(rig.ports.windows.allArmies, nullptr);
    }
}

TEST(FileDialogHostTest, EmptyStartFolderStartsInTheProgramFolderWithTheGivenFilter) {
    TempFolder folder;
    // The program folder is shared by the whole process, so the old one is kept here and put back
    // at the end.
    const std::filesystem::path previous = platform::ProgramFolder();
    platform::SetProgramFolder(folder.Path());
    FakeHost host;
    // Answers are used up in call order: the empty one goes to the save call, the path to the open
    // call.
    host.AnswerFileDialog("");
    host.AnswerFileDialog("/x/deck.dec");
    EXPECT_EQ(board::FGetSaveFileName(host), "");
    EXPECT_EQ(board::FGetOpenFileName(host, ".dec", "Deckファイル(*.dec)|*.dec", "", 0), "/x/deck.dec");
    ASSERT_EQ(host.fileDialogs.size(), 2u);
    EXPECT_EQ(host.fileDialogs[0].first, board::FileDialogKind::Save);
    EXPECT_EQ(host.fileDialogs[0].second.Filter, "全てのファイル(*.*)|*.*");
    EXPECT_EQ(host.fileDialogs[0].second.InitDir, folder.Path().string());
    EXPECT_EQ(host.fileDialogs[1].first, board::FileDialogKind::Open);
    EXPECT_EQ(host.fileDialogs[1].second.DefaultExt, ".dec");
    EXPECT_EQ(host.fileDialogs[1].second.InitDir, folder.Path().string());
    platform::SetProgramFolder(previous);
}

}  // namespace
}  // namespace vasq::test
