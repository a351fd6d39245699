#pragma once
// A 32-bit pixel buffer (0x00RRGGBB) with the rectangle operations the board draws with:
// copy, AND and OR (the "paint" of a masked sprite), and an exact 2x pixel-doubling stretch.

#include <cstdint>
#include <vector>

namespace vasq::platform {

enum class RasterOp { Copy, And, Or };

class Raster {
public:
    Raster() = default;
    Raster(int width, int height, std::uint32_t fill = 0xFFFFFF);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }

    // Pixel access; reads outside give 0, writes outside are ignored.
    std::uint32_t At(int x, int y) const;
    void Set(int x, int y, std::uint32_t rgb);
    void Fill(std::uint32_t rgb);
    void FillRect(int x, int y, int w, int h, std::uint32_t rgb);

    // Combines the w x h rectangle of src at (sx, sy) into this raster at (dx, dy).
    // Both rectangles are clipped to their rasters.
    void Blit(int dx, int dy, int w, int h, const Raster& src, int sx, int sy, RasterOp op);

    // Draws the w x h rectangle of src at (sx, sy) doubled in both directions at (dx, dy):
    // every source pixel becomes a 2 x 2 block. Clipped like Blit.
    void Blit2x(int dx, int dy, int w, int h, const Raster& src, int sx, int sy, RasterOp op);

    const std::vector<std::uint32_t>& Pixels() const { return pixels_; }
    // The Width() pixels of row y (0 <= y < Height()), for filling a whole row at once; the
    // caller keeps the top byte of each 0.
    std::uint32_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }
    bool operator==(const Raster& other) const = default;

private:
    // Blit at scale 1, Blit2x at scale 2.
    void Draw(int dx, int dy, int w, int h, const Raster& src, int sx, int sy, RasterOp op, int scale);

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace vasq::platform
