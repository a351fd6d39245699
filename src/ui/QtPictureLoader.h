#pragma once
// The board's picture loader on the platform's picture reader, Qt's: a strip may be a bitmap of
// any depth (1 to 32 bits), run-length or bit-field coded, with any header and either row order,
// or any other picture file that Qt reads. The plain 24-bit bitmap of the shipped strips takes a
// quicker path, which reads the same pixels.
//
// Only QImage, declared ahead, appears here; the board's tests read their strips through this
// loader as the program does.

#include <optional>
#include <string>
#include <string_view>

#include "board/Ports.h"

class QImage;

namespace vasq::ui {

class QtPictureLoader : public board::PictureLoader {
public:
    std::optional<platform::Raster> LoadPicture(const std::filesystem::path& file,
                                                std::string& reason) const override;
};

// The picture in the bytes of a picture file, as LoadPicture reads it.
std::optional<platform::Raster> DecodePicture(std::string_view bytes, std::string& reason);

// The image's colours as 0x00RRGGBB; an alpha channel is dropped, as a bitmap copy drops it.
platform::Raster RasterFromImage(const QImage& image);

}  // namespace vasq::ui
