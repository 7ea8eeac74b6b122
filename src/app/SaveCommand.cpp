// chalkdash save dump|write|reset FILE: inspect and write save files.
#include "app/Command.h"
#include "engine/serial/AtomicFileWriter.h"
#include "engine/serial/DataFolder.h"
#include "game/progress/SaveData.h"
#include "game/progress/SaveDataSerializer.h"

#include <filesystem>
#include <iostream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

namespace
{
using Json = nlohmann::ordered_json;
using game::SaveData;

// Has to stay in step with FromJson, which refuses both unknown and absent keys: a field added on
// one side only breaks feeding a dump back in. The ordered JSON type prints keys in the order
// given here.
Json ToJson(const SaveData::SaveDataFile& p_data)
{
    // Made an array explicitly, because a default Json is null and an empty list would then print
    // as null instead of [].
    Json sets = Json::array();
    for (const auto& set : p_data.CharacterSets)
    {
        Json stages = Json::array();
        for (const auto& stage : set.Stages)
            stages.push_back({{"IsUnlocked", stage.IsUnlocked},
                              {"IsNew", stage.IsNew},
                              {"Goal", stage.Goal},
                              {"Stars", stage.Stars}});
        // Both pairs of braces count: the inner one is a key with its value, the outer one the
        // object. With a single pair this would append an array of two elements.
        sets.push_back({{"Stages", stages}});
    }
    Json images = Json::array();
    for (const auto& cg : p_data.CgStatus)
        images.push_back({{"Unlocked", cg.Unlocked}, {"Viewed", cg.Viewed}});
    return {{"SeenFirstPlay", p_data.SeenFirstPlay}, {"CharacterSets", sets}, {"CgStatus", images}};
}

// Reads the JSON that ToJson writes, and nothing looser: every key present, no others, right types.
class JsonRecordReader
{
  public:
    // Never returns, so the checks below need no else branch. The place is a path into the record,
    // giving messages such as "standard input: CharacterSets[0].Stages[2].Goal is not a 32-bit
    // integer".
    [[noreturn]] static void Fail(const std::string& p_where, const std::string& p_what)
    {
        throw app::CommandError{"standard input: " + p_where + " " + p_what};
    }

    // Unknown keys are looked for before absent ones, so a misspelt key is reported by the
    // spelling the user typed. Call this before indexing: operator[] on a const Json has undefined
    // behaviour for an absent key.
    static const Json& Object(const Json& p_value, const std::string& p_where, std::set<std::string> p_keys)
    {
        if (!p_value.is_object())
            Fail(p_where, "is not an object");
        for (const auto& [key, value] : p_value.items())
            if (p_keys.count(key) == 0)
                Fail(p_where, "has the unknown key \"" + key + "\"");
        for (const auto& key : p_keys)
            if (!p_value.contains(key))
                Fail(p_where, "lacks the key \"" + key + "\"");
        return p_value;
    }

    // The length has to match exactly, which lets callers index both the JSON and the save data
    // with one counter.
    static const Json& Array(const Json& p_value, const std::string& p_where, std::size_t p_length)
    {
        if (!p_value.is_array())
            Fail(p_where, "is not an array");
        if (p_value.size() != p_length)
            Fail(p_where,
                 "has " + std::to_string(p_value.size()) + " entries, expected " + std::to_string(p_length));
        return p_value;
    }

    static bool Bool(const Json& p_value, const std::string& p_where)
    {
        if (!p_value.is_boolean())
            Fail(p_where, "is not true or false");
        return p_value.get<bool>();
    }

    static std::int32_t Int32(const Json& p_value, const std::string& p_where)
    {
        // The parser stores non-negative integers as unsigned and negative ones as signed, hence
        // two branches. Comparing the unsigned ones as 64-bit unsigned keeps 18446744073709551615
        // from wrapping round to -1. 2147483647 and -2147483648 pass, 2147483648 does not, and
        // neither does 1.0, which is stored as a floating-point number.
        bool fits =
            (p_value.is_number_unsigned() &&
             p_value.get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<std::int32_t>::max()}) ||
            (p_value.is_number_integer() && !p_value.is_number_unsigned() &&
             p_value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
             p_value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max());
        if (!fits)
            Fail(p_where, "is not a 32-bit integer");
        return static_cast<std::int32_t>(p_value.get<std::int64_t>());
    }
};

// The expected array lengths come from a default SaveDataFile, not from the input. The first
// mismatch throws, so a caller gets a complete record or none.
SaveData::SaveDataFile FromJson(const Json& p_json)
{
    using R = JsonRecordReader;
    SaveData::SaveDataFile data;
    const Json& root = R::Object(p_json, "the record", {"SeenFirstPlay", "CharacterSets", "CgStatus"});
    data.SeenFirstPlay = R::Bool(root["SeenFirstPlay"], "SeenFirstPlay");
    const Json& sets = R::Array(root["CharacterSets"], "CharacterSets", data.CharacterSets.size());
    for (std::size_t c = 0; c < data.CharacterSets.size(); ++c)
    {
        std::string where = "CharacterSets[" + std::to_string(c) + "]";
        const Json& set = R::Object(sets[c], where, {"Stages"});
        const Json& stages = R::Array(set["Stages"], where + ".Stages", data.CharacterSets[c].Stages.size());
        // Array has just checked that this count equals the number of stages in data, so s is in
        // range for both.
        for (std::size_t s = 0; s < stages.size(); ++s)
        {
            std::string at = where + ".Stages[" + std::to_string(s) + "]";
            const Json& stage = R::Object(stages[s], at, {"IsUnlocked", "IsNew", "Goal", "Stars"});
            SaveData::StageInfo& info = data.CharacterSets[c].Stages[s];
            info.IsUnlocked = R::Bool(stage["IsUnlocked"], at + ".IsUnlocked");
            info.IsNew = R::Bool(stage["IsNew"], at + ".IsNew");
            info.Goal = R::Int32(stage["Goal"], at + ".Goal");
            info.Stars = R::Int32(stage["Stars"], at + ".Stars");
        }
    }
    const Json& images = R::Array(root["CgStatus"], "CgStatus", data.CgStatus.size());
    for (std::size_t i = 0; i < data.CgStatus.size(); ++i)
    {
        std::string at = "CgStatus[" + std::to_string(i) + "]";
        const Json& cg = R::Object(images[i], at, {"Unlocked", "Viewed"});
        data.CgStatus[i].Unlocked = R::Bool(cg["Unlocked"], at + ".Unlocked");
        data.CgStatus[i].Viewed = R::Bool(cg["Viewed"], at + ".Viewed");
    }
    return data;
}

void WriteSave(const std::string& p_file, const SaveData::SaveDataFile& p_data)
{
    // A game playing on that folder would save over this file, or this over its progress.
    std::filesystem::path folder = std::filesystem::path(p_file).parent_path();
    // A bare file name has an empty parent path, so "save.dat" is checked as a file in the current
    // folder, ".".
    if (engine::DataFolder::IsBusy(folder.empty() ? "." : folder))
        throw app::CommandError{p_file + ": not written, " +
                                engine::DataFolder::BusyMessage(folder.empty() ? "." : folder)};
    try
    {
        // Serialize finishes before Write is entered, so a failure to serialize leaves an existing
        // file as it was.
        engine::AtomicFileWriter::Write(p_file, game::SaveDataSerializer::Serialize(p_data));
    }
    catch (const std::exception& error)
    {
        throw app::CommandError{p_file + ": " + error.what()};
    }
}

int RunSave(const app::CommandLine& p_command)
{
    if (p_command.args.size() != 2)
        throw app::CommandError{"usage: chalkdash save dump|write|reset FILE"};
    const std::string& action = p_command.args[0];
    const std::string& file = p_command.args[1];
    if (action == "dump")
    {
        SaveData::SaveDataFile data;
        // Only these two kinds of failure become a CommandError here; other exceptions pass
        // through to the caller.
        try
        {
            data = game::SaveDataSerializer::ReadFile(file);
        }
        catch (const game::SaveFormatError& error)
        {
            throw app::CommandError{file + ": " + error.what()};
        }
        catch (const std::system_error& error)
        {
            throw app::CommandError{error.what()};
        }
        std::cout << ToJson(data).dump() << '\n';
        return 0;
    }
    if (action == "write")
    {
        // Stream buffer iterators keep whitespace and read up to the end of input. The extra
        // parentheses round the first argument keep the line from being read as a function
        // declaration.
        std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
        // The last argument turns parse exceptions off: bad text, empty input included, comes back
        // as a discarded value, which the next check catches.
        Json json = Json::parse(text, nullptr, false);
        if (json.is_discarded())
            throw app::CommandError{"standard input: not valid JSON"};
        // FromJson runs first, so a rejected record throws before the target file or its folder is
        // looked at.
        WriteSave(file, FromJson(json));
        return 0;
    }
    if (action == "reset")
    {
        // Uses the default SaveDataFile, the same starting point FromJson fills in. An existing
        // file is replaced without being read, so a damaged one can be reset too.
        WriteSave(file, SaveData::SaveDataFile{});
        return 0;
    }
    throw app::CommandError{"save: unknown action \"" + action + "\" (dump, write or reset)"};
}

app::CommandRegistration s_reg(
    {"save", "save dump|write|reset FILE",
     "print a save file as JSON, write one from JSON on standard input, or write the reset state", RunSave});
} // namespace
