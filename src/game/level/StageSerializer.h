#pragma once
// Reads a level file (root element "Level") into a Stage with the XML serializer's rules.
#include "game/level/Stage.h"

#include <string>
#include <string_view>

namespace game
{

class StageSerializer
{
  public:
    /// p_source names the file in errors. Throws engine::XmlMappingError when the text is not a
    /// Level document of this format.
    static Stage Deserialize(std::string_view p_text, const std::string& p_source);

    /// How far a level may reach, in grid cells, in width, height and any position: Box2D works
    /// in floats and is only steady within a few thousand units of the origin.
    static constexpr float MAX_CELLS = 4096.0f;
    /// Objects in a level, children counted: the longest level holds about a hundred, and a run's
    /// cost grows faster than its object count, so a file far past this would hold a sim for minutes.
    static constexpr std::size_t MAX_OBJECTS = 2000;
    /// Throws engine::XmlMappingError naming p_source, the element and the attribute when a number
    /// of p_stage is not finite or out of the range the game can simulate: width and height 0 to
    /// MAX_CELLS, positions (children's too) within MAX_CELLS of the start; or when it holds more
    /// than MAX_OBJECTS objects.
    static void CheckPlayable(const Stage& p_stage, const std::string& p_source);
};

} // namespace game
