#pragma once
// One map definition file of the folder "MAP": its header, read by Init, and its detail (size,
// terrain, starting MP, start positions), read once on the first question about any of it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vasq::model {

namespace PrivateProfile {
class ProfileFile;
}  // namespace PrivateProfile

class MapData {
public:
    // Hand-made maps stay well inside these; beyond them the board would be unwieldy.
    static constexpr std::int32_t kMaxColumnLimit = 200;
    static constexpr std::int32_t kMaxRowLimit = 200;
    static constexpr std::int32_t kMaxTeamCount = 4;
    // A deck holds at most 200 units, so more slots than that could never be filled.
    static constexpr std::int32_t kMaxSummonUnitLimit = 200;

    MapData();
    ~MapData();
    MapData(const MapData&) = delete;
    MapData& operator=(const MapData&) = delete;

    // IniFile is relative to the program folder ("MAP\" + file name). An empty or missing
    // file leaves the header empty and 0.
    void Init(std::string_view IniFile);

    const std::string& Author() const { return author_; }
    const std::string& InfomationText() const { return infomationText_; }
    // The "Version" text exactly as written in the file.
    const std::string& MapVersion() const { return mapVersion_; }
    const std::string& MapName() const { return mapName_; }
    std::int32_t MaxSummonUnit() const { return maxSummonUnit_; }
    std::int32_t TeamCount() const { return teamCount_; }

    // Detail. Numbers are answered as the file holds them; a record or cell index that the
    // file does not hold is refused with nullopt.
    std::optional<std::int32_t> StartPositionTeam(std::int32_t Index) const;
    std::optional<std::int32_t> StartPositionUnit(std::int32_t Index) const;
    std::optional<std::int32_t> StartPositionX(std::int32_t Index) const;
    std::optional<std::int32_t> StartPositionY(std::int32_t Index) const;
    std::int32_t StartPositionCount() const;
    std::optional<std::int32_t> TeamMP(std::int16_t Index) const;
    std::optional<std::string> MapImage(std::int32_t x, std::int32_t y) const;
    std::int32_t MpRecovery() const;
    std::int32_t MaxRow() const;
    std::int32_t MaxColumn() const;
    // MaxRow x MaxColumn, held within the 32-bit range.
    std::int32_t MaxIndex() const;

    // Whether the board can build a game from the detail; when not, UnusableReason says why
    // in words for the player.
    bool IsUsable() const;
    std::string UnusableReason() const;

    const std::string& IniFileName() const { return iniFileName_; }
    std::int32_t ClassDebugID() const { return classDebugID_; }

private:
    struct StartRecord {
        std::int32_t Team = 0;
        std::int32_t Unit = 0;
        std::int32_t X = 0;
        std::int32_t Y = 0;
    };

    void LoadDetail() const;
    void ReadDetail() const;
    void ReadTerrain(const PrivateProfile::ProfileFile& file) const;
    void ReadTeamMP(const PrivateProfile::ProfileFile& file) const;
    void ReadStartPositions(const PrivateProfile::ProfileFile& file) const;
    void CheckStartRecords() const;
    void MarkUnusable(std::string reason) const;
    const StartRecord* Record(std::int32_t index) const;

    std::int32_t classDebugID_;
    std::string iniFileName_;
    std::string mapName_;
    std::string mapVersion_;
    std::string infomationText_;
    std::string author_;
    std::int32_t maxSummonUnit_ = 0;
    std::int32_t teamCount_ = 0;

    // The file as Init read it, until the detail is read: unchanged, it needs no new index.
    mutable std::unique_ptr<PrivateProfile::ProfileFile> headerFile_;
    // The detail is read on demand from const questions, hence mutable.
    mutable bool detailLoaded_ = false;
    mutable std::int32_t maxColumn_ = 0;
    mutable std::int32_t maxRow_ = 0;
    mutable std::int32_t mpRecovery_ = 0;
    // The terrain codes, row after row, in one text; each row lists where its codes end in it.
    struct TerrainRow {
        std::size_t first = 0;   // the row's first code end in terrainCodeEnds_
        std::size_t count = 0;   // codes read
        std::uint32_t text = 0;  // where the row starts in terrainText_
    };
    mutable std::string terrainText_;
    mutable std::unique_ptr<std::uint32_t[]> terrainCodeEnds_;
    mutable std::vector<TerrainRow> terrainRows_;
    mutable std::vector<std::optional<std::int32_t>> teamMP_;
    mutable std::int32_t startPositionCount_ = 0;
    mutable std::vector<std::optional<StartRecord>> startRecords_;  // nullopt: unreadable
    mutable std::string unusableReason_;
};

}  // namespace vasq::model
