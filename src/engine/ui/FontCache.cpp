/*
 * Opens each font file once per pixel size and hands out the cached pointer, which stays valid
 * until the cache is destroyed.
 */
#include "engine/ui/FontCache.h"

#include "engine/core/Resources.h"

#include <SDL_ttf.h>

namespace engine::ui
{

FontCache::FontCache()
{
    m_initialised = TTF_Init() == 0;
}

FontCache::~FontCache()
{
    // Fonts are closed before TTF_Quit, which must pair with a successful TTF_Init.
    for (auto& [key, font] : m_fonts)
        TTF_CloseFont(font);
    if (m_initialised)
        TTF_Quit();
}

TTF_Font* FontCache::Get(const std::filesystem::path& p_path, int p_pixelSize)
{
    // A failed start-up surfaces here, since the constructor merely records it.
    if (!m_initialised)
        throw ResourceError(std::string("SDL_ttf could not start: ") + TTF_GetError());
    auto key = std::make_pair(p_path.string(), p_pixelSize);
    if (auto it = m_fonts.find(key); it != m_fonts.end())
        return it->second;
    TTF_Font* font = TTF_OpenFont(key.first.c_str(), p_pixelSize);
    if (font == nullptr)
        throw ResourceError("cannot open font " + key.first + ": " + TTF_GetError());
    m_fonts[key] = font;
    return font;
}

} // namespace engine::ui
