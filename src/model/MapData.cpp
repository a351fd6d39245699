#include "model/MapData.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Writes where each of the first codes of row ends (at most wanted of them, each ending at its
// comma, the last at the end of the row) to ends, offset by base; gives how many codes there
// are. Each code starts after the end of the one before. The commas are found sixteen or eight
// bytes at a time, as codes are mostly one letter or none; up to fifteen ends past the wanted
// ones may be written, so ends has room for them.
std::size_t FindCodeEnds(std::string_view row, std::uint32_t base, std::size_t wanted, std::uint32_t* ends) {
    std::size_t found = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i commas16 = _mm_set1_epi8(',');
    for (; i + 16 <= row.size() && found < wanted; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.data() + i));
        auto commas = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, commas16)));
        const auto at = base + static_cast<std::uint32_t>(i);
        for (; commas != 0; commas &= commas - 1) ends[found++] = at + static_cast<std::uint32_t>(std::countr_zero(commas));
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kCommas = 0x2C2C2C2C2C2C2C2CULL;
        constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
        constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
        for (; i + 8 <= row.size() && found < wanted; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, row.data() + i, 8);
            const std::uint64_t x = word ^ kCommas;
            // The top bit of every byte that is a comma, and of no other.
            std::uint64_t commas = ~(((x & kLow7) + kLow7) | x) & kHigh;
            const auto at = base + static_cast<std::uint32_t>(i);
            for (; commas != 0; commas &= commas - 1) {
                ends[found++] = at + static_cast<std::uint32_t>(std::countr_zero(commas)) / 8;
            }
        }
    }
    for (; i < row.size() && found < wanted; ++i) {
        if (row[i] == ',') ends[found++] = base + static_cast<std::uint32_t>(i);
    }
    if (found >= wanted) return wanted;
    ends[found] = base + static_cast<std::uint32_t>(row.size());
    return found + 1;
}

// A whole number of a record as ParseWholeNumber reads it; the short plain ones that records
// nearly always hold are read on the spot.
std::optional<std::int32_t> FieldNumber(std::string_view s) {
    if (s.empty() || s.size() > 9) return ParseWholeNumber(s);
    std::int32_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return ParseWholeNumber(s);
        value = value * 10 + (c - '0');
    }
    return value;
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
    auto header = std::make_unique<PrivateProfile::ProfileFile>(iniFileName_);
    if (!header->HoldsText()) return;
    headerFile_ = std::move(header);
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
    // The file is read once more; every key comes from that one reading.
    const PrivateProfile::ProfileFile file =
        headerFile_ ? PrivateProfile::ProfileFile::Reread(iniFileName_, std::move(*headerFile_))
                    : PrivateProfile::ProfileFile(iniFileName_);
    headerFile_.reset();
    if (!file.HoldsText()) MarkUnusable(std::string(text::FileGone));
    if (teamCount_ < 1 || teamCount_ > kMaxTeamCount) {
        MarkUnusable(Join({text::TeamCountRange, std::to_string(kMaxTeamCount), text::RangeEnd}));
    }
    if (maxSummonUnit_ < 0 || maxSummonUnit_ > kMaxSummonUnitLimit) {
        MarkUnusable(Join({text::MaxSummonRange, std::to_string(kMaxSummonUnitLimit), text::RangeEnd}));
    }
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
    PrivateProfile::ProfileFile::NumberedKeys rows(file.Section(kMapInfo), "MapImage");
    std::string copy;
    terrainRows_.assign(static_cast<std::size_t>(maxRow_), {});
    // Room for every code and the few ends that the last row may write past its own; only the
    // ends of a row's codes are ever read.
    terrainCodeEnds_ = std::make_unique_for_overwrite<std::uint32_t[]>(
        static_cast<std::size_t>(maxRow_) * static_cast<std::size_t>(maxColumn_) + 16);
    std::size_t codesUsed = 0;
    // One-letter codes and their commas, as most maps have them.
    terrainText_.reserve(2 * static_cast<std::size_t>(maxRow_) * static_cast<std::size_t>(maxColumn_));
    for (std::int32_t y = 0; y < maxRow_; ++y) {
        // A map found unusable is not read any further: it will never be played.
        if (!unusableReason_.empty()) break;
        // Most rows are read where the file holds them; GetString answers for the rest.
        const std::string_view row = rows.GetText(y, kNoText, copy);
        if (row == kNoText) {
            MarkUnusable(Join({text::RowKey, std::to_string(y), text::RowMissing}));
            continue;
        }
        // Codes beyond the first MaxColumn are not kept.
        // The row is kept whole; each code is its place between the commas.
        const std::size_t wanted = static_cast<std::size_t>(maxColumn_);
        const auto base = static_cast<std::uint32_t>(terrainText_.size());
        terrainText_ += row;
        const std::size_t count = FindCodeEnds(row, base, wanted, terrainCodeEnds_.get() + codesUsed);
        terrainRows_[static_cast<std::size_t>(y)] = {codesUsed, count, base};
        codesUsed += count;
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
    PrivateProfile::ProfileFile::NumberedKeys positions(file.Section(kInitialPosition), kStartPositionKey);
    std::string copy;
    std::array<std::string_view, 4> fields;
    for (std::int32_t i = 0; i < startPositionCount_; ++i) {
        if (!unusableReason_.empty()) break;
        const std::string_view value = positions.GetText(i, "", copy);
        std::optional<StartRecord> record;
        if (SplitInto(value, fields)) {
            auto team = FieldNumber(fields[0]);
            auto unit = FieldNumber(fields[1]);
            auto x = FieldNumber(fields[2]);
            auto y = FieldNumber(fields[3]);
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
        auto refuse = [&](std::string_view why) { MarkUnusable(Join({text::PositionKey, std::to_string(i), why})); };
        if (r.Team < 0 || r.Team >= teamCount_ || r.Unit < 0 || r.Unit > maxSummonUnit_) {
            refuse(text::PositionTeamUnit);
            continue;
        }
        // Skewed x = column + (row + 1) \ 2, so odd rows sit half a cell to the right.
        std::int64_t column = static_cast<std::int64_t>(r.X) - (static_cast<std::int64_t>(r.Y) + 1) / 2;
        if (r.Y < 0 || r.Y >= maxRow_ || column < 0 || column >= maxColumn_) {
            refuse(text::PositionOffMap);
            continue;
        }
        const auto cell = static_cast<std::size_t>(std::int64_t{r.Y} * maxColumn_ + column);
        if (taken[cell]) {
            refuse(text::PositionSameCell);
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
    const TerrainRow& row = terrainRows_[static_cast<std::size_t>(y)];
    if (x < 0 || static_cast<std::size_t>(x) >= row.count) return std::nullopt;
    const std::uint32_t* ends = terrainCodeEnds_.get() + row.first;
    const std::uint32_t start = x == 0 ? row.text : ends[x - 1] + 1;
    return terrainText_.substr(start, ends[x] - start);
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
