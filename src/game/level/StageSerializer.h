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
};

} // namespace game
