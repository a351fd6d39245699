#pragma once
// Icon files: a directory of icons, each a picture with its mask, read by index. The program's
// icon library is such a file. The pictures are read by the platform's picture reader; what is
// here is the icons' masks, which that reader does not apply at every depth, and the writer.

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

struct IconMask {
    // 0xFFFFFF where what lies beneath shows through, 0 where the icon covers it.
    Raster mask;
    // Bits per pixel of the entry's picture (1, 4, 8, 16, 24 or 32).
    std::uint32_t bitCount = 0;
};

// The mask of icon index (0 to count - 1) of the file, for an entry stored as a bitmap (any
// depth, up to 256 x 256); nullopt for a compressed entry, for an index outside the file and for
// an entry whose bitmap is malformed or runs past its data.
std::optional<IconMask> IconFileMask(std::string_view bytes, std::int32_t index);

// A file of the icons in order, 24-bit pictures with their masks (used by the icon tool and
// tests). Every icon must have its image and mask of one size, 1 to 256 pixels each way.
std::string EncodeIconFile(const std::vector<Icon>& icons);

}  // namespace vasq::platform
