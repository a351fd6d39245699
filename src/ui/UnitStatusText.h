#pragma once
// The two status bar lines that describe a unit type, or a unit on the field: the first line
// goes into the "map" panel, the second (its weapons and skills) into the "deck" panel.

#include <string>

namespace vasq::model {
class GlobalStatus;
class UnitData;
class UnitInformation;
}  // namespace vasq::model

namespace vasq::ui {

struct UnitStatusLines {
    std::string first;
    std::string second;
};

// Name, size, hit points, move points left and, for a unit not in the normal condition, its
// short condition text.
std::string UnitStateLine(const model::UnitInformation& unit);

// firstPart, when not empty, replaces the type's own name, size, hit points and move count.
UnitStatusLines UnitDataLines(const model::UnitData& unitType, const std::string& firstPart,
                              const model::GlobalStatus& status);

}  // namespace vasq::ui
