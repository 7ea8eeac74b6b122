#pragma once
// Rasters of vector art kept on disk between launches, so that a screen opened again shows its
// first frame without rasterising. A file is keyed by the art's content and the raster's size,
// and is taken only when everything in it checks out (its own header, the art it was made from,
// the pixels' checksum); anything else is ignored and made afresh. Off until a folder is set.
#include "engine/render/Image.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine
{

class RasterCache
{
  public:
    static constexpr std::uintmax_t MAX_BYTES = 96ull * 1024 * 1024;

    /// The folder to keep rasters in (made when the first raster is stored), or nullopt to stop
    /// using the disk; it is trimmed to p_maxBytes, the least recently used rasters going first.
    static void SetDirectory(std::optional<std::filesystem::path> p_dir,
                             std::uintmax_t p_maxBytes = MAX_BYTES);
    static std::optional<std::filesystem::path> Directory();

    /// The raster stored for p_svg asked for at p_width x p_height, or nullopt.
    static std::optional<Image> Load(std::string_view p_svg, int p_width, int p_height);
    /// Keeps p_image as the raster of p_svg asked for at p_width x p_height. Failures (a full
    /// disk, a folder that is not ours) only mean the next launch rasterises again.
    static void Store(std::string_view p_svg, int p_width, int p_height, const Image& p_image);
};

} // namespace engine
