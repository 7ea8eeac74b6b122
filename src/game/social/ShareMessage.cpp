/*
 * Builds the share text by placeholder substitution. PrepareMessage puts the name into the
 * reward's line and that line behind the fixed one; AddHashtags is a separate step for callers
 * that need the tags inside the text.
 */
#include "game/social/ShareMessage.h"

#include <stdexcept>

namespace game
{

std::string ShareMessage::Format(std::string_view p_format, std::string_view p_arg0, std::string_view p_arg1)
{
    std::string out;
    for (size_t i = 0; i < p_format.size(); ++i)
    {
        char c = p_format[i];
        // Doubled braces are tested before placeholders, so "{{0}}" yields "{0}" and no argument.
        if ((c == '{' || c == '}') && i + 1 < p_format.size() && p_format[i + 1] == c)
        {
            out += c;
            ++i;
        }
        else if (c == '{' && i + 2 < p_format.size() && p_format[i + 2] == '}' &&
                 (p_format[i + 1] == '0' || p_format[i + 1] == '1'))
        {
            out += p_format[i + 1] == '0' ? p_arg0 : p_arg1;
            i += 2;
        }
        else if (c == '{' || c == '}')
            throw std::invalid_argument("bad format string: " + std::string(p_format));
        else
            out += c;
    }
    return out;
}

std::string ShareMessage::PrepareMessage(std::string_view p_displayName, int p_rewardType)
{
    std::string_view line = p_rewardType == 1 ? MSG_PERFECT : MSG_CLEAR;
    // Inserted text is not scanned again, so braces in a display name come through unchanged.
    return Format(MSG_FORMAT, MSG_LINE1, Format(line, p_displayName));
}

std::string ShareMessage::AddHashtags(std::string_view p_message)
{
    std::string out(p_message);
    for (std::string_view hashtag : HASHTAGS)
    {
        out += ' ';
        out += hashtag;
    }
    return out;
}

} // namespace game
