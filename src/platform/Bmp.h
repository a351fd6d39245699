#pragma once
// Reader for Windows bitmap files: 24-bit and 8-bit (palette), bottom-up and top-down.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Raster.h"

namespace vasq::platform {

// Decodes BMP bytes; nullopt with a reason in *error on anything malformed or unsupported.
std::optional<Raster> DecodeBmp(std::string_view bytes, std::string* error = nullptr);
std::optional<Raster> ReadBmpFile(const std::filesystem::path& file, std::string* error = nullptr);

// Encodes a raster as a 24-bit bottom-up BMP (used by the asset generator and tests).
std::string EncodeBmp24(const Raster& raster);

}  // namespace vasq::platform
