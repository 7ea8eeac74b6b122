#include "game/editor/LevelCode.h"

#include <array>
#include <cctype>

namespace game
{

namespace
{
constexpr std::size_t MIN_MATCH = 3;
constexpr std::size_t MAX_MATCH = 0x7f + MIN_MATCH;
constexpr std::size_t MAX_LITERALS = 0x80;
constexpr std::size_t WINDOW = 65535;
constexpr const char* ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

void FlushLiterals(std::vector<std::uint8_t>& p_out, std::string_view p_bytes, std::size_t p_from,
                   std::size_t p_to)
{
    while (p_from < p_to)
    {
        std::size_t run = std::min(p_to - p_from, MAX_LITERALS);
        p_out.push_back(static_cast<std::uint8_t>(run - 1));
        for (std::size_t i = 0; i < run; ++i)
            p_out.push_back(static_cast<std::uint8_t>(p_bytes[p_from + i]));
        p_from += run;
    }
}
} // namespace

std::vector<std::uint8_t> LevelCode::Compress(std::string_view p_bytes)
{
    // Greedy: the latest earlier place with the same three bytes, as far as it matches.
    constexpr std::size_t HASH_SIZE = 1u << 13;
    std::vector<std::int64_t> last(HASH_SIZE, -1);
    auto hash = [&](std::size_t p_at)
    {
        auto byte = [&](std::size_t i)
        { return static_cast<std::uint32_t>(static_cast<unsigned char>(p_bytes[p_at + i])); };
        return ((byte(0) << 16 | byte(1) << 8 | byte(2)) * 2654435761u) >> (32 - 13);
    };
    std::vector<std::uint8_t> out;
    std::size_t literalStart = 0;
    std::size_t at = 0;
    while (at + MIN_MATCH <= p_bytes.size())
    {
        std::uint32_t h = hash(at);
        std::int64_t candidate = last[h];
        last[h] = static_cast<std::int64_t>(at);
        std::size_t length = 0;
        if (candidate >= 0 && at - static_cast<std::size_t>(candidate) <= WINDOW)
        {
            auto from = static_cast<std::size_t>(candidate);
            while (length < MAX_MATCH && at + length < p_bytes.size() &&
                   p_bytes[from + length] == p_bytes[at + length])
                ++length;
        }
        if (length < MIN_MATCH)
        {
            ++at;
            continue;
        }
        FlushLiterals(out, p_bytes, literalStart, at);
        std::size_t distance = at - static_cast<std::size_t>(candidate);
        out.push_back(static_cast<std::uint8_t>(0x80 | (length - MIN_MATCH)));
        out.push_back(static_cast<std::uint8_t>(distance & 0xff));
        out.push_back(static_cast<std::uint8_t>(distance >> 8));
        for (std::size_t i = 1; i < length && at + i + MIN_MATCH <= p_bytes.size(); ++i)
            last[hash(at + i)] = static_cast<std::int64_t>(at + i);
        at += length;
        literalStart = at;
    }
    FlushLiterals(out, p_bytes, literalStart, p_bytes.size());
    return out;
}

std::string LevelCode::Decompress(const std::vector<std::uint8_t>& p_data, std::size_t p_maxBytes)
{
    std::string out;
    std::size_t at = 0;
    while (at < p_data.size())
    {
        std::uint8_t token = p_data[at++];
        if (token < 0x80)
        {
            std::size_t run = static_cast<std::size_t>(token) + 1;
            if (at + run > p_data.size())
                throw LevelCodeError("the code is cut short");
            if (out.size() + run > p_maxBytes)
                throw LevelCodeError("the code holds more than a level");
            out.append(reinterpret_cast<const char*>(p_data.data() + at), run);
            at += run;
            continue;
        }
        if (at + 2 > p_data.size())
            throw LevelCodeError("the code is cut short");
        std::size_t length = static_cast<std::size_t>(token & 0x7f) + MIN_MATCH;
        std::size_t distance = static_cast<std::size_t>(p_data[at]) | static_cast<std::size_t>(p_data[at + 1])
                                                                          << 8;
        at += 2;
        if (distance == 0 || distance > out.size())
            throw LevelCodeError("the code is damaged");
        if (out.size() + length > p_maxBytes)
            throw LevelCodeError("the code holds more than a level");
        // Byte by byte: a copy may overlap what it writes (a run of one repeated byte).
        std::size_t from = out.size() - distance;
        for (std::size_t i = 0; i < length; ++i)
            out.push_back(out[from + i]);
    }
    return out;
}

std::uint32_t LevelCode::Crc32(std::string_view p_bytes)
{
    static const std::array<std::uint32_t, 256> TABLE = []
    {
        std::array<std::uint32_t, 256> table{};
        for (std::uint32_t n = 0; n < 256; ++n)
        {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        return table;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char c : p_bytes)
        crc = TABLE[(crc ^ static_cast<unsigned char>(c)) & 0xffu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string LevelCode::Base64Url(const std::vector<std::uint8_t>& p_bytes)
{
    std::string out;
    std::uint32_t bits = 0;
    int count = 0;
    for (std::uint8_t byte : p_bytes)
    {
        bits = bits << 8 | byte;
        count += 8;
        while (count >= 6)
        {
            count -= 6;
            out += ALPHABET[(bits >> count) & 0x3f];
        }
    }
    if (count > 0)
        out += ALPHABET[(bits << (6 - count)) & 0x3f];
    return out;
}

std::vector<std::uint8_t> LevelCode::FromBase64Url(std::string_view p_text)
{
    std::vector<std::uint8_t> out;
    std::uint32_t bits = 0;
    int count = 0;
    for (char c : p_text)
    {
        if (std::isspace(static_cast<unsigned char>(c)) != 0)
            continue;
        int value = -1;
        if (c >= 'A' && c <= 'Z')
            value = c - 'A';
        else if (c >= 'a' && c <= 'z')
            value = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            value = c - '0' + 52;
        else if (c == '-')
            value = 62;
        else if (c == '_')
            value = 63;
        if (value < 0)
            throw LevelCodeError(std::string("the code holds a character no code has: '") + c + "'");
        bits = (bits << 6 | static_cast<std::uint32_t>(value)) & 0xffffffu;
        count += 6;
        if (count >= 8)
        {
            count -= 8;
            out.push_back(static_cast<std::uint8_t>((bits >> count) & 0xffu));
        }
    }
    return out;
}

std::string LevelCode::Encode(std::string_view p_levelFile)
{
    std::uint32_t crc = Crc32(p_levelFile);
    std::vector<std::uint8_t> payload{static_cast<std::uint8_t>(crc), static_cast<std::uint8_t>(crc >> 8),
                                      static_cast<std::uint8_t>(crc >> 16),
                                      static_cast<std::uint8_t>(crc >> 24)};
    std::vector<std::uint8_t> packed = Compress(p_levelFile);
    payload.insert(payload.end(), packed.begin(), packed.end());
    return PREFIX + Base64Url(payload);
}

std::string LevelCode::Decode(std::string_view p_code)
{
    std::size_t start = 0;
    while (start < p_code.size() && std::isspace(static_cast<unsigned char>(p_code[start])) != 0)
        ++start;
    std::string_view prefix(PREFIX);
    if (p_code.substr(start, prefix.size()) != prefix)
        throw LevelCodeError("this is not a level code: a level code starts with " + std::string(PREFIX));
    std::vector<std::uint8_t> payload = FromBase64Url(p_code.substr(start + prefix.size()));
    if (payload.size() < 5)
        throw LevelCodeError("the code is cut short");
    std::uint32_t crc = static_cast<std::uint32_t>(payload[0]) | static_cast<std::uint32_t>(payload[1]) << 8 |
                        static_cast<std::uint32_t>(payload[2]) << 16 |
                        static_cast<std::uint32_t>(payload[3]) << 24;
    std::string file =
        Decompress(std::vector<std::uint8_t>(payload.begin() + 4, payload.end()), MAX_FILE_BYTES);
    if (Crc32(file) != crc)
        throw LevelCodeError("the code's check sum does not match: a character was changed or lost");
    return file;
}

} // namespace game
