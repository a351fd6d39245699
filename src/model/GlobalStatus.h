#pragma once
// Game-wide state beside the battle board: armies in play, names, turn counter, gates,
// summoned sizes, alliances, the elemental field power and the kind of game.

#include <array>
#include <cstdint>
#include <string>

namespace vasq::model {

// GameKind: where the commands of a game come from.
enum GameKind : std::int32_t {
    gkLocal = 0,    // one machine plays every army
    gkNetwork = 1,  // every command travels through the server
};

class GlobalStatus {
public:
    static constexpr int kTeamMax = 4;

    GlobalStatus();

    // Element name for FieldType 0 to 5; empty for any other value.
    std::string DisplayFieldType(std::int32_t FieldType) const;

    // Per-army reads and writes take an army 0 to 3. Another army is refused: reads give
    // false, 0 or an empty name, writes change nothing, counting operations return -1.
    bool EnableTeam(std::int32_t Team) const;
    std::int32_t GateCount(std::int32_t Team) const;
    std::int32_t UnitCount(std::int32_t Team) const;
    std::string sTeamName(std::int32_t Index) const;
    void sTeamName(std::int32_t Index, const std::string& Name);
    std::int32_t TrunCount() const { return trunCount_; }

    // Background tile of army Index; -1 for an Index outside 0 to 3.
    static std::int32_t gcArrayNormal(std::int32_t Index);
    static std::int32_t gcArrayComplete(std::int32_t Index);
    static std::int32_t gcArraySelected(std::int32_t Index);

    std::int32_t GroupCount() const { return groupCount_; }
    std::int32_t FieldPowerCount() const { return fieldPowerCount_; }
    std::int32_t FieldPowerType() const { return fieldPowerType_; }
    // Alliance (GroupNumber) of the army: 0, 1, 0, 1; -1 for another army.
    static std::int32_t TeamToGroup(std::int32_t Team);
    std::int32_t MyTeam() const { return myTeam_; }
    void MyTeam(std::int32_t Team) { myTeam_ = Team; }
    // GameKind: 0 local game, 1 network game.
    std::int32_t ThisGameMode() const { return thisGameMode_; }
    bool IsNetworkGame() const { return thisGameMode_ == gkNetwork; }
    // The round shown to users: TrunCount \ TeamCount + 1 (1 before the first turn change).
    std::int32_t RoundNumber(std::int32_t TeamCount) const;

    void TurnPlus();
    void SetEnableTeam(std::int32_t Team);
    void SetDisableTeam(std::int32_t Team);
    // Free summoning capacity: gates x 2 + 1 - unit count.
    std::int32_t RestUnitCount(std::int32_t Team) const;
    // Always adds Size to the army's unit count; returns the new count while Size stays
    // below the capacity left afterwards, else -1.
    std::int32_t SummonUnit(std::int32_t Team, std::int32_t Size);
    std::int32_t DeadUnit(std::int32_t Team, std::int32_t Size);
    // ActiveTeam gains a gate, OldOwner (unless -1) loses one; returns ActiveTeam's count.
    std::int32_t ObtainGate(std::int32_t ActiveTeam, std::int32_t OldOwner = -1);
    // Elemental damage of a hit of Power and element FieldType on a unit of element
    // DefenceType; accumulates the field power.
    std::int32_t CalcFieldPower(std::int32_t Power, std::int32_t FieldType,
                                std::int32_t DefenceType);
    // Begins a game's status for a map with TeamCount armies: two alliances, no turn played,
    // no field power, the given GameKind. Names, MyTeam, army flags, gates and unit counts
    // are left alone (see ResetArmies and ResetPlayers).
    void Create(std::int32_t TeamCount, std::int32_t GameMode = 0);
    std::int32_t ClassDebugID() const { return classDebugID_; }

    // Used by the board while it starts or restores a game.
    void SetTurnCount(std::int32_t count) { trunCount_ = count; }
    // Stores both only for count >= 0 and element 0 to 5.
    void SetFieldPower(std::int32_t count, std::int32_t element);

    // All armies out, no gates, no summoned units. The board calls it at every game start,
    // before it enables the armies in play and counts the map's gates, so that a second game
    // (or a restart from a save text) begins from zero.
    void ResetArmies();
    // Default army names and MyTeam 0. Called when a new game is set up, before Create and
    // before any player names are stored; not on a restart, which keeps the local army.
    void ResetPlayers();

private:
    static bool ValidTeam(std::int32_t Team) { return Team >= 0 && Team < kTeamMax; }

    std::int32_t classDebugID_ = 0;
    std::int32_t thisGameMode_ = 0;
    std::array<bool, kTeamMax> enableTeam_{};
    std::int32_t myTeam_ = 0;
    std::int32_t teamCount_ = 0;  // recorded by Create; nothing reads it back
    std::int32_t groupCount_ = 0;
    std::array<std::string, kTeamMax> teamName_;
    std::int32_t trunCount_ = -1;
    std::int32_t fieldPowerCount_ = 0;
    std::int32_t fieldPowerType_ = 0;
    std::array<std::int32_t, kTeamMax> gateCount_{};
    std::array<std::int32_t, kTeamMax> unitCount_{};
};

}  // namespace vasq::model
