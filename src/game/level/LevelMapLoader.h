#pragma once
// The level list and the level builder. The list: where level files come from, how they are
// ordered, and how a file id (a zero-based position in that order) becomes a Stage. The builder:
// a Stage turned into a playable level under a given parent, from the level template and the
// object templates set on this loader.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/context/Run.h"
#include "game/level/Stage.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Transform;
}

namespace game
{

class Level;

class LevelMapLoader : public engine::Component
{
  public:
    /// Edge length of one grid cell in world units.
    static constexpr float m_Size = 1.5f;

    /// A loaded text resource: its name (file name without extension) and its text.
    struct TextResource
    {
        std::string name;
        std::string text;
    };

    // Templates (registered names) the builder creates from; set by content.
    void SetLevelTemplate(std::string p_template) { m_LevelTemplate = std::move(p_template); }
    void SetPlatform(std::string p_template) { m_Platform = std::move(p_template); }
    void SetPod(std::string p_template) { m_Pod = std::move(p_template); }
    void SetIdolBomb(std::string p_template) { m_IdolBomb = std::move(p_template); }
    const std::string& LevelTemplate() const { return m_LevelTemplate; }
    /// The run the built level's pieces talk to; set by content. Without one a level is built
    /// for looking at only (its pods cannot release runners).
    void SetRun(Run* p_run) { m_run = p_run; }

    /// Loads every level file (".xml") under "Levels/" through the engine's resources, sorted by
    /// LevelOrderKey of its name (a stable sort), replacing any earlier list. Other files there
    /// are not levels and take no file id.
    void LoadLevels();
    /// The Stage of file id p_id: entry p_id of the list when LoadLevels has run, else the resource
    /// "Levels/level<p_id + 1>". Throws std::out_of_range (id outside the list),
    /// engine::ResourceError (missing resource) or engine::XmlMappingError (bad file, or numbers
    /// the game cannot play: StageSerializer::CheckPlayable).
    Stage LoadLevelInfo(int p_id) const;

    /// Sets the level list directly (file id = position), in place of LoadLevels: for running a
    /// level file that is not among the resources.
    void SetXmlLevels(std::vector<TextResource> p_levels) { m_XmlLevels = std::move(p_levels); }
    /// The list LoadLevels built, or nullopt before it ran.
    const std::optional<std::vector<TextResource>>& XmlLevels() const { return m_XmlLevels; }

    /// Builds p_stage as a new level under p_world and returns its Level. The level's own Start
    /// (bounds, floor) runs later, before its first frame. Throws std::runtime_error for a
    /// template without its frame and anchors, a known object without a position, a stage
    /// without an object list or a missing distraction template; engine::ResourceError for an
    /// unregistered template. Must not be called from inside a physics step.
    Level& GenerateLevel(engine::Transform& p_world, const Stage& p_stage);
    /// The same with LoadLevelInfo(p_id) as the stage.
    Level& GenerateLevel(engine::Transform& p_world, int p_id);

    /// World position of a grid position: x counts cells right of p_goalXPos (the start anchor's
    /// world x), rows are centred on world y 0 by p_stageY (half the stage height).
    static engine::Vec3 GridToActualPosition(float p_gridX, float p_gridY, float p_goalXPos, float p_stageY);

    /// p_name with every run of decimal digits left-padded with "0" to 3 characters.
    static std::string LevelOrderKey(std::string_view p_name);
    /// The order of level-order keys: letters without regard to case first, punctuation before
    /// digits before letters, then lower case before upper case (as the default culture orders
    /// ASCII names). Negative, zero or positive.
    static int CompareKeys(std::string_view p_a, std::string_view p_b);

  private:
    std::string m_LevelTemplate;
    std::string m_Platform;
    std::string m_Pod;
    std::string m_IdolBomb;
    std::optional<std::vector<TextResource>> m_XmlLevels;
    engine::Ref<Run> m_run;
};

} // namespace game
