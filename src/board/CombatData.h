#pragma once
// One combat: the units in the 13 slots around an attacker and its target, resolved without
// chance in order of speed, with its Japanese log and its picture.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/BoardTypes.h"
#include "board/ImageLoad.h"
#include "platform/Raster.h"

namespace vasq::model {
class GlobalStatus;
class UnitData;
class UnitInformation;
}  // namespace vasq::model

namespace vasq::board {

class CombatResultPort;

// The participants of one combat by slot; nullptr for an empty slot. The combat changes the
// units and keeps pointing at them for its picture, so they must outlive it.
using CombatSlots = std::array<model::UnitInformation*, 13>;

// Size of the combat picture and the colour it is cleared to.
inline constexpr std::int32_t kCombatPictureWidth = 332;
inline constexpr std::int32_t kCombatPictureHeight = 200;
inline constexpr std::uint32_t kCombatPictureBackColour = 0xF0F0F0;

class CombatData {
public:
    CombatData();
    // The instance number belongs to one object: no copies.
    CombatData(const CombatData&) = delete;
    CombatData& operator=(const CombatData&) = delete;

    // Keeps the strips for the picture (backgrounds, Master and unit sheets of sides 0 and 1);
    // they must outlive the combat. Always true.
    bool Create(const ImageLoad& ilBack, const ImageLoad& ilMaster0, const ImageLoad& ilMaster1,
                const ImageLoad& ilUnit0, const ImageLoad& ilUnit1);

    // FieldType is the formation shape, 0 straight or 1 off-axis. With TestFlag (the dry run)
    // answers how many attacks the attacker alone would make now and changes nothing; without
    // it fights the combat, changing the units and the field power, writes the log and returns
    // the number of attacks made. -1 before Create or for a shape other than 0 and 1, and
    // nothing changes.
    std::int32_t MakeCombatResult(std::int32_t FieldType, const CombatSlots& ParticipateUnit,
                                  model::GlobalStatus& status, bool TestFlag = false);
    // The same for the board's formation; the combat then keeps its units for the picture.
    std::int32_t MakeCombatResult(std::int32_t FieldType, const CombatFormation& ParticipateUnit,
                                  model::GlobalStatus& status, bool TestFlag = false);

    // Clears the picture (a 332 x 200 one when it is empty) and draws every slot with its
    // unit as it stands now. Before Create the picture is only cleared.
    void DrawResult(platform::Raster& picResult) const;
    // The same into the combat result window: its picture, then its log.
    void DrawResult(CombatResultPort& window) const;

    // The log of the last run: one line per event, each ended by CR LF.
    const std::string& LogText() const { return logText_; }
    std::int32_t Shape() const { return shape_; }
    std::int32_t ClassDebugID() const { return classDebugId_; }

private:
    // Resolution.
    std::int32_t SlotPriority(std::int32_t slot) const;
    std::int32_t ForwardDistance(std::int32_t from, std::int32_t to) const;
    std::int32_t ActorInOrder(std::int32_t n);
    std::int32_t UnitAct(std::int32_t slot, bool testFlag);
    std::int32_t ChooseTarget(std::int32_t slot, std::int32_t weapon) const;
    std::int32_t AttackWith(std::int32_t slot, std::int32_t target, std::int32_t weapon);
    std::int32_t CalcDamage(std::int32_t slot, std::int32_t victim, std::int32_t weapon,
                            std::int32_t r);
    std::int32_t WaveSpread(std::int32_t target, std::int32_t victim) const;

    // Helpers on slots.
    bool Present(std::int32_t slot) const;
    bool Alive(std::int32_t slot) const;
    bool EnemyOf(std::int32_t actor, std::int32_t other) const;
    bool InitiatingSide(std::int32_t slot) const;
    const model::UnitData& TypeAt(std::int32_t slot) const;
    template <typename Fits>
    std::int32_t ByHitPoints(std::int32_t actor, Fits fits) const;

    // Action line kinds.
    static constexpr std::int32_t kActionAttack = 0;
    static constexpr std::int32_t kActionCannotAct = 1;
    static constexpr std::int32_t kActionDown = 2;
    static constexpr std::int32_t kActionOutOfReach = 3;

    // Log.
    std::string UnitReference(std::int32_t slot) const;
    void WriteActionLog(std::int32_t slot, std::int32_t kind);
    void WriteHitLog(std::int32_t attackerSlot, std::int32_t victimSlot, std::int32_t damage,
                     bool fell, std::int32_t effectFlags);

    // Picture.
    std::int32_t SlotX(std::int32_t slot) const;
    std::int32_t SlotY(std::int32_t slot) const;
    void DrawSlot(platform::Raster& picResult, std::int32_t slot) const;

    std::int32_t classDebugId_;
    bool created_ = false;
    const ImageLoad* ilBack_ = nullptr;
    const ImageLoad* ilMaster_[2] = {nullptr, nullptr};
    const ImageLoad* ilUnit_[2] = {nullptr, nullptr};

    std::int32_t shape_ = 0;
    CombatSlots slots_{};
    CombatFormation keptUnits_{};
    std::string logText_;
    std::int32_t initiatingGroup_ = -1;
    bool actorOrderBuilt_ = false;
    std::vector<std::int32_t> actorOrder_;
    // The game status of the run in progress; only set inside MakeCombatResult.
    model::GlobalStatus* status_ = nullptr;
};

}  // namespace vasq::board
