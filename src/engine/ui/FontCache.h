#pragma once
// Opened SDL_ttf fonts by file and pixel size, shared by every Text of an engine. Owns the
// fonts; closes them (and its TTF_Init reference) when destroyed. A font file is read into
// memory once and every size opens on those bytes: FreeType then reads glyphs from memory
// rather than seeking in the file for each one.
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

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
    std::map<std::string, std::vector<unsigned char>> m_files; // outlive the fonts made on them
    std::map<std::pair<std::string, int>, TTF_Font*> m_fonts;
    bool m_initialised = false;
};

} // namespace engine::ui
