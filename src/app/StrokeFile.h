#pragma once
// Stroke files for sim --strokes: a JSON list [{"t": 1.5, "points": [[x, y], ...]}, ...] in world
// units. Read strictly, for files written by hand or by tools.
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace app
{

class StrokeFile
{
  public:
    struct Stroke
    {
        double t = 0.0; ///< seconds from the run's start, 0 to MAX_SECONDS
        std::vector<engine::Vec2> points;
    };

    static constexpr double MAX_SECONDS = 86400.0;
    /// Far beyond any level, well inside a float: a point that stays a point once converted.
    static constexpr double MAX_WORLD = 1e6;

    /// Throws CommandError naming p_source, the stroke and the fault.
    static std::vector<Stroke> Parse(const std::string& p_text, const std::string& p_source);
};

} // namespace app
