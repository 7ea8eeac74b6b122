#pragma once
// A level as a short text a player can paste: the level file compressed (a small LZ77 of our
// own), a CRC-32 of the file before it, and the two in URL-safe base64 behind "CD1-".
//
//   code    = "CD1-" base64url(payload), without padding; whitespace is ignored when reading
//   payload = crc32(file) as 4 bytes, little-endian; then the compressed file
//   compressed: tokens; a byte b < 0x80 is followed by b + 1 bytes copied as they are, a byte
//   b >= 0x80 copies (b & 0x7f) + 3 bytes from a distance of the next 2 bytes (little-endian,
//   1 to 65535) back in the output.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace game
{

/// A code that does not decode, with what is wrong with it.
class LevelCodeError : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

class LevelCode
{
  public:
    static constexpr const char* PREFIX = "CD1-";
    /// A decoded file larger than this is refused (the biggest shipped level is a few KiB).
    static constexpr std::size_t MAX_FILE_BYTES = 256 * 1024;

    static std::string Encode(std::string_view p_levelFile);
    /// The level file p_code holds. Throws LevelCodeError when it is not a code of this form,
    /// does not decompress or its check sum does not match; the file itself is not checked.
    static std::string Decode(std::string_view p_code);

    // The pieces, for the tests.
    static std::vector<std::uint8_t> Compress(std::string_view p_bytes);
    static std::string Decompress(const std::vector<std::uint8_t>& p_data, std::size_t p_maxBytes);
    static std::uint32_t Crc32(std::string_view p_bytes);
    static std::string Base64Url(const std::vector<std::uint8_t>& p_bytes);
    static std::vector<std::uint8_t> FromBase64Url(std::string_view p_text);
};

} // namespace game
