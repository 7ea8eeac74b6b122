// Stroke files for sim --strokes: any text either reads as strokes whose every number is finite
// and in range, or raises CommandError.
#include "app/Command.h"
#include "app/StrokeFile.h"
#include "fuzz/FuzzSupport.h"

#include <cmath>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size)
{
    try
    {
        std::vector<app::StrokeFile::Stroke> strokes =
            app::StrokeFile::Parse(fuzz::Text(p_data, p_size), "fuzz.json");
        fuzz::MarkRead();
        for (const app::StrokeFile::Stroke& stroke : strokes)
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
