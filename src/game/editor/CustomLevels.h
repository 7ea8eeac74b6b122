#pragma once
// The player's own levels: files of the level format in "levels/" of the data folder, and their
// best results in "levels/best.json". The one place the editor and the map touch the data
// folder, so that where the folder comes from can change here alone.
#include "game/level/Stage.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class Engine;
}

namespace game
{

struct CustomLevel
{
    /// The file name without ".xml": what the map shows and the best results are kept under.
    std::string name;
    std::filesystem::path file;
    /// The level as the game reads it; absent when the file does not read.
    std::optional<Stage> stage;
    std::string text;
    /// Why the file does not read ("levels/x.xml: ..."), empty when it does.
    std::string error;
};

class CustomLevels
{
  public:
    static constexpr const char* FOLDER = "levels";
    static constexpr const char* BEST_FILE = "best.json";
    /// A level file larger than this is listed as broken rather than read.
    static constexpr std::size_t MAX_FILE_BYTES = 1024 * 1024;

    /// "levels/" in p_dataDir, made (private) when missing.
    static std::filesystem::path Folder(const std::filesystem::path& p_dataDir);
    /// The one in p_engine's data folder.
    static std::filesystem::path Folder(engine::Engine& p_engine);

    /// Every "*.xml" in p_folder, sorted by name; the ones that do not read carry their reason.
    static std::vector<CustomLevel> List(const std::filesystem::path& p_folder);
    static CustomLevel Read(const std::filesystem::path& p_file);
    /// Checks p_text as the game would read it (throws engine::XmlMappingError with the reason).
    static Stage Parse(const std::string& p_text, const std::string& p_source);

    /// A name of letters, digits, '-' and '_', 1 to 40 long.
    static bool IsValidName(const std::string& p_name);
    /// "my-level-N" with the lowest N no file in p_folder has.
    static std::string FreeName(const std::filesystem::path& p_folder);
    /// Writes p_text as p_folder/p_name.xml, replacing the file whole (never half-written).
    static std::filesystem::path Save(const std::filesystem::path& p_folder, const std::string& p_name,
                                      const std::string& p_text);

    /// Stars of the best run on p_name (0 when never finished).
    static int BestStars(const std::filesystem::path& p_folder, const std::string& p_name);
    /// Keeps p_stars for p_name when it beats the best there is.
    static void RecordStars(const std::filesystem::path& p_folder, const std::string& p_name, int p_stars);
};

} // namespace game
