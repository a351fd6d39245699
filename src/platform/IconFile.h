#pragma once
// Icon files: a directory of icons, each a picture with its mask, read by index. The program's
// icon library is such a file. Entries are uncompressed 24-bit pictures with a 1-bit mask, up to
// 256 x 256; other entries are refused.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Raster.h"

namespace vasq::platform {

struct Icon {
    Raster image;
    // Same size as the image: 0xFFFFFF where what lies beneath shows through, 0 where the
    // image covers it.
    Raster mask;
};

// The number of icons in the file; 0 when its directory is malformed or runs past its end.
std::int32_t IconFileCount(std::string_view bytes);

// Icon index (0 to count - 1) of the file; nullopt with a reason in *error when the index is
// out of range or the entry is malformed or unsupported.
std::optional<Icon> DecodeIconFileEntry(std::string_view bytes, std::int32_t index,
                                        std::string* error = nullptr);

// A file of the icons in order (used by the icon tool and tests). Every icon must have its
// image and mask of one size, 1 to 256 pixels each way.
std::string EncodeIconFile(const std::vector<Icon>& icons);

// Draws the icon with its top-left corner at (x, y) the usual way: the target is kept where the
// mask is set and the image is combined into it (target AND mask, then XOR image). Clipped.
void DrawIcon(Raster& target, int x, int y, const Icon& icon);

}  // namespace vasq::platform
