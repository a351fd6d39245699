#pragma once
// A game on the field "Two" driven by mouse events on the map picture, as the map window sends
// them. Cells are row x 5 + column: Blue's Master 0, Red's Master 19, the neutral gate 6, Red's
// gate 14. Blue's Master has cells 1 and 5 around it. Blue's deck is Knight, Archer (slot 3
// stays empty); Red's (network games) Knight, Archer, Scorpion.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "GameTestField.h"
#include "platform/Raster.h"

namespace vasq::test {

// A message box as the board asked for it.
struct Box {
    std::string prompt;
    board::MsgButtons buttons = board::MsgButtons::OKOnly;
    board::MsgIcon icon = board::MsgIcon::None;
    std::string title;
    std::int32_t defaultButton = 1;

    Box() = default;
    Box(std::string p, board::MsgButtons b, board::MsgIcon i, std::string t, std::int32_t d = 1)
        : prompt(std::move(p)), buttons(b), icon(i), title(std::move(t)), defaultButton(d) {}
    explicit Box(const MsgBoxRequest& r)
        : prompt(r.prompt), buttons(r.buttons), icon(r.icon), title(r.title), defaultButton(r.defaultButton) {}
    bool operator==(const Box&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << "{\"" << box.title << "\": \"" << box.prompt << "\", buttons "
               << static_cast<int>(box.buttons) << ", icon " << static_cast<int>(box.icon)
               << ", default " << box.defaultButton << "}";
}

inline const Box kCommandErrorBox{
    "コマンドの整合性が取れていません。\r\n次のターンまで正しくないデータが表示される可能性があります。",
    board::MsgButtons::OKOnly, board::MsgIcon::Critical, "コマンドエラー"};

class ClickFixture : public GameTest {
protected:
    static constexpr std::int16_t kLeft = 1;
    static constexpr std::int16_t kRight = 2;

    void StartLocal() {
        rig.board.reset();
        rig.StartLocalGame("Two", {kKnight, kArcher});
        Forget();
    }
    void StartNetwork(std::int32_t myTeam) {
        rig.board.reset();
        rig.ConnectNetwork();
        rig.StartNetworkGame("Two", {{kKnight, kArcher}, {kKnight, kArcher, kScorpion}}, myTeam);
        Forget();
    }
    // Forgets what the start showed and sent.
    void Forget() {
        Host().boxes.clear();
        rig.ports.network.sent.clear();
        Main().statusShown.clear();
        Main().modes.clear();
    }

    // Blue's Knight (slot 1) on the cell, free to attack, with the move points given.
    board::UnitRef Knight(std::int32_t cell, std::int32_t points) {
        board::UnitRef knight = Place(0, 1, cell);
        knight->myuuRestMovePoint(points);
        knight->myuuAttackAbleFlag(true);
        Board().RedrawCells({cell});
        return knight;
    }

    // A click in the middle of the cell's tile.
    void Click(std::int32_t cell, std::int16_t button = kLeft) {
        const board::PixelRect at = Board().CellRect(cell);
        Board().picMapDisplay_MouseUp(button, 0, static_cast<float>(at.x + 15), static_cast<float>(at.y + 16));
    }
    // The mouse over the cell, offset within its tile.
    void Hover(std::int32_t cell, std::int32_t offset = 0) {
        const board::PixelRect at = Board().CellRect(cell);
        Board().picMapDisplay_MouseMove(0, 0, static_cast<float>(at.x + 8 + offset),
                                        static_cast<float>(at.y + 8 + offset));
    }

    // What the map picture shows of the cell now.
    platform::Raster CellPixels(std::int32_t cell) {
        const board::PixelRect at = Board().CellRect(cell);
        platform::Raster crop(at.width, at.height);
        crop.Blit(0, 0, at.width, at.height, Board().MapPicture(), at.x, at.y, platform::RasterOp::Copy);
        return crop;
    }

    std::vector<Box> Boxes() const {
        std::vector<Box> shown;
        for (const MsgBoxRequest& box : rig.ports.host.boxes) shown.emplace_back(box);
        return shown;
    }

    // Every cell but the selected one shows its own tile: no highlight is left.
    void ExpectNoHighlight() {
        for (std::int32_t cell = 0; cell < 20; ++cell) {
            if (cell == Board().SelectedCell()) continue;
            const board::UnitRef& unit = At(cell);
            const std::int32_t own = !unit                         ? 0
                                     : unit->myuuAttackAbleFlag() ? model::GlobalStatus::gcArrayNormal(unit->myuuTeamNumber())
                                                                  : model::GlobalStatus::gcArrayComplete(unit->myuuTeamNumber());
            EXPECT_EQ(Tile(cell), own) << "cell " << cell;
        }
    }

    FakeHost& Host() { return rig.ports.host; }
    FakeMainWindow& Main() { return rig.ports.mainWindow; }
    FakeMapView& MapView() { return *rig.ports.windows.mapView; }
    std::int32_t TerrainId(std::int32_t cell) { return Board().mdThisMapData(cell)->mymdID(); }
    void SetTerrain(std::int32_t cell, std::int32_t id) {
        Board().Field().SetTerrain(cell, Board().MapFieldData(id));
    }
};

inline constexpr std::int32_t kNeutralGateId = 1;
inline constexpr std::int32_t kBlueGateId = 2;
inline constexpr std::int32_t kRedGateId = 3;
inline constexpr std::int32_t kRockId = 10;

}  // namespace vasq::test
