/*
 * Picks a font file by testing fixed Linux paths in order of preference, with a DejaVu face as the
 * fallback for both.
 */
#include "content/kit/Fonts.h"

#include <array>
#include <stdexcept>

namespace content
{

namespace
{
// Returns the first candidate that is a regular file. The list must not be empty: the error
// message dereferences its first entry, the preferred font.
std::filesystem::path FirstExisting(std::initializer_list<const char*> p_candidates)
{
    for (const char* candidate : p_candidates)
        if (std::filesystem::is_regular_file(candidate))
            return candidate;
    throw std::runtime_error(std::string("no font found; scripts/install-deps installs them (looked for ") +
                             *p_candidates.begin() + ")");
}
} // namespace

std::filesystem::path TitleFont()
{
    return FirstExisting({"/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
                          "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"});
}

std::filesystem::path TextFont()
{
    return FirstExisting({"/usr/share/fonts/opentype/mplus/Mplus1-Bold.otf",
                          "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
}

} // namespace content
