/*
 * Stores the player's own levels as one XML file each, and the best star count per level name in a
 * single JSON file beside them. Save and RecordStars both write through WriteText. Reading is
 * tolerant: List keeps an entry for a level that fails to load, with its error text, and an
 * unreadable bests file counts as empty. Parse is the strict road and lets its exceptions reach
 * the caller.
 */
#include "game/editor/CustomLevels.h"

#include "engine/core/AppDirs.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Storage.h"
#include "engine/platform/DurableStorage.h"
#include "engine/serial/AtomicFileWriter.h"
#include "engine/serial/RegularFile.h"
#include "game/level/StageSerializer.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <span>

namespace game
{

namespace fs = std::filesystem;

namespace
{
void WriteText(const fs::path& p_file, const std::string& p_text)
{
    engine::AtomicFileWriter::Write(
        p_file,
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(p_text.data()), p_text.size()));
    // In the browser the folder is a copy kept in its storage: bring that up to date too.
    engine::DurableStorage::Persist(
        [shown = p_file.filename().string()]
        { engine::Log::Write(engine::LogLevel::Error, "the browser did not keep " + shown); });
}

nlohmann::json ReadBest(const fs::path& p_folder)
{
    try
    {
        // With exceptions switched off, broken JSON comes back as a discarded value, which is not
        // an object; the catch is for a file that cannot be read.
        nlohmann::json best = nlohmann::json::parse(
            engine::RegularFile::Read(p_folder / CustomLevels::BEST_FILE, 1024 * 1024), nullptr, false);
        return best.is_object() ? best : nlohmann::json::object();
    }
    catch (const std::exception&)
    {
        return nlohmann::json::object(); // none yet, or unreadable: the bests start again
    }
}
} // namespace

fs::path CustomLevels::Folder(const fs::path& p_dataDir)
{
    return engine::AppDirs::Ensure(p_dataDir / FOLDER);
}

fs::path CustomLevels::Folder(engine::Engine& p_engine)
{
    return Folder(p_engine.GetSubsystem<engine::Storage>().DataDir());
}

Stage CustomLevels::Parse(const std::string& p_text, const std::string& p_source)
{
    Stage stage = StageSerializer::Deserialize(p_text, p_source);
    StageSerializer::CheckPlayable(stage, p_source);
    return stage;
}

CustomLevel CustomLevels::Read(const fs::path& p_file)
{
    CustomLevel level;
    level.name = p_file.stem().string();
    level.file = p_file;
    std::string shown = std::string(FOLDER) + "/" + p_file.filename().string();
    try
    {
        // Stored before parsing, so the text of a level that fails to parse is still there for the
        // caller.
        level.text = engine::RegularFile::Read(p_file, MAX_FILE_BYTES);
        level.stage = Parse(level.text, shown);
    }
    catch (const engine::FileReadError& error)
    {
        level.error = error.what();
    }
    catch (const std::exception& error)
    {
        level.error = error.what();
    }
    if (!level.error.empty())
        level.stage.reset();
    return level;
}

std::vector<CustomLevel> CustomLevels::List(const fs::path& p_folder)
{
    std::vector<fs::path> files;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(p_folder, error))
        if (entry.path().extension() == ".xml")
            files.push_back(entry.path());
    // Directory order is unspecified, hence the sort. It goes by characters, which puts
    // my-level-10 before my-level-2.
    std::sort(files.begin(), files.end());
    std::vector<CustomLevel> levels;
    for (const fs::path& file : files)
        levels.push_back(Read(file));
    return levels;
}

bool CustomLevels::IsValidName(const std::string& p_name)
{
    if (p_name.empty() || p_name.size() > 40)
        return false;
    // No dot, slash or space passes, so a valid name plus ".xml" is one file directly in the
    // folder.
    return std::all_of(p_name.begin(), p_name.end(),
                       [](char c)
                       {
                           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                  (c >= '0' && c <= '9') || c == '-' || c == '_';
                       });
}

std::string CustomLevels::FreeName(const fs::path& p_folder)
{
    // Takes the lowest free number: with my-level-1 and my-level-3 present it gives my-level-2.
    // Nothing is reserved until Save writes the file.
    for (int n = 1;; ++n)
    {
        std::string name = "my-level-" + std::to_string(n);
        std::error_code error;
        if (!fs::exists(p_folder / (name + ".xml"), error))
            return name;
    }
}

fs::path CustomLevels::Save(const fs::path& p_folder, const std::string& p_name, const std::string& p_text)
{
    // Checked before the name becomes part of a path. Whether the file already exists is not
    // checked; FreeName supplies an unused name.
    if (!IsValidName(p_name))
        throw std::invalid_argument("a level's name is 1 to 40 letters, digits, '-' or '_', not \"" + p_name +
                                    "\"");
    fs::path file = p_folder / (p_name + ".xml");
    WriteText(file, p_text);
    return file;
}

int CustomLevels::BestStars(const fs::path& p_folder, const std::string& p_name)
{
    nlohmann::json best = ReadBest(p_folder);
    // The conditional yields a copy, which the reference keeps alive. The contains test comes
    // first because [] on a missing key would add a null entry.
    const nlohmann::json& stars = best.contains(p_name) ? best[p_name] : nlohmann::json();
    // A stored 7 is read as 3, and text or a fraction as 0.
    return stars.is_number_integer() ? std::clamp(stars.get<int>(), 0, 3) : 0;
}

void CustomLevels::RecordStars(const fs::path& p_folder, const std::string& p_name, int p_stars)
{
    nlohmann::json best = ReadBest(p_folder);
    // With 2 stored, results of 1 or 2 leave the file untouched and 3 replaces the entry. A result
    // of 0 is never written, as a missing entry already counts as 0.
    if (BestStars(p_folder, p_name) >= p_stars)
        return;
    best[p_name] = std::clamp(p_stars, 0, 3);
    // The whole object goes back, so the other levels' bests are kept.
    WriteText(p_folder / BEST_FILE, best.dump(1) + "\n");
}

} // namespace game
