/*
 * Counts a stage's top-level objects by type; untyped objects or a missing list add nothing.
 */
#include "game/level/Stage.h"

namespace game
{

int Stage::getTotalObjects(std::string_view p_type) const
{
    if (!objects)
        return 0;
    int count = 0;
    for (const Object& object : *objects)
        if (object.type && *object.type == p_type)
            ++count;
    return count;
}

} // namespace game
