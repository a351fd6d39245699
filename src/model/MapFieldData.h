#pragma once
// One terrain type of the catalogue.

#include <cstdint>
#include <memory>
#include <string>

namespace vasq::model {

class MapFieldData {
public:
    // Number is the tile index as decimal text; it is stored as an integer.
    // Text that is not a decimal integer is refused (false, record unchanged).
    bool InitMapData(std::int32_t ID, const std::string& Name, const std::string& JName,
                     const std::string& ShortName, const std::string& Text,
                     const std::string& Number);

    const std::string& mymdShortName() const { return shortName_; }
    const std::string& mymdJName() const { return jName_; }
    const std::string& mymdText() const { return text_; }
    const std::string& mymdName() const { return name_; }
    std::int32_t mymdID() const { return id_; }
    std::int32_t mymdImageNumber() const { return imageNumber_; }

private:
    std::int32_t id_ = 0;
    std::string name_;
    std::string jName_;
    std::string shortName_;
    std::string text_;
    std::int32_t imageNumber_ = 0;
};

using MapFieldDataRef = std::shared_ptr<const MapFieldData>;

}  // namespace vasq::model
