/*
 * Encodes text for use in URLs and screens URLs byte by byte, without a full parse.
 */
#include "engine/platform/Url.h"

#include <cctype>

namespace engine
{

std::string Url::PercentEncode(std::string_view p_text)
{
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    // The longest case: a byte that needs encoding becomes three characters.
    out.reserve(p_text.size() * 3);
    for (char c : p_text)
    {
        // Unsigned, since isalnum is undefined for negative values and the shift below needs
        // 0..255: byte 0xC3 gives "%C3".
        auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '-' || c == '.' || c == '_' || c == '~')
        {
            out += c;
            continue;
        }
        out += '%';
        out += HEX[byte >> 4];
        out += HEX[byte & 0x0F];
    }
    return out;
}

bool Url::IsWeb(std::string_view p_url)
{
    std::string_view rest;
    auto startsWithNoCase = [&](std::string_view p_prefix)
    {
        if (p_url.size() < p_prefix.size())
            return false;
        // Lowers p_url alone, so the prefixes must be given in lower case.
        for (size_t i = 0; i < p_prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(p_url[i])) != p_prefix[i])
                return false;
        rest = p_url.substr(p_prefix.size());
        return true;
    };
    if (!startsWithNoCase("https://") && !startsWithNoCase("http://"))
        return false;
    for (char c : p_url)
    {
        auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up are refused too, so non-ASCII text must arrive already encoded.
        if (byte <= 0x20 || byte >= 0x7F)
            return false;
    }
    // A host must follow the scheme: "https:///x" or "https://?q" name no server.
    return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#';
}

} // namespace engine
