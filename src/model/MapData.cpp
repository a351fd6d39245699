#include "model/MapData.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "model/PrivateProfile.h"
#include "model/TextFields.h"
#include "model/modClassIDGenerator.h"

namespace vasq::model {

namespace {

using TextFields::Join;
using TextFields::ParseWholeNumber;
using TextFields::TrimBlanks;

// Why a map cannot be played, for the player and the map's author.
namespace text {
constexpr std::string_view FileGone = "マップファイルを読み込めません。";
constexpr std::string_view TeamCountRange = "軍の数（TeamCount）は 1～";
constexpr std::string_view MaxSummonRange = "最大召喚数（MaxSummonUnit）は 0～";
constexpr std::string_view ColumnRange = "マップの大きさは MaxColumn を 1～";
constexpr std::string_view RowRange = "、MaxRow を 1～";
constexpr std::string_view RangeEnd = " で指定してください。";
constexpr std::string_view RowKey = "地形の行 MapImage";
constexpr std::string_view RowMissing = " がありません。";
constexpr std::string_view RowShort = " の地形コードが ";
constexpr std::string_view RowShortEnd = " 個に足りません。";
constexpr std::string_view TeamMPKey = "初期ＭＰ TeamMP";
constexpr std::string_view TeamMPBad = " がないか、数値ではありません。";
constexpr std::string_view PositionCountRange =
    "初期配置の数（PositionCount）は 1 以上、マスの数以下で指定してください。";
constexpr std::string_view PositionKey = "初期配置 StartPosition";
constexpr std::string_view PositionFields = " は「軍,番号,X,行」の 4 つの整数で指定してください。";
constexpr std::string_view PositionTeamUnit = " の軍または番号が範囲外です。";
constexpr std::string_view PositionOffMap = " がマップの外にあります。";
constexpr std::string_view PositionSameCell = " が別の初期配置と同じマスにあります。";
}  // namespace text

constexpr std::string_view kGeneral = "General";
constexpr std::string_view kMapInfo = "MapInfo";
constexpr std::string_view kTeamInfo = "TeamInfo";
constexpr std::string_view kInitialPosition = "InitialPosition";

// Stands for "missing or empty": a stored text never holds a NUL.
const std::string kNoText(1, '\0');

constexpr std::string_view kStartPositionKey = "StartPosition";

// Splits s at "," into exactly the fields given, the last taking the rest; false when s has
// fewer.
template <std::size_t N>
bool SplitInto(std::string_view s, std::array<std::string_view, N>& fields) {
    for (std::size_t i = 0; i + 1 < N; ++i) {
        auto comma = s.find(',');
        if (comma == std::string_view::npos) return false;
        fields[i] = s.substr(0, comma);
        s.remove_prefix(comma + 1);
    }
    fields[N - 1] = s;
    return true;
}

void AppendNumber(std::string& out, std::int32_t value) {
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, static_cast<std::size_t>(end - digits));
}

// A decimal number such as 3000 or 2500.5, rounded to the nearest whole number, ties to even.
std::optional<std::int32_t> ParseDecimalNumber(std::string_view s) {
    s = TrimBlanks(s);
    std::string_view digits = s;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    bool anyDigit = false;
    bool point = false;
    for (char c : digits) {
        if (c >= '0' && c <= '9') {
            anyDigit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!anyDigit) return std::nullopt;
    if (s.front() == '+') s.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::fixed);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    double rounded = std::nearbyint(value);
    if (rounded < std::numeric_limits<std::int32_t>::min() ||
        rounded > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(rounded);
}

}  // namespace

MapData::MapData() : classDebugID_(modClassIDGenerator::NextClassID()) {}

MapData::~MapData() = default;

void MapData::Init(std::string_view IniFile) {
    iniFileName_ = std::string(IniFile);
    if (PrivateProfile::FileLength(iniFileName_) <= 0) return;
    headerFile_ = std::make_unique<PrivateProfile::ProfileFile>(iniFileName_);
    const PrivateProfile::ProfileFile& file = *headerFile_;
    mapName_ = file.GetString(kGeneral, "MapName", "");
    mapVersion_ = file.GetString(kGeneral, "Version", "");
    infomationText_ = file.GetString(kGeneral, "InfomationText", "");
    author_ = file.GetString(kGeneral, "Author", "");
    maxSummonUnit_ = file.GetInt(kMapInfo, "MaxSummonUnit", 0);
    teamCount_ = file.GetInt(kTeamInfo, "TeamCount", 0);
}

void MapData::LoadDetail() const {
    if (detailLoaded_) return;
    // Set first, so that a question asked while reading cannot start a second read.
    detailLoaded_ = true;
    ReadDetail();
}

void MapData::MarkUnusable(std::string reason) const {
    if (unusableReason_.empty()) unusableReason_ = std::move(reason);
}

void MapData::ReadDetail() const {
    if (PrivateProfile::FileLength(iniFileName_) <= 0) MarkUnusable(std::string(text::FileGone));
    if (teamCount_ < 1 || teamCount_ > kMaxTeamCount) {
        MarkUnusable(Join({text::TeamCountRange, std::to_string(kMaxTeamCount), text::RangeEnd}));
    }
    if (maxSummonUnit_ < 0 || maxSummonUnit_ > kMaxSummonUnitLimit) {
        MarkUnusable(Join({text::MaxSummonRange, std::to_string(kMaxSummonUnitLimit), text::RangeEnd}));
    }
    // The file is read once more; every key comes from that one reading.
    const PrivateProfile::ProfileFile file =
        headerFile_ ? PrivateProfile::ProfileFile::Reread(iniFileName_, std::move(*headerFile_))
                    : PrivateProfile::ProfileFile(iniFileName_);
    headerFile_.reset();
    maxColumn_ = file.GetInt(kMapInfo, "MaxColumn", 0);
    maxRow_ = file.GetInt(kMapInfo, "MaxRow", 0);
    mpRecovery_ = file.GetInt(kMapInfo, "MpRecovery", 0);
    ReadTerrain(file);
    ReadTeamMP(file);
    ReadStartPositions(file);
    CheckStartRecords();
}

void MapData::ReadTerrain(const PrivateProfile::ProfileFile& file) const {
    if (maxColumn_ < 1 || maxColumn_ > kMaxColumnLimit || maxRow_ < 1 || maxRow_ > kMaxRowLimit) {
        MarkUnusable(Join({text::ColumnRange, std::to_string(kMaxColumnLimit), text::RowRange,
                           std::to_string(kMaxRowLimit), text::RangeEnd}));
        return;
    }
    const PrivateProfile::ProfileFile::Keys mapInfo = file.Section(kMapInfo);
    terrainRows_.assign(static_cast<std::size_t>(maxRow_), {0, 0});
    terrainCodes_.reserve(static_cast<std::size_t>(maxRow_) * static_cast<std::size_t>(maxColumn_));
    // One-letter codes and their commas, as most maps have them.
    terrainText_.reserve(2 * static_cast<std::size_t>(maxRow_) * static_cast<std::size_t>(maxColumn_));
    for (std::int32_t y = 0; y < maxRow_; ++y) {
        // A map found unusable is not read any further: it will never be played.
        if (!unusableReason_.empty()) break;
        std::string key = "MapImage" + std::to_string(y);
        // Most rows are read where the file holds them; GetString answers for the rest.
        std::string copy;
        std::string_view row;
        if (auto plain = mapInfo.PlainText(key)) {
            row = *plain;
        } else {
            copy = mapInfo.GetString(key, kNoText);
            if (copy == kNoText) {
                MarkUnusable(Join({text::RowKey, std::to_string(y), text::RowMissing}));
                continue;
            }
            row = copy;
        }
        // Codes beyond the first MaxColumn are not kept.
        // The row is kept whole; each code is its place between the commas.
        const std::size_t first = terrainCodes_.size();
        const std::size_t wanted = static_cast<std::size_t>(maxColumn_);
        const auto base = static_cast<std::uint32_t>(terrainText_.size());
        terrainText_ += row;
        terrainCodes_.resize(first + wanted);
        CodePlace* out = terrainCodes_.data() + first;
        const char* const begin = row.data();
        const char* const end = begin + row.size();
        const char* start = begin;
        std::size_t count = 0;
        for (const char* at = begin;; ++at) {
            if (at != end && *at != ',') continue;
            out[count++] = {base + static_cast<std::uint32_t>(start - begin), static_cast<std::uint32_t>(at - start)};
            if (at == end || count == wanted) break;
            start = at + 1;
        }
        terrainCodes_.resize(first + count);
        terrainRows_[static_cast<std::size_t>(y)] = {first, count};
        if (count < static_cast<std::size_t>(maxColumn_)) {
            MarkUnusable(Join({text::RowKey, std::to_string(y), text::RowShort,
                               std::to_string(maxColumn_), text::RowShortEnd}));
        }
    }
}

void MapData::ReadTeamMP(const PrivateProfile::ProfileFile& file) const {
    if (teamCount_ < 1 || teamCount_ > kMaxTeamCount) return;
    for (std::int32_t i = 0; i < teamCount_; ++i) {
        std::string key = "TeamMP" + std::to_string(i);
        auto mp = ParseDecimalNumber(file.GetString(kTeamInfo, key, ""));
        if (!mp) MarkUnusable(Join({text::TeamMPKey, std::to_string(i), text::TeamMPBad}));
        teamMP_.push_back(mp);
    }
}

void MapData::ReadStartPositions(const PrivateProfile::ProfileFile& file) const {
    startPositionCount_ = file.GetInt(kInitialPosition, "PositionCount", 0);
    // More records than cells would put two on one cell; the bound also keeps a silly count
    // from reading forever.
    if (startPositionCount_ < 1 || terrainRows_.empty() || startPositionCount_ > MaxIndex()) {
        MarkUnusable(std::string(text::PositionCountRange));
        return;
    }
    startRecords_.reserve(static_cast<std::size_t>(startPositionCount_));
    const PrivateProfile::ProfileFile::Keys positions = file.Section(kInitialPosition);
    std::string key(kStartPositionKey);
    std::array<std::string_view, 4> fields;
    for (std::int32_t i = 0; i < startPositionCount_; ++i) {
        if (!unusableReason_.empty()) break;
        key.resize(kStartPositionKey.size());
        AppendNumber(key, i);
        std::string copy;
        const auto plain = positions.PlainText(key);
        if (!plain) copy = positions.GetString(key, "");
        const std::string_view value = plain ? *plain : std::string_view(copy);
        std::optional<StartRecord> record;
        if (SplitInto(value, fields)) {
            auto team = ParseWholeNumber(fields[0]);
            auto unit = ParseWholeNumber(fields[1]);
            auto x = ParseWholeNumber(fields[2]);
            auto y = ParseWholeNumber(fields[3]);
            if (team && unit && x && y) record = StartRecord{*team, *unit, *x, *y};
        }
        if (!record) MarkUnusable(Join({text::PositionKey, std::to_string(i), text::PositionFields}));
        startRecords_.push_back(record);
    }
}

void MapData::CheckStartRecords() const {
    // Records are only read for a map of a size within the limits.
    if (startRecords_.empty()) return;
    // One mark per cell; only records on the map get this far.
    std::vector<bool> taken(static_cast<std::size_t>(std::max<std::int64_t>(0, std::int64_t{maxColumn_} * maxRow_)));
    for (std::size_t i = 0; i < startRecords_.size(); ++i) {
        if (!startRecords_[i]) continue;
        const StartRecord& r = *startRecords_[i];
        std::string key = std::to_string(i);
        if (r.Team < 0 || r.Team >= teamCount_ || r.Unit < 0 || r.Unit > maxSummonUnit_) {
            MarkUnusable(Join({text::PositionKey, key, text::PositionTeamUnit}));
            continue;
        }
        // Skewed x = column + (row + 1) \ 2, so odd rows sit half a cell to the right.
        std::int64_t column = static_cast<std::int64_t>(r.X) - (static_cast<std::int64_t>(r.Y) + 1) / 2;
        if (r.Y < 0 || r.Y >= maxRow_ || column < 0 || column >= maxColumn_) {
            MarkUnusable(Join({text::PositionKey, key, text::PositionOffMap}));
            continue;
        }
        const auto cell = static_cast<std::size_t>(std::int64_t{r.Y} * maxColumn_ + column);
        if (taken[cell]) {
            MarkUnusable(Join({text::PositionKey, key, text::PositionSameCell}));
        }
        taken[cell] = true;
    }
}

const MapData::StartRecord* MapData::Record(std::int32_t index) const {
    LoadDetail();
    if (index < 0 || static_cast<std::size_t>(index) >= startRecords_.size()) return nullptr;
    const auto& record = startRecords_[static_cast<std::size_t>(index)];
    return record ? &*record : nullptr;
}

std::optional<std::int32_t> MapData::StartPositionTeam(std::int32_t Index) const {
    const StartRecord* r = Record(Index);
    return r ? std::optional(r->Team) : std::nullopt;
}

std::optional<std::int32_t> MapData::StartPositionUnit(std::int32_t Index) const {
    const StartRecord* r = Record(Index);
    return r ? std::optional(r->Unit) : std::nullopt;
}

std::optional<std::int32_t> MapData::StartPositionX(std::int32_t Index) const {
    const StartRecord* r = Record(Index);
    return r ? std::optional(r->X) : std::nullopt;
}

std::optional<std::int32_t> MapData::StartPositionY(std::int32_t Index) const {
    const StartRecord* r = Record(Index);
    return r ? std::optional(r->Y) : std::nullopt;
}

std::int32_t MapData::StartPositionCount() const {
    LoadDetail();
    return startPositionCount_;
}

std::optional<std::int32_t> MapData::TeamMP(std::int16_t Index) const {
    LoadDetail();
    if (Index < 0 || static_cast<std::size_t>(Index) >= teamMP_.size()) return std::nullopt;
    return teamMP_[static_cast<std::size_t>(Index)];
}

std::optional<std::string> MapData::MapImage(std::int32_t x, std::int32_t y) const {
    LoadDetail();
    if (y < 0 || static_cast<std::size_t>(y) >= terrainRows_.size()) return std::nullopt;
    const auto [first, count] = terrainRows_[static_cast<std::size_t>(y)];
    if (x < 0 || static_cast<std::size_t>(x) >= count) return std::nullopt;
    const CodePlace place = terrainCodes_[first + static_cast<std::size_t>(x)];
    return terrainText_.substr(place.offset, place.length);
}

std::int32_t MapData::MpRecovery() const {
    LoadDetail();
    return mpRecovery_;
}

std::int32_t MapData::MaxRow() const {
    LoadDetail();
    return maxRow_;
}

std::int32_t MapData::MaxColumn() const {
    LoadDetail();
    return maxColumn_;
}

std::int32_t MapData::MaxIndex() const {
    LoadDetail();
    std::int64_t cells = static_cast<std::int64_t>(maxRow_) * maxColumn_;
    if (cells > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (cells < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(cells);
}

bool MapData::IsUsable() const {
    LoadDetail();
    return unusableReason_.empty();
}

std::string MapData::UnusableReason() const {
    LoadDetail();
    return unusableReason_;
}

}  // namespace vasq::model
