#pragma once
// The level list: where level files come from, how they are ordered, and how a file id (a
// zero-based position in that order) becomes a Stage.
#include "engine/core/Resources.h"
#include "game/level/Stage.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game
{

class LevelMapLoader
{
  public:
    /// A loaded text resource: its name (file name without extension) and its text.
    struct TextResource
    {
        std::string name;
        std::string text;
    };

    /// p_resources is not owned and must outlive the loader.
    explicit LevelMapLoader(const engine::Resources& p_resources);

    /// Loads every text resource under "Levels/", sorted by LevelOrderKey of its name (a stable
    /// sort), replacing any earlier list.
    void LoadLevels();
    /// The Stage of file id p_id: entry p_id of the list when LoadLevels has run, else the resource
    /// "Levels/level<p_id + 1>". Throws std::out_of_range (id outside the list),
    /// engine::ResourceError (missing resource) or engine::XmlMappingError (bad file).
    Stage LoadLevelInfo(int p_id) const;

    /// The list LoadLevels built, or nullopt before it ran.
    const std::optional<std::vector<TextResource>>& XmlLevels() const { return m_XmlLevels; }

    /// p_name with every run of decimal digits left-padded with "0" to 3 characters.
    static std::string LevelOrderKey(std::string_view p_name);
    /// The order of level-order keys: letters without regard to case first, punctuation before
    /// digits before letters, then lower case before upper case (as the default culture orders
    /// ASCII names). Negative, zero or positive.
    static int CompareKeys(std::string_view p_a, std::string_view p_b);

  private:
    const engine::Resources* m_resources;
    std::optional<std::vector<TextResource>> m_XmlLevels;
};

} // namespace game
