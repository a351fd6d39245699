#pragma once
// One bitmap strip of equal cells and its drawing into a Raster. Row 0 of the strip holds the
// images, row 1 their masks (white where the image is opaque), row 2 an optional second mask.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/Raster.h"

namespace vasq::board {

class PictureLoader;

// The box the board shows once when any of its six strips did not load.
inline constexpr char kStripsLoadFailedTitle[] = "Images load failaer.";
inline constexpr char kStripsLoadFailedText[] =
    "画像のLoadに失敗しました。\r\n"
    "このままでは画像が正常に表示できません。\r\n"
    "画像ファイルが正しい場所にあるか確認した後、このソフトを再起動してください。";

class ImageLoad;
// The text of that box: its fixed lines, then a line for each strip that did not load, naming
// the file and why.
std::string StripsLoadFailedText(std::span<const ImageLoad* const> strips);

class ImageLoad {
public:
    ImageLoad();
    // The instance number belongs to one object: no copies.
    ImageLoad(const ImageLoad&) = delete;
    ImageLoad& operator=(const ImageLoad&) = delete;

    // Loads the strip through the picture loader and keeps the cell size. 1 when a picture was
    // loaded, 0 otherwise; after a failure the strip holds no picture and every drawing draws
    // nothing.
    std::int16_t Create(const std::filesystem::path& FileName, std::int32_t Width,
                        std::int32_t Height, const PictureLoader& pictures);

    // Copies image cell imageNumber to (x, y), stretched to width x height (the cell size when
    // 0). 1 when drawn; 0 when nothing is loaded or the cell is not in the strip.
    std::int32_t ShowPicture(platform::Raster& picResult, std::int32_t imageNumber, std::int32_t x,
                             std::int32_t y, std::int32_t width = 0,
                             std::int32_t height = 0) const;

    // Draws image cell imageNumber as a sprite at (x, y) in the cell size: mask row 1, or row 2
    // with transmitFlag. mainBackWhite: images on white, the mask ORed then the image ANDed;
    // otherwise the mask ANDed then the image ORed (images on black).
    std::int32_t DrawImage(platform::Raster& picResult, std::int32_t imageNumber, std::int32_t x,
                           std::int32_t y, bool transmitFlag = false,
                           bool mainBackWhite = true) const;

    // As DrawImage with mask row 1, stretched to width x height (the combat picture's 64 x 64).
    std::int32_t DrawCombatImage(platform::Raster& picResult, std::int32_t unitNumber,
                                 std::int32_t x, std::int32_t y, std::int32_t width,
                                 std::int32_t height, bool mainBackWhite = true) const;

    std::int32_t ClassDebugID() const { return classDebugId_; }

    bool StripLoaded() const { return stripLoaded_; }
    std::int32_t CellWidth() const { return cellWidth_; }
    std::int32_t CellHeight() const { return cellHeight_; }
    const platform::Raster& StripPicture() const { return stripPicture_; }
    // Why the last Create failed ("file: reason"); empty after a successful one.
    const std::string& LoadError() const { return loadError_; }

private:
    bool CellInStrip(std::int32_t cell, std::int32_t row) const;
    void PaintCell(platform::Raster& target, std::int32_t cell, std::int32_t row, std::int32_t x,
                   std::int32_t y, std::int32_t width, std::int32_t height,
                   platform::RasterOp op) const;
    std::int32_t DrawMasked(platform::Raster& target, std::int32_t cell, std::int32_t maskRow,
                            std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height, bool mainBackWhite) const;

    std::int32_t classDebugId_;
    bool stripLoaded_ = false;
    platform::Raster stripPicture_;
    std::int32_t cellWidth_ = 0;
    std::int32_t cellHeight_ = 0;
    std::string loadError_;
};

}  // namespace vasq::board
