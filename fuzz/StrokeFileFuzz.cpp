// Stroke files for sim --strokes: any text either reads as strokes whose every number is finite
// and in range, or raises CommandError.
#include "app/Command.h"
#include "app/StrokeFile.h"
#include "fuzz/FuzzSupport.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size)
{
    try
    {
        for (const app::StrokeFile::Stroke& stroke :
             app::StrokeFile::Parse(fuzz::Text(p_data, p_size), "fuzz.json"))
        {
            if (!(stroke.t >= 0.0 && stroke.t <= app::StrokeFile::MAX_SECONDS) || stroke.points.empty())
                std::abort();
            for (const auto& point : stroke.points)
                if (!std::isfinite(point.x) || !std::isfinite(point.y))
                    std::abort();
        }
    }
    catch (const app::CommandError&)
    {
    }
    return 0;
}
