#include "game/level/StageSerializer.h"

#include "engine/serial/XmlDocumentReader.h"

namespace game
{

namespace
{
// Children nest without limit in the format; a real level never goes deep, a hostile file would
// otherwise run the reader off the stack.
constexpr int MAX_NESTING = 64;

std::optional<std::vector<Object>> ReadObjects(const engine::XmlElementReader& p_owner, const char* p_wrapper,
                                               int p_depth)
{
    auto items = p_owner.ListItems(p_wrapper, "Object");
    if (!items)
        return std::nullopt;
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
} // namespace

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
