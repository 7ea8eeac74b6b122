#pragma once
// Opened SDL_ttf fonts by file and pixel size, shared by every Text of an engine. Owns the
// fonts; closes them (and its TTF_Init reference) when destroyed.
#include <filesystem>
#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine::ui
{

class FontCache
{
public:
    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    /// The font at p_path in p_pixelSize; opened on first use. Throws ResourceError when the
    /// file cannot be opened.
    TTF_Font* Get(const std::filesystem::path& p_path, int p_pixelSize);

private:
    std::map<std::pair<std::string, int>, TTF_Font*> m_fonts;
    bool m_initialised = false;
};

} // namespace engine::ui
