/*
 * Parses a stroke list from JSON text and checks each value before converting it, throwing a
 * CommandError at the first fault. Strokes come back in file order; their times are not compared
 * with each other, and an empty list is accepted.
 */
#include "app/StrokeFile.h"

#include "app/Command.h"
#include "app/JsonFault.h"

#include <nlohmann/json.hpp>

namespace app
{

namespace
{
using Json = nlohmann::json;

// The type is tested first because get<double>() throws on a value that is not a number. Both
// bounds are included.
bool InRange(const Json& p_value, double p_min, double p_max)
{
    return p_value.is_number() && p_value.get<double>() >= p_min && p_value.get<double>() <= p_max;
}
} // namespace

std::vector<StrokeFile::Stroke> StrokeFile::Parse(const std::string& p_text, const std::string& p_source)
{
    Json json;
    try
    {
        json = Json::parse(p_text);
    }
    catch (const Json::exception& error) // a syntax fault, or a number beyond a double's range
    {
        throw CommandError{p_source + ": not JSON (" + JsonFault(error) + ")"};
    }
    // Only builds the error; the caller throws it.
    auto fail = [&p_source](const std::string& p_where, const std::string& p_what)
    { return CommandError{p_source + ": " + p_where + " " + p_what}; };
    if (!json.is_array())
        throw fail("the top level", "is not a list of strokes");
    std::vector<Stroke> strokes;
    for (size_t i = 0; i < json.size(); ++i)
    {
        const Json& entry = json[i];
        std::string where = "stroke " + std::to_string(i);
        if (!entry.is_object())
            throw fail(where, "is not an object");
        // Refusing other keys makes a misspelt name show up as itself.
        for (const auto& [key, value] : entry.items())
            if (key != "t" && key != "points")
                throw fail(where, "has an unknown key \"" + key + "\"");
        // contains() has to come first: operator[] on a const object requires the key to exist.
        if (!entry.contains("t") || !InRange(entry["t"], 0.0, MAX_SECONDS))
            throw fail(where, "needs \"t\", a time in seconds from 0 to 86400");
        if (!entry.contains("points") || !entry["points"].is_array() || entry["points"].empty())
            throw fail(where, "needs \"points\", a non-empty list of [x, y]");
        Stroke stroke;
        stroke.t = entry["t"].get<double>();
        for (size_t p = 0; p < entry["points"].size(); ++p)
        {
            const Json& point = entry["points"][p];
            if (!point.is_array() || point.size() != 2 || !InRange(point[0], -MAX_WORLD, MAX_WORLD) ||
                !InRange(point[1], -MAX_WORLD, MAX_WORLD))
                throw fail(where + " point " + std::to_string(p),
                           "is not [x, y] in world units (at most 1e6 from 0)");
            // The range check above comes before this narrowing to float.
            stroke.points.push_back({point[0].get<float>(), point[1].get<float>()});
        }
        strokes.push_back(std::move(stroke));
    }
    return strokes;
}

} // namespace app
