#pragma once
// The plain 24-bit Windows bitmap: a quick reader of that one layout, in which the program's
// strips are stored (every other layout is left to the platform's picture reader), and its writer.

#include <optional>
#include <string>
#include <string_view>

#include "platform/Raster.h"

namespace vasq::platform {

// Decodes an uncompressed 24-bit bitmap (a header of 40 bytes or more, bottom-up or top-down);
// nullopt for any other layout and for anything malformed.
std::optional<Raster> DecodeBmp24(std::string_view bytes);

// Encodes a raster as a 24-bit bottom-up BMP (used by the asset generator and tests).
std::string EncodeBmp24(const Raster& raster);

}  // namespace vasq::platform
