#pragma once
// Pixels on the CPU: what a readable texture gives back, what a screenshot captures and what
// gets written as PNG.
#include "engine/core/Math.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine
{

/// 8-bit RGBA pixels, rows stored from the top row down (the order PNG files use).
struct Image
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes

    Image() = default;
    Image(int p_width, int p_height);

    bool Empty() const { return width <= 0 || height <= 0; }
    /// Pixel p_x from the left of row p_rowFromTop. No bounds check beyond an assert.
    const std::uint8_t* At(int p_x, int p_rowFromTop) const;
    std::uint8_t* At(int p_x, int p_rowFromTop);
    /// The pixel as a colour; p_y counts from the bottom row, like texture and screen coordinates.
    Color GetPixel(int p_x, int p_y) const;
    void SetPixel(int p_x, int p_y, Color p_color);
};

enum class PngFormat
{
    Rgb24, // 24-bit RGB, alpha dropped
    Rgba32
};

/// The image as a PNG file in memory. Throws std::runtime_error if encoding fails.
std::vector<std::uint8_t> EncodeToPNG(const Image& p_image, PngFormat p_format = PngFormat::Rgb24);
/// Decodes PNG (or any format SDL2_image reads) into RGBA. Throws std::runtime_error.
Image DecodeImage(const std::vector<std::uint8_t>& p_bytes);
/// Writes the image as a PNG file, replacing it. Throws std::runtime_error.
void WritePNG(const std::filesystem::path& p_path, const Image& p_image,
              PngFormat p_format = PngFormat::Rgb24);

} // namespace engine
