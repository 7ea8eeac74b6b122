/*
 * Turns the text of a level file into a Stage and, as a separate step, checks that a Stage lies
 * within the limits of the simulation. Deserialize reads the attributes of the root and leaves the
 * object tree to ReadObjects, which calls itself for the children of each object. It does not
 * apply the limits itself: whoever wants them enforced calls CheckPlayable on the result. That
 * check goes from the level's size to the object count and then to the positions, and stops at the
 * first fault with an engine::XmlMappingError.
 */
#include "game/level/StageSerializer.h"

#include "engine/serial/XmlDocumentReader.h"
#include "engine/serial/XmlMappingError.h"

#include <cmath>
#include <cstdio>

namespace game
{

namespace
{
// Children nest without limit in the format; a real level never goes deep, a hostile file would
// otherwise run the reader off the stack.
constexpr int MAX_NESTING = 64;

// A missing wrapper element gives nullopt and a wrapper without entries gives an empty vector, so
// the two cases stay distinct in the Stage.
std::optional<std::vector<Object>> ReadObjects(const engine::XmlElementReader& p_owner, const char* p_wrapper,
                                               int p_depth)
{
    auto items = p_owner.ListItems(p_wrapper, "Object");
    if (!items)
        return std::nullopt;
    // The level's own objects are read at depth 0, so depths 0 to 64 pass and a list at depth 65
    // is refused if it holds anything. An empty list there is accepted because it leads no deeper.
    if (p_depth > MAX_NESTING && !items->empty())
        p_owner.Fail("objects nest more than " + std::to_string(MAX_NESTING) + " deep");
    std::vector<Object> objects;
    objects.reserve(items->size());
    for (const auto& item : *items)
    {
        Object object;
        object.type = item.StringAttribute("type");
        if (auto position = item.Element("Position"))
            object.position = Position{position->FloatAttribute("x"), position->FloatAttribute("y")};
        object.children = ReadObjects(item, "Children", p_depth + 1);
        objects.push_back(std::move(object));
    }
    return objects;
}
// Both bounds are allowed values: for a width, 0 and 4096 pass while 4097 throws. NaN and the
// infinities are refused as well.
void CheckNumber(const std::string& p_source, const std::string& p_path, const char* p_attribute,
                 float p_value, float p_min, float p_max)
{
    if (std::isfinite(p_value) && p_value >= p_min && p_value <= p_max)
        return;
    char value[32];
    std::snprintf(value, sizeof(value), "%g", static_cast<double>(p_value));
    char range[64];
    std::snprintf(range, sizeof(range), "%g to %g", static_cast<double>(p_min), static_cast<double>(p_max));
    throw engine::XmlMappingError(p_source + ": " + p_path + ": attribute \"" + p_attribute + "\" is " +
                                  value + ", outside the " + range + " cells the game can play");
}

// Counts the whole tree, not just the top level: two objects, one of them with three children,
// make 5.
std::size_t CountObjects(const std::vector<Object>& p_objects)
{
    std::size_t count = p_objects.size();
    for (const Object& object : p_objects)
        if (object.children)
            count += CountObjects(*object.children);
    return count;
}

void CheckObjects(const std::vector<Object>& p_objects, const std::string& p_source,
                  const std::string& p_path, const char* p_wrapper)
{
    for (std::size_t i = 0; i < p_objects.size(); ++i)
    {
        const Object& object = p_objects[i];
        // Entries are numbered from 1 as in XPath, so the first child of the second object is
        // reported as /Level/Objects/Object[2]/Children/Object[1].
        std::string path = p_path + "/" + p_wrapper + "/Object[" + std::to_string(i + 1) + "]";
        if (object.position)
        {
            const float max = StageSerializer::MAX_CELLS;
            CheckNumber(p_source, path + "/Position", "x", object.position->x, -max, max);
            CheckNumber(p_source, path + "/Position", "y", object.position->y, -max, max);
        }
        if (object.children)
            CheckObjects(*object.children, p_source, path, "Children");
    }
}
} // namespace

void StageSerializer::CheckPlayable(const Stage& p_stage, const std::string& p_source)
{
    CheckNumber(p_source, "/Level", "width", p_stage.width, 0.0f, MAX_CELLS);
    CheckNumber(p_source, "/Level", "height", p_stage.height, 0.0f, MAX_CELLS);
    if (!p_stage.objects)
        return;
    // Counted before the positions are walked, so an oversized level is reported by its size and
    // no path strings are built for its objects. Exactly 2000 objects still pass.
    if (std::size_t count = CountObjects(*p_stage.objects); count > MAX_OBJECTS)
        throw engine::XmlMappingError(p_source + ": /Level holds " + std::to_string(count) +
                                      " objects, more than the " + std::to_string(MAX_OBJECTS) +
                                      " a level may hold");
    CheckObjects(*p_stage.objects, p_source, "/Level", "Objects");
}

Stage StageSerializer::Deserialize(std::string_view p_text, const std::string& p_source)
{
    engine::XmlDocumentReader document(p_text, p_source);
    engine::XmlElementReader level = document.Root("Level");
    Stage stage;
    stage.id = level.IntAttribute("id");
    stage.oneStar = level.IntAttribute("oneStar");
    stage.twoStar = level.IntAttribute("twoStar");
    stage.threeStar = level.IntAttribute("threeStar");
    stage.width = level.FloatAttribute("width");
    stage.height = level.FloatAttribute("height");
    stage.objects = ReadObjects(level, "Objects", 0);
    return stage;
}

} // namespace game
