/*
 * Opens fonts on first request and keeps each one for later calls with the same path and size. The
 * bytes of a file sit in one map and the fonts opened on them in another.
 */
#include "engine/ui/FontCache.h"

#include "engine/core/Resources.h"

#include <SDL_ttf.h>
#include <fstream>
#include <iterator>

namespace engine::ui
{

FontCache::FontCache()
{
    m_initialised = TTF_Init() == 0;
}

FontCache::~FontCache()
{
    // Fonts go first: they still read from m_files, which is freed only after this body, and
    // TTF_Quit must come after the last close.
    for (auto& [key, font] : m_fonts)
        TTF_CloseFont(font);
    if (m_initialised)
        TTF_Quit();
}

TTF_Font* FontCache::Get(const std::filesystem::path& p_path, int p_pixelSize)
{
    if (!m_initialised)
        throw ResourceError(std::string("SDL_ttf could not start: ") + TTF_GetError());
    auto key = std::make_pair(p_path.string(), p_pixelSize);
    if (auto it = m_fonts.find(key); it != m_fonts.end())
        return it->second;
    auto file = m_files.find(key.first);
    if (file == m_files.end())
    {
        std::ifstream in(p_path, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof())
            throw ResourceError("cannot read font " + key.first);
        if (bytes.empty())
            throw ResourceError("cannot open font " + key.first + ": the file is missing or empty");
        file = m_files.emplace(key.first, std::move(bytes)).first;
    }
    // The stream points into the stored vector without copying it. Later insertions into the map
    // do not move that vector, so open fonts stay valid.
    SDL_RWops* stream = SDL_RWFromConstMem(file->second.data(), static_cast<int>(file->second.size()));
    // The 1 hands the stream to SDL_ttf, which closes it even when opening fails.
    TTF_Font* font = stream != nullptr ? TTF_OpenFontRW(stream, 1, p_pixelSize) : nullptr;
    if (font == nullptr)
        throw ResourceError("cannot open font " + key.first + ": " + TTF_GetError());
    m_fonts[key] = font;
    return font;
}

} // namespace engine::ui
