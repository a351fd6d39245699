#pragma once
// Small map files for the interface tests, written into a test's program folder.

#include <cstdint>
#include <string>

#include "platform/CodePage.h"
#include "support/BoardRig.h"
#include "support/TempFolder.h"

namespace vasq::test {

// A two-army map of 4 rows and 5 columns: both Masters placed, and army 0's first deck unit
// beside its Master on cell kSmallMapFirstUnitCell.
inline constexpr std::int32_t kSmallMapFirstUnitCell = 6;

inline MapLayout SmallMap(const std::string& name, std::int32_t maxSummonUnit) {
    MapLayout layout;
    layout.name = name;
    layout.maxSummonUnit = maxSummonUnit;
    layout.rows = {",,,,", ",,,,", ",,,,", ",,,,"};
    layout.teamMP = {500, 500};
    layout.starts = {{0, 0, 1, 1}, {0, 1, 2, 1}, {1, 0, 4, 2}};
    return layout;
}

// Writes "MAP/<fileName>" with the map's description info added.
inline void WriteMapFile(const TempFolder& folder, const std::string& fileName, const MapLayout& layout,
                         const std::string& info) {
    std::string text = MapFileText(layout);
    text.insert(text.find("\r\n\r\n[MapInfo]"), "\r\nInfomationText=" + info);
    folder.Write("MAP/" + fileName, platform::Utf8ToAnsi(text));
}

}  // namespace vasq::test
