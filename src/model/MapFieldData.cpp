/*
 * Fills one terrain record, parsing the tile number before any field is assigned so that a refused
 * call leaves the earlier contents whole.
 */
#include "model/MapFieldData.h"

#include <charconv>

namespace vasq::model {

bool MapFieldData::InitMapData(std::int32_t ID, const std::string& Name, const std::string& JName,
                               const std::string& ShortName, const std::string& Text,
                               const std::string& Number) {
    std::int32_t imageNumber = 0;
    const char* first = Number.data();
    const char* last = first + Number.size();
    auto [end, error] = std::from_chars(first, last, imageNumber);
    // The end test refuses trailing characters: "12a" parses as 12 but stops before the "a".
    if (error != std::errc() || end != last) return false;

    id_ = ID;
    name_ = Name;
    jName_ = JName;
    shortName_ = ShortName;
    text_ = Text;
    imageNumber_ = imageNumber;
    return true;
}

}  // namespace vasq::model
