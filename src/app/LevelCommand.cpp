// chalkdash level dump FILE: print a level file as the game reads it.
#include "app/Command.h"
#include "app/CommandFiles.h"
#include "engine/core/FloatChars.h"
#include "engine/serial/XmlMappingError.h"
#include "game/level/StageSerializer.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <nlohmann/json.hpp>

namespace
{
using Json = nlohmann::ordered_json;

// Level files are a few kilobytes; this only keeps a wrong argument (a device, a huge file) out.
constexpr std::size_t MAX_LEVEL_BYTES = 16 * 1024 * 1024;

// The float as its shortest decimal text ("0.1", not 0.1f widened to 0.10000000149011612); the
// playability check has refused every number that is not finite.
Json FloatJson(float p_value)
{
    char text[32];
    auto result = engine::FloatChars::ToChars(text, text + sizeof(text) - 1, p_value);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

Json ObjectsJson(const std::optional<std::vector<game::Object>>& p_objects)
{
    if (!p_objects)
        return nullptr;
    Json list = Json::array();
    for (const game::Object& object : *p_objects)
    {
        Json position = nullptr;
        if (object.position)
            position = Json{{"x", FloatJson(object.position->x)}, {"y", FloatJson(object.position->y)}};
        list.push_back({{"type", object.type ? Json(*object.type) : Json(nullptr)},
                        {"position", position},
                        {"children", ObjectsJson(object.children)}});
    }
    return list;
}

int RunLevel(const app::CommandLine& p_command)
{
    if (p_command.args.size() != 2 || p_command.args[0] != "dump")
        throw app::CommandError{"usage: chalkdash level dump FILE"};
    const std::string& file = p_command.args[1];
    std::string text = app::CommandFiles::Read(file, MAX_LEVEL_BYTES);

    game::Stage stage;
    try
    {
        stage = game::StageSerializer::Deserialize(text, file);
        // The same verdict as the game's and sim's: a file they would refuse is refused here.
        game::StageSerializer::CheckPlayable(stage, file);
    }
    catch (const engine::XmlMappingError& error)
    {
        throw app::CommandError{error.what()};
    }
    Json json{{"id", stage.id},
              {"oneStar", stage.oneStar},
              {"twoStar", stage.twoStar},
              {"threeStar", stage.threeStar},
              {"width", FloatJson(stage.width)},
              {"height", FloatJson(stage.height)},
              {"objects", ObjectsJson(stage.objects)}};
    std::cout << json.dump() << '\n';
    return 0;
}

app::CommandRegistration s_reg({"level", "level dump FILE",
                                "print a level file as JSON, as the game reads it", RunLevel});
} // namespace
